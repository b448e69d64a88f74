#pragma once
// The menu flag of waiting achievement rewards: once the achievements list exists (looked for at
// the end of every frame) the flag image is enabled exactly while some reward waits.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"

namespace Kestrom {

class AchievementsController;

class AchievementsGUIController : public eng::Component {
 public:
  eng::Ref<eng::Image> actionFlagImage;

  void Refresh(bool haveAchievement);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> WaitForList(eng::CancellationToken token);

  eng::Ref<AchievementsController> list_;
  int listener_ = 0;
};

}  // namespace Kestrom
