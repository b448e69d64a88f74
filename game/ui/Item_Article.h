#pragma once
// The reward-item widget: an item's icon (from the item atlas) and its amount.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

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
  void SetItem(E_ItemType itemType, LargeNumber amount, const std::string& customData = "");
  void SetItem(const GameData::RewardData& data);

  E_ItemType ShownType() const { return shownType_; }
  const LargeNumber& ShownAmount() const { return shownAmount_; }

  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> amountText;
  // The row's fanfare effect.
  eng::Ref<eng::GameObject> fanfare;

  // An article named `name` under `parent`.
  static Item_Article& Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos);

 private:
  E_ItemType shownType_ = E_ItemType::None;
  LargeNumber shownAmount_;
};
