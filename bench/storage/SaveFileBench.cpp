// Save-file writes of a record of about 200 KB, plain and encrypted: the whole file path
// (serialise, encrypt, atomic write with flushes) and the in-memory part alone.
#include "engine/storage/SaveFile.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// About 200 KB of JSON shaped like a player record: item rows, event records, seed queue.
nlohmann::json MakeRecord() {
  // The fixed seed gives the same numbers on each run, so the plain and encrypted cases write the
  // same record.
  std::mt19937 random(12345);
  nlohmann::json record;
  record["userName"] = "Player#0001";
  record["RandomSeeds"] = nlohmann::json::array();
  for (int i = 0; i < 30; ++i) record["RandomSeeds"].push_back(static_cast<int>(random()));
  record["Inventory"] = nlohmann::json::array();
  for (int i = 0; i < 2200; ++i) {
    record["Inventory"].push_back(
        {{"type", 1000 + i}, {"count", random() % 100000}, {"updatedAt", "2024-05-01T09:00:00.0000000+09:00"}});
  }
  record["Events"] = nlohmann::json::array();
  for (int i = 0; i < 400; ++i) {
    // Dividing by 7 leaves mostly fractional scores, so the serialiser also has long
    // floating-point numbers to print.
    record["Events"].push_back({{"EventId", "Event_" + std::to_string(i)},
                                {"score", static_cast<double>(random()) / 7.0},
                                {"claimed", i % 2 == 0}});
  }
  return record;
}

class TempFile {
 public:
  // The process id in the folder name keeps two benchmark processes running at once out of each
  // other's files.
  TempFile()
      : folder_(std::filesystem::temp_directory_path() / ("quillfen-bench-storage-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~TempFile() { std::filesystem::remove_all(folder_); }
  std::filesystem::path Path() const { return folder_ / "SaveFile.es"; }

 private:
  std::filesystem::path folder_;
};

void BM_SaveFileWrite(benchmark::State& state) {
  // Declared before `save`, so the folder is removed only after the SaveFile has been destroyed.
  TempFile file;
  eng::SaveFile save({file.Path(), eng::SaveFileSettings::Location::Cache, state.range(0) != 0, "bench-password"});
  const nlohmann::json record = MakeRecord();
  save.SaveJson("UserData", record);
  save.StoreCachedFile();  // first write pays for the key derivation
  // Measured once, outside the timed loop, for both the throughput and the file_bytes counter.
  const auto size = save.LoadRawBytes().size();
  for (auto _ : state) {
    // The record is put in again before each store, so an iteration pays for taking the JSON in as
    // well as for writing the file.
    save.SaveJson("UserData", record);
    save.StoreCachedFile();
  }
  // The total over all iterations: 10 iterations of a 200,000-byte file report 2,000,000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveFileWrite)->ArgName("encrypted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveFileSnapshot(benchmark::State& state) {
  TempFile file;
  eng::SaveFile save({file.Path(), eng::SaveFileSettings::Location::Cache, state.range(0) != 0, "bench-password"});
  const nlohmann::json record = MakeRecord();
  save.SaveJson("UserData", record);
  // One untimed pass first, so first-use costs stay out of the loop.
  benchmark::DoNotOptimize(save.SerializeCache());
  for (auto _ : state) {
    save.SaveJson("UserData", record);
    benchmark::DoNotOptimize(save.SerializeCache());
  }
}
BENCHMARK(BM_SaveFileSnapshot)->ArgName("encrypted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
