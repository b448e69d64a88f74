#pragma once
// The common reward popup ("PopupReward"): one row per reward, revealed one after another by
// ShowRewards, which then collects the card packs among the rows into cardPackList and only then
// shows the close button. Close requests are ignored while the close button is hidden. The popup
// grants nothing: callers add the items before they show it.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/ui/PopupRoot.h"

#include <cstdint>
#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace GameData {
class RewardData;
}
class Item_Article;

class RewardPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupReward";
  static constexpr double ROW_REVEAL_SECONDS = 0.15;
  static constexpr double AFTER_FLIGHT_SECONDS = 0.5;

  void AddReward(const GameData::RewardData& data);
  void AddReward(E_ItemType itemType, LargeNumber amount);
  void AddReward(E_ItemType itemType, std::int64_t amount) { AddReward(itemType, LargeNumber(amount)); }
  // Reveals the rows, collects the card packs and then shows the close button.
  void ShowRewards();
  void OnClickClose() override;

  bool IsCloseButtonShown() const;
  int RowCount() const { return static_cast<int>(rows.size()); }

  // Every card pack among the rows, each repeated by its amount; complete once the popup can close.
  std::vector<E_ItemType> cardPackList;
  eng::Ref<eng::GameObject> closeButton;
  eng::Ref<eng::Transform> rewardList;

  static eng::GameObject& Build(eng::Transform* parent);

 private:
  eng::Task<void> ShowRewardsAsync();
  Item_Article& NewRow();

  std::vector<eng::Ref<Item_Article>> rows;
};
