#pragma once
// The achievements window: each time it is shown it rebuilds one row per achievement of the list
// under LinesParent and shows scrollFlag when there are at least minItemsCountToShowFlag rows.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/PopUpsController.h"
#include "game/slot_tools/AchievementsLine.h"

#include <vector>

namespace Kestrom {

class AchievementsPU : public PopUpsController {
 public:
  ENG_CLONEABLE(AchievementsPU)
  AchievementsPU() = default;
  AchievementsPU(const AchievementsPU& other)
      : PopUpsController(other),
        LinesParent(other.LinesParent),
        scrollFlag(other.scrollFlag),
        minItemsCountToShowFlag(other.minItemsCountToShowFlag) {}
  void RemapReferences(const eng::ObjectRemap& remap) override {
    PopUpsController::RemapReferences(remap);
    remap.Remap(LinesParent);
    remap.Remap(scrollFlag);
  }

  eng::Ref<eng::Transform> LinesParent;
  eng::Ref<eng::GameObject> scrollFlag;
  int minItemsCountToShowFlag = 4;
  std::vector<eng::Ref<AchievementsLine>> achievementsLines;

  void RefreshWindow() override;
  void CreateAchievTab();
};

}  // namespace Kestrom
