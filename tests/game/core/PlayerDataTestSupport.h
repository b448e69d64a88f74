#pragma once
#include "tests/support/LogCapture.h"
// Shared pieces of the player-data tests (used by the core, data, hud, tutorial and services
// tests): an engine with the game's settings and a temporary data folder, tables filled from rows
// in the test, the game clock set by the test, fakes for analytics, and log capture.
#include "engine/assets/Assets.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Log.h"
#include "engine/time/DateTime.h"
#include "game/boot/GameLinks.h"
#include "game/boot/GameRoot.h"
#include "game/core/IEventService.h"
#include "game/core/IPopupPresenter.h"
#include "game/core/LargeNumber.h"
#include "game/core/PopupHooks.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/data/TableLoader.h"
#include "game/services/GameServices.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "sdk/analytics/FakeCloudAnalytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/FakeAttribution.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace player_test {

// The project's defaults file with the given TOML over it.
inline eng::Settings GameSettings(std::string_view userToml = {}) {
  std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/content/Settings/defaults.toml");
  std::stringstream text;
  text << in.rdbuf();
  return eng::Settings::FromString(text.str(), userToml);
}

// Unencrypted saves keep the tests fast; the end-to-end test keeps the shipped setting.
inline constexpr const char* kPlainSaves = "[save]\nencrypt = false\n";

using LogCapture = testing_support::LogCapture;

// A sheet of the data file from headers ("field:type") and rows of cells.
inline nlohmann::ordered_json Sheet(const std::vector<std::string>& headers,
                                    const std::vector<std::vector<std::string>>& rows) {
  nlohmann::ordered_json sheet = nlohmann::ordered_json::object();
  for (size_t c = 0; c < headers.size(); ++c) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const auto& row : rows) cells.push_back(c < row.size() ? row[c] : "");
    sheet[headers[c]] = std::move(cells);
  }
  return sheet;
}

// Installs the table T with the given rows.
template <class T>
void FillTable(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows) {
  nlohmann::ordered_json sheets = nlohmann::ordered_json::object();
  sheets[std::string(T::kSheetName)] = Sheet(headers, rows);
  T::CommonLoad(sheets, true);
}

inline void FillConfig(const std::map<std::string, std::string>& values) {
  std::vector<std::vector<std::string>> rows;
  int index = 1;
  for (const auto& [key, value] : values) rows.push_back({std::to_string(index++), key, value});
  FillTable<GameData::Config>({"index:int", "key:string", "value:string"}, rows);
}

// Star reward rows: (star_count, bonus type name, value).
inline void FillStarRewards(const std::vector<std::tuple<int, std::string, int>>& rows) {
  std::vector<std::vector<std::string>> cells;
  int index = 1;
  for (const auto& [stars, type, value] : rows)
    cells.push_back({std::to_string(index++), std::to_string(stars), type, std::to_string(value), "0", ""});
  FillTable<GameData::StarRewardData>({"index:int", "star_count:int", "bonus_type:Enum<E_AccountBonusType>",
                                       "value:int", "reward_idx:int", "custom_data:string"},
                                      cells);
}

inline void FillRewards(const std::vector<std::vector<std::string>>& rows) {
  FillTable<GameData::RewardData>({"index:int", "type:Enum<E_ItemType>", "amount:int", "custom_data:string"}, rows);
}

// An event service whose answers the test sets; records what was granted.
class FakeEventService : public IEventService {
 public:
  struct Grant {
    std::string eventKey;
    E_ItemType type;
    LargeNumber count;
  };
  std::map<E_EventType, std::shared_ptr<GameData::EventData>> currentEvents;
  E_ItemType rankItem = E_ItemType::None;
  std::map<std::pair<std::string, E_ItemType>, LargeNumber> counts;
  std::vector<Grant> added, subtracted;
  int initializeCount = 0;

  std::shared_ptr<GameData::EventData> GetCurrentEvent(E_EventType type, bool) override {
    auto it = currentEvents.find(type);
    return it == currentEvents.end() ? nullptr : it->second;
  }
  std::string GetCurrentEventKey(E_EventType type, bool enableLoop) override {
    std::shared_ptr<GameData::EventData> row = GetCurrentEvent(type, enableLoop);
    return row ? row->event_key : std::string();
  }
  E_ItemType GetCurrentRankItemType() override { return rankItem; }
  LargeNumber GetEventItemCount(const std::string& eventKey, E_ItemType type) override {
    auto it = counts.find({eventKey, type});
    return it == counts.end() ? LargeNumber::Zero() : it->second;
  }
  bool AddEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) override {
    added.push_back({eventKey, type, count});
    counts[{eventKey, type}] += count;
    return true;
  }
  bool SubEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) override {
    subtracted.push_back({eventKey, type, count});
    counts[{eventKey, type}] -= count;
    return true;
  }
  void Initialize() override { ++initializeCount; }

  void SetCurrent(E_EventType type, const std::string& eventKey) {
    auto row = std::make_shared<GameData::EventData>();
    row->event_key = eventKey;
    row->event_type = type;
    row->enable = true;
    currentEvents[type] = row;
  }
};

// The popup layer as the player data and the shop see it: what they asked to show.
struct FakePopups : IPopupPresenter {
  void ShowAlert(const std::string& content) override { alerts.push_back(content); }
  void ShowLackItem(E_ItemType itemType, const LargeNumber& amount) override { lacks.emplace_back(itemType, amount); }
  void ShowLoading() override { ++spinners; }
  void HideLoading() override { --spinners; }
  std::vector<std::string> alerts;
  std::vector<std::pair<E_ItemType, LargeNumber>> lacks;
  int spinners = 0;
};

// An engine on the manual clock with the game's settings, the data folder of the test as the
// persistent data folder, fake analytics, the lower layers' links to the features connected
// (GameLinks), no tables, no event service and no popup hooks.
class PlayerDataTest : public testing_support::EngineTest {
 protected:
  explicit PlayerDataTest(std::string settingsToml = kPlainSaves) : settingsToml_(std::move(settingsToml)) {}

  void SetUp() override {
    auto& environment = eng::Environment::Get();
    environment.SetSettings(GameSettings(settingsToml_));
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    options.contentDir = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content";
    environment.SetFolders(eng::DataFolders::Resolve(options));
    Engine().Service<sdk::CloudAnalytics>().Use(cloud);
    Engine().Service<sdk::Attribution>().Use(attribution);
    GameLinks::Connect();  // the features as the game root wires them
    SetClock(eng::DateTime(2025, 3, 10, 12, 0, 0));
  }

  // The game clock reads `now` from here on (until the real time advances).
  void SetClock(eng::DateTime now) { TimeSystem::SetTimeUTC(now.AddSeconds(-Engine().RealtimeSinceStartup())); }

  UserDataSystem& UDS() { return GameRoot::UDS(); }
  // A fresh record in the player-data service, with the root initialised (saves allowed).
  UserData& UseRecord() {
    UDS().userData = std::make_unique<UserData>();
    GameServices::Get().SetInitialized(true);
    return *UDS().userData;
  }
  // The save file's path, once the file writes sent to the workers are done (a save with the file
  // writes on a worker), so that what a test reads there is what the saves so far wrote.
  std::filesystem::path SaveFilePath() const {
    if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->WaitForFileWrites();
    return DataFolder() / "SaveFile.dat";
  }
  // The record stored in the save file now (from the file, not the service's cache).
  nlohmann::json StoredRecord() const {
    std::ifstream in(SaveFilePath());
    if (!in) return nullptr;
    return nlohmann::json::parse(in).at("UserData");
  }
  std::vector<std::string> CloudEventNames() const {
    std::vector<std::string> names;
    for (const auto& e : cloud->events) names.push_back(e.name);
    return names;
  }

  std::shared_ptr<sdk::FakeCloudAnalytics> cloud = std::make_shared<sdk::FakeCloudAnalytics>();
  std::shared_ptr<sdk::FakeAttribution> attribution = std::make_shared<sdk::FakeAttribution>();
  LogCapture logs;

 private:
  std::string settingsToml_;
};

}  // namespace player_test
