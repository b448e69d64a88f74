#pragma once
// One exchange offer n of the duplicate-points exchange: its rewards
// (Event_Collection_Change_Reward_{n}, RewardData indexes), its cost in points
// (Event_Collection_Change_Cost_{n}) and its button. An offer counts only with a cost of at least
// 1 and every reward row present: otherwise its button stays off and a tap does nothing. The
// exchange subtracts the points first (nothing without a collection record), then grants the
// rewards and queues their reward popup, then calls back (the exchange popup closes).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Button;
class Text;
class Transform;
}  // namespace eng
class Item_Article;

class Event_CollectionChangeItem : public eng::Component {
 public:
  std::vector<eng::Ref<Item_Article>> rewardList;
  eng::Ref<eng::Button> exchangeButton;
  eng::Ref<eng::Text> costText;
  std::function<void()> onRefreshCallback;
  std::vector<int> rewards;
  int cost = 0;

  void SetIdx(int idx, std::function<void()> cb);
  void OnClickExchange();
  // The offer has a cost of at least 1 and every reward row exists.
  bool IsValidOffer() const;

  static Event_CollectionChangeItem& Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos);
};
