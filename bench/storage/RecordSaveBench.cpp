// The main thread's part of a save of a player record of about 190 KB (as JSON), plain and
// encrypted:
//   BM_RecordSnapshot: the record turned into the save file's JSON and serialised, as a save
//     with the file did on the main thread before its writes moved to a worker;
//   BM_RecordSaveMainThread: UserDataSystem::Save(true) as it runs now, the copy of the record on
//     the main thread (the serialisation and the write go to a worker, waited for outside the
//     timing).
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/SaveFile.h"
#include "game/core/BotAttackRecord.h"
#include "game/core/BotUserData.h"
#include "game/core/Const.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A long-played record: the bot roster, raid history, events with their custom data, seeds.
UserData MakeRecord() {
  UserData record;
  record.userName = "#US_Bench1";
  for (int i = 0; i < 30; ++i) record.RandomSeeds.push_back(i * 7919);
  for (int i = 0; i < 150; ++i) {
    BotUserData bot;
    bot.Id = "bot_#KR_" + std::to_string(100000 + i);
    bot.Nickname = "Rival number " + std::to_string(i);
    bot.AvatarIdx = i % 12;
    bot.IsArchenemy = i < 10;
    record.BotDatabase[bot.Id] = bot;
  }
  for (int i = 0; i < 400; ++i)
    record.BotAttackRecords.emplace_back("bot_#KR_" + std::to_string(100000 + i % 150), "Rival", i % 12,
                                         E_BotAttackType::Attack, i % 7);
  for (int e = 0; e < 24; ++e) {
    EventRecord event;
    event.EventId = "Event_" + std::to_string(e);
    for (int k = 0; k < 40; ++k)
      event.CustomData["key_" + std::to_string(k)] =
          R"({"users":[{"name":"Player )" + std::to_string(k) + R"(","score":12345,"grade":3}]})";
    record.EventRecordMap[event.EventId] = event;
  }
  return record;
}

// An engine on the manual clock with the game's settings over a temporary data folder.
class SaveSetup {
 public:
  explicit SaveSetup(bool encrypt)
      : folder_(std::filesystem::temp_directory_path() / ("quillfen-bench-record-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    const std::filesystem::path content = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content";
    const std::filesystem::path user = folder_ / "settings.toml";
    std::ofstream(user) << "[save]\nencrypt = " << (encrypt ? "true" : "false") << "\n";
    auto& environment = eng::Environment::Get();
    environment.SetSettings(eng::Settings::Load(content / "Settings" / "defaults.toml", user));
    eng::DataFolderOptions options;
    options.dataDir = folder_;
    options.contentDir = content;
    environment.SetFolders(eng::DataFolders::Resolve(options));
  }
  ~SaveSetup() {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  eng::Engine& Engine() { return *engine_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<eng::Engine> engine_;
};

void BM_RecordSnapshot(benchmark::State& state) {
  SaveSetup setup(state.range(0) != 0);
  UserDataSystem uds;
  eng::SaveFile& file = uds.GetSaveFile();
  const UserData record = MakeRecord();
  file.Save(Const::USER_DATA_SAVE_KEY, record);
  const auto size = nlohmann::json(record).dump().size();
  for (auto _ : state) {
    file.Save(Const::USER_DATA_SAVE_KEY, record);
    benchmark::DoNotOptimize(file.SerializeCache());
  }
  state.counters["record_kb"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(BM_RecordSnapshot)->ArgName("encrypted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecordSaveMainThread(benchmark::State& state) {
  SaveSetup setup(state.range(0) != 0);
  UserDataSystem uds;
  uds.userData = std::make_unique<UserData>(MakeRecord());
  uds.SetRootReady(true);
  for (auto _ : state) {
    uds.Save(true);
    state.PauseTiming();
    uds.WaitForFileWrites();
    setup.Engine().Frame();  // the next frame takes saves again
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecordSaveMainThread)->ArgName("encrypted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
