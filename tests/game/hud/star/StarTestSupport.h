#pragma once
// The star progression's tests: a player record with the small test tables, star reward and
// reward rows set by the test, the popup layer with the game's, the player's and the star
// progression's popups, and a star flight that lands when the test says.
#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boot/PopupLayerPresenter.h"
#include "game/core/PopupHooks.h"
#include "game/data/RewardData.h"
#include "game/data/StarRewardData.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/hud/star/StarPrefabs.h"
#include "game/stage/DrillPrefabs.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "tests/game/core/PlayerDataTestSupport.h"
#include "tests/game/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace star_test {

// Star reward rows: star_count, reward_idx, custom_data (bonus Inc_MaxDice, value 5).
struct StarRow {
  int stars;
  int reward;
  std::string custom = "";
};

class StarTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    data_test::InstallTables(data_test::ReadSheets(data_test::TestSheetsFolder()));
    record = &UseRecord();
    player_test::FillRewards({{"11", "Coin_A", "100", ""}, {"12", "Dice", "5", ""}, {"13", "Shield", "1", ""}});
    SetStarRows({{7, 11}, {12, 12}});
  }
  void TearDown() override { PopupHooks::Connect(nullptr); }

  static void SetStarRows(const std::vector<StarRow>& rows) {
    std::vector<std::vector<std::string>> cells;
    int index = 1;
    for (const StarRow& r : rows)
      cells.push_back(
          {std::to_string(index++), std::to_string(r.stars), "Inc_MaxDice", "5", std::to_string(r.reward), r.custom});
    player_test::FillTable<GameData::StarRewardData>(
        {"index:int", "star_count:int", "bonus_type:Enum<E_AccountBonusType>", "value:int", "reward_idx:int",
         "custom_data:string"},
        cells);
  }

  // The popup layer with every popup the star progression opens.
  void UsePopupLayer() {
    eng::GameObject& camera = eng::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>();
    eng::Assets& assets = Engine().Service<eng::Assets>();
    auto& terms = Engine().Service<eng::Localization>();
    if (terms.Languages().empty()) terms.LoadFile(eng::Localization::DefaultTermsFile(assets.ContentPath()));
    PopupPrefabs::RegisterAll(assets);
    PlayerPopupPrefabs::RegisterAll(assets);
    StarPrefabs::RegisterAll(assets);
    DrillPrefabs::RegisterAssets(assets);
    PopupHooks::Connect(std::make_shared<PopupLayerPresenter>());
    eng::Task<void> init = Layer().Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
  }
  PopupManager& Layer() { return *PopupManager::Instance(); }

  // Opens the popup under `key` and runs until it has started.
  template <class T>
  T* Open(const std::string& key) {
    eng::Task<T*> open = Layer().Add<T>(key, E_PopupType::Default);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3)) << key;
    Frames(2);
    return open.IsCompleted() ? open.Result() : nullptr;
  }
  std::vector<std::string> OpenPopupNames() const {
    std::vector<std::string> names;
    for (const auto& info : PopupManager::Instance()->Popups())
      if (eng::GameObject* go = info->GetPopup(); go && go->ActiveInHierarchy()) names.push_back(go->Name());
    return names;
  }
  bool IsOpen(const std::string& key) const { return PopupManager::Instance()->IsShowDialog(key); }
  static void Click(eng::GameObject* go) {
    ASSERT_NE(go, nullptr);
    go->GetComponent<eng::Button>()->Press();
  }
  void SetCoins(long long coins) {
    record->Inventory[E_ItemType::Coin_A] = LargeNumber(static_cast<double>(coins));
    UDS().InitializeReactiveInventory();
  }
  int Level(E_DrillParts part) const {
    auto it = record->DrillRecord.UpgradeMap.find(part);
    return it == record->DrillRecord.UpgradeMap.end() ? 0 : it->second;
  }

  UserData* record = nullptr;
};

}  // namespace star_test
