#pragma once
// The item widget of every reward display: an item's icon (from the item atlas) and its amount,
// with a fanfare effect behind the icon. It keeps the item after resolution (the display type and
// amount: a coin multiplier shows as coins, a card pack of a locked collection as dice).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/core/ResolvedItemInfo.h"

#include <string>

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class RewardData;
}

class Item_Article : public eng::Component {
 public:
  static constexpr const char* FANFARE_ART = "fanfare";
  ENG_CLONEABLE(Item_Article)

  // Resolves the reward (its custom data included) and shows it.
  void SetItem(const GameData::RewardData& rewardData);
  // Resolves the item (no custom data) and shows it.
  void SetItem(E_ItemType type, LargeNumber amount);
  void SetItem(E_ItemType type, int amount) { SetItem(type, LargeNumber(amount)); }
  // Keeps the display type and amount and draws them: the icon is the item sprite of the display
  // type and custom data (a missing sprite keeps the old one, with a warning); the label is
  // "+{0}m" with whole minutes for a booster, the alphabetic notation otherwise. A widget without
  // an icon or a label skips that part.
  void ApplyResolvedItem(const ResolvedItemInfo& resolved);
  void ShowFanfare(bool isShow);
  void ShowAmountText(bool isShow);

  E_ItemType GetItemType() const { return itemType; }
  const LargeNumber& GetAmount() const { return itemAmount; }
  E_ItemType ShownType() const { return itemType; }
  const LargeNumber& ShownAmount() const { return itemAmount; }

  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> amountText;
  // The celebration effect behind the icon.
  eng::Ref<eng::GameObject> fanfare;

  // An article named `name` under `parent`: icon, amount label and fanfare (off).
  static Item_Article& Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos);

  void RemapReferences(const eng::ObjectRemap& remap) override;

 private:
  E_ItemType itemType = E_ItemType::None;
  LargeNumber itemAmount;
};
