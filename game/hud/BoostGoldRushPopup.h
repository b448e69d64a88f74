#pragma once
// The gold-rush form of the booster popup ("Popup_Boost_GoldRush"): it also shows the reward
// that a gold rush adds to every stage clear (the RewardData row named by the configuration
// value Boost_GoldRush_Rewards).
#include "engine/core/Object.h"
#include "game/hud/BoostPopup.h"

class Item_Article;

class BoostGoldRushPopup : public BoostPopup {
 public:
  static constexpr const char* KEY = "Popup_Boost_GoldRush";

  eng::Ref<Item_Article> reward;
  // The asset's own kind field; the base's field is the one the popup uses.
  E_BoostType boostType = E_BoostType::Boost_GoldRush;

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  // The base start, then the reward row. A missing row is logged as an error and leaves the
  // reward widget empty.
  void Start() override;
};
