#pragma once
// The achievements list: when it starts it loads every listed achievement, follows their counts
// and takes, and tells (HaveTargetAchievedEvent) whether some reward waits to be taken. One per
// running engine (a later one destroys its own object, after loading its list in that frame).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot_tools/Achievement.h"

#include <vector>

namespace Kestrom {

class AchievementsController : public eng::Component {
 public:
  std::vector<eng::Ref<Achievement>> achievements;
  bool HaveTargetAchieved = false;
  Notification<bool> HaveTargetAchievedEvent;

  static AchievementsController* Instance();
  void CheckState();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Kestrom
