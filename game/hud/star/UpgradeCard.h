#pragma once
// One drill part's upgrade card in the upgrade popup. Within a stage the card climbs from level 0
// to 5, one star and one coin price per level; only Body is open at the start of a stage, the
// other three open once Body is at level 5. The card reads everything from the save record at
// each redraw; its price colour follows the coins while it lives.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/E_DrillParts.h"
#include "game/core/LargeNumber.h"

#include <functional>

namespace eng {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng
class StarGrade;
class WorldImage;

class UpgradeCard : public eng::Component {
 public:
  static constexpr const char* AFFORDABLE_COLOR = "#775439";
  static constexpr const char* UNAFFORDABLE_COLOR = "#C51F37";
  // The card's rectangle and whether the purchase reached the last level.
  using UpgradeCallback = std::function<void(eng::RectTransform*, bool)>;

  ENG_CLONEABLE(UpgradeCard)
  UpgradeCard() = default;
  UpgradeCard(const UpgradeCard&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::Button> button;
  E_DrillParts parts = E_DrillParts::Body;
  eng::Ref<WorldImage> icon;
  eng::Ref<StarGrade> grade;
  eng::Ref<eng::GameObject> clear;
  eng::Ref<eng::GameObject> lockIcon;
  eng::Ref<eng::GameObject> priceIcon;
  eng::Ref<eng::Text> priceText;
  UpgradeCallback onUpgrade;

  void SetOnUpgrade(UpgradeCallback action) { onUpgrade = std::move(action); }
  // Lock, clear or info state from the record.
  void UpdateUI();
  int GetLevel() const;
  bool IsMaxLevel() const { return GetLevel() > 4; }
  WorldImage* GetIcon() const;
  E_DrillParts GetDrillParts() const { return parts; }
  // Locked: a part other than Body while Body is below level 5.
  bool IsLocked() const;
  // Buys one level when the card is below level 5 and the coins reach the price; else nothing.
  void OnClick();
  // The purchase: starter card, level, star (with its analytics and the star rewards it
  // reaches), coins, save with the file, redraw, then onUpgrade.
  void PerformUpgrade(int newLevel, const LargeNumber& cost);

 protected:
  // Binds the button to OnClick, draws the card and follows the coins.
  void Start() override;

 private:
  void UpdatePriceColor(int level);
};
