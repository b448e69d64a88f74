#pragma once
// The rank race's help popup ("Popup_Event_PrestigeClub_Info"): what an attack raid (first text:
// a failed one, last: a won one) and a steal raid (the i-th text, from 0: i boxes reached) pay in the running
// cycle's item, with the amounts the stage grants.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

class Event_RankInfoPopup : public PopupRoot {
 public:
  std::vector<eng::Ref<eng::Text>> shutDownRewardTextList;
  std::vector<eng::Ref<eng::Text>> stealRewardTextList;

  // "Panel/ShutDownText_0", "_1", "Panel/StealText_0".."_2", "Panel/CloseButton".
  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;
};
