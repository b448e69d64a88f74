#pragma once
// A card form of the unlimited upgrade: open once every drill part is at level 5 in the stage;
// any number of purchases, each raising the attack and costing more within the stage, none
// giving a star.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/LargeNumber.h"

#include <functional>

namespace eng {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

class UnlimitedUpgradeCard : public eng::Component {
 public:
  using UpgradeCallback = std::function<void(eng::RectTransform*)>;

  eng::Ref<eng::Button> button;
  eng::Ref<eng::GameObject> lockPanel;
  eng::Ref<eng::GameObject> priceIcon;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Text> effectText;
  UpgradeCallback onUpgrade;

  void SetOnUpgrade(UpgradeCallback action) { onUpgrade = std::move(action); }
  void UpdateUI();
  bool IsUnlocked() const;
  // Buys one unlimited upgrade when unlocked and affordable; else nothing.
  void OnClick();
  // Counts, coins, a save of the record (not the file), redraw, onUpgrade.
  void PerformUpgrade(const LargeNumber& cost);
};
