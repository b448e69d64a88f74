/*
 * Stands up a collection season for the album tests without real event data. The base fixture
 * gives the player a record, puts a fake event service in place and fills the card and rate
 * tables; a test may then refill a table to change the season or the odds. The popup fixture runs
 * the same set-up first and adds popup assets, localized terms and a pack opener, for tests that
 * look at the popup in front.
 */
#pragma once
// What the card collection tests share: a player record whose current collection event is
// "Event_CozyNights" (season 1) with an instance record, and the card, reward and rate tables
// filled from the test. The default season: cards 11-13 in group 1 and 14-16 in group 2, of
// rarities 1, 1, 2, 3, 4, 5.
#include "game/core/EventRecord.h"
#include "game/data/CollectionEventData.h"
#include "game/data/CollectionRewardData.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace collection_test {

inline constexpr const char* kEventKey = "Event_CozyNights";

// Card rows (index, season, group, rarity).
inline void FillCards(const std::vector<std::tuple<int, int, int, int>>& rows) {
  std::vector<std::vector<std::string>> cells;
  for (const auto& [index, season, group, rarity] : rows)
    cells.push_back({std::to_string(index), std::to_string(season), std::to_string(group), std::to_string(rarity)});
  // A later call takes the place of the rows filled before, which is how a test shrinks or swaps
  // the season halfway through.
  player_test::FillTable<GameData::CollectionEventData>({"index:int", "season:int", "group:int", "rarity:int"}, cells);
}

// Group reward rows (index, season, group, reward list text).
inline void FillGroupRewards(const std::vector<std::tuple<int, int, int, std::string>>& rows) {
  std::vector<std::vector<std::string>> cells;
  for (const auto& [index, season, group, list] : rows)
    cells.push_back({std::to_string(index), std::to_string(season), std::to_string(group), list});
  player_test::FillTable<GameData::CollectionRewardData>(
      {"index:int", "season:int", "group:int", "reward_list:list<int>"}, cells);
}

inline void FillDefaultSeason() {
  FillCards({{11, 1, 1, 1}, {12, 1, 1, 1}, {13, 1, 1, 2}, {14, 1, 2, 3}, {15, 1, 2, 4}, {16, 1, 2, 5}});
}

class CollectionTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    events = std::make_shared<player_test::FakeEventService>();
    events->SetCurrent(E_EventType::Event_Collection, kEventKey);
    events->currentEvents[E_EventType::Event_Collection]->order = 1;
    IEventService::Use(events);
    // The record is stored under the event key plus "_v1", here "Event_CozyNights_v1". Album()
    // builds the same text, so the two must change together.
    record->EventRecordMap[std::string(kEventKey) + "_v1"] = EventRecord{};
    FillDefaultSeason();
    // Both lists add up to 100. The running sums that a draw is compared with are 50, 80, 95, 99,
    // 100 for pack A and 20, 45, 75, 92, 100 for pack D.
    SetRates({{"Event_Collection_Pack_A_Rarity_Rate", "[50,30,15,4,1]"},
              {"Event_Collection_Pack_D_Rarity_Rate", "[20,25,30,17,8]"}});
  }
  // The service is set through a static call and would outlast the fixture, so it is cleared to
  // keep the fake out of the next test.
  void TearDown() override { IEventService::Use(nullptr); }

  void SetRates(const std::map<std::string, std::string>& values) { player_test::FillConfig(values); }
  // Indexing creates a missing entry, so a call after DropRecord() would bring back an empty
  // record.
  EventRecord& Album() { return record->EventRecordMap[std::string(kEventKey) + "_v1"]; }
  void DropRecord() { record->EventRecordMap.clear(); }
  std::vector<int> Indexes(const std::vector<Event_CollectionUtils::Card>& cards) {
    std::vector<int> out;
    for (const auto& c : cards) out.push_back(c->index);
    return out;
  }

  UserData* record = nullptr;
  std::shared_ptr<player_test::FakeEventService> events;
};

}  // namespace collection_test

#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/core/GameObject.h"
#include "game/minigames/CardPackFlow.h"
#include "game/minigames/CollectionPrefabs.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <filesystem>

namespace collection_test {

// The collection with the popup layer, its assets, the shipped terms and the pack flow.
class CollectionPopupTest : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    Engine().Service<eng::Localization>().LoadFile(
        eng::Localization::DefaultTermsFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content"));
    eng::Assets& assets = Engine().Service<eng::Assets>();
    PopupPrefabs::RegisterAll(assets);
    CollectionPrefabs::RegisterAll(assets);
    // Init is a task, so the engine has to run until it completes. If that takes too long, the
    // assert ends SetUp early and the test body is not run.
    eng::Task<void> init = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
    PopupManager::Instance()->SetCardPackOpener(std::make_shared<CardPackFlow>());
  }
  template <class T>
  T* Front() {
    // The result is null when no popup is in front, so a test has to check it before use.
    eng::GameObject* go = PopupManager::Instance()->GetFrontPopup();
    return go ? go->GetComponent<T>() : nullptr;
  }
  std::shared_ptr<GameData::CollectionEventData> CardRow(int index) {
    return GameData::CollectionEventData::CollectionEventDataMap->at(index);
  }
};

}  // namespace collection_test
