// The start-up's data phase: LoadAllTables over the shipped content (content/GameData packed
// with the setting data.key), one pass per iteration on an engine stepped frame by frame (the
// pass waits one frame after each table). Also a single table's fill from the parsed sheets (the
// part that runs on a worker thread).
#include "engine/config/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/storage/AtomicFile.h"
#include "game/data/TableLoader.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

class ShippedDataFile {
 public:
  ShippedDataFile() : folder_(fs::temp_directory_path() / ("quillfen-bench-data-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    const fs::path source(QUILLFEN_SOURCE_DIR);
    key_ = eng::Settings::Load(source / "content" / "Settings" / "defaults.toml", {}).GetString("data.key");
    sheets_ = eng::SheetFiles::ReadFolder(source / "content" / "GameData");
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["jsonObject"] = sheets_;
    text_ = document.dump();
    eng::AtomicFile::WriteAtomic(folder_ / "GameData.bytes", eng::DataFileCipher::Encipher(text_, key_));
  }
  ~ShippedDataFile() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& Folder() const { return folder_; }
  const std::string& Key() const { return key_; }
  const nlohmann::ordered_json& Sheets() const { return sheets_; }
  size_t JsonSize() const { return text_.size(); }

 private:
  fs::path folder_;
  std::string key_;
  nlohmann::ordered_json sheets_;
  std::string text_;
};

void BM_LoadAllTables(benchmark::State& state) {
  ShippedDataFile file;
  testing_support::EngineHarness harness;
  eng::Engine& engine = harness.Engine();
  eng::DataFileLoader::Get().Configure({std::vector{file.Folder()}, file.Key()});
  int frames = 0;
  for (auto _ : state) {
    auto task = GameData::TableLoader::LoadAllTables();
    while (!task.IsCompleted()) {
      engine.Workers().WaitIdle();
      harness.Frames(1, 1.0 / 60.0);
      ++frames;
    }
    task.Result();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["json_bytes"] = static_cast<double>(file.JsonSize());
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

void BM_FillRewardData(benchmark::State& state) {
  ShippedDataFile file;
  size_t rows = 0;
  for (auto _ : state) {
    auto result = GameData::RewardData::Parse(file.Sheets());
    rows = result.list->size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FillRewardData)->Unit(benchmark::kMicrosecond);

// A reader's lookup of one row through the table's map (the game's readers do this per use).
void BM_RowLookup(benchmark::State& state) {
  ShippedDataFile file;
  testing_support::EngineHarness harness;
  GameData::RewardData::CommonLoad(file.Sheets(), true);
  const int index = GameData::RewardData::RewardDataList->back()->index;
  for (auto _ : state) benchmark::DoNotOptimize(GameData::RewardData::RewardDataMap->at(index).get());
}
BENCHMARK(BM_RowLookup);

}  // namespace
