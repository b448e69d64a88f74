#pragma once
// A counter widget for one item type: its icon (from the item atlas) and its amount (whole with
// separators below 10,000, the magnitude-letter form from there), following the amount until the
// next SetItem or the widget's end.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "game/core/E_ItemType.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class TopHud_Info : public eng::Component {
 public:
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> text;
  E_ItemType itemType = E_ItemType::None;
  eng::Subscription subscription;

  void SetItem(E_ItemType type);
  E_ItemType GetItemType() const { return itemType; }

 protected:
  void OnDestroy() override;
};
