/*
 * Builds the gold-rush popup and fills its reward widget at start. Build creates the widgets and
 * stores references to them in the component; Start looks up the reward row by the configured
 * index and hands it to the widget. The time text is left to BoostPopup.
 */
#include "game/hud/BoostGoldRushPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigKey.h"
#include "game/data/ConfigHelper.h"
#include "game/data/RewardData.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"

#include <exception>
#include <stdexcept>
#include <string>

void BoostGoldRushPopup::Start() {
  // Stays outside the try block, so the refresh timer is already set up if the reward lookup
  // fails.
  BoostPopup::Start();
  try {
    const int index = GameData::ConfigHelper::GetValueAsInt(GameData::ConfigKey::Boost_GoldRush_Rewards);
    const auto& rows = GameData::RewardData::RewardDataMap;
    // A null table and an absent index end alike: the throw lands in the catch below.
    if (!rows || !rows->Contains(index))
      throw std::out_of_range("Boost_GoldRush_Rewards names no RewardData row: " + std::to_string(index));
    if (Item_Article* article = reward.TryGet()) article->SetItem(*rows->at(index));
  } catch (...) {
    eng::LogFailure("[BoostGoldRushPopup] ");
  }
}

eng::GameObject& BoostGoldRushPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Text* time = nullptr;
  eng::Transform& panel = BuildPanel(root, E_BoostType::Boost_GoldRush, time);
  Item_Article& article = Item_Article::Build(panel, "Reward", {0.f, -180.f});
  auto& popup = root.AddComponent<BoostGoldRushPopup>();
  // Qualified because this class declares its own boostType, which hides the base field that
  // UpdateLeftTime reads.
  popup.BoostPopup::boostType = E_BoostType::Boost_GoldRush;
  popup.leftTimeText = time;
  popup.reward = &article;
  return root;
}
