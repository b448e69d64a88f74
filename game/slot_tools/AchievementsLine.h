#pragma once
// One row of the achievements window: "current/target", the reward still to earn and the take
// button, shown exactly when the target is reached and the reward not yet taken. Rows are copies
// of a template (CreateInstance) and follow their achievement until destroyed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Kestrom {

class Achievement;

class AchievementsLine : public eng::Component {
 public:
  ENG_CLONEABLE(AchievementsLine)
  AchievementsLine() = default;
  AchievementsLine(const AchievementsLine& other)
      : eng::Component(other),
        countText(other.countText),
        rewardCountText(other.rewardCountText),
        rewardGroup(other.rewardGroup),
        getButton(other.getButton) {}
  void RemapReferences(const eng::ObjectRemap& remap) override {
    remap.Remap(countText);
    remap.Remap(rewardCountText);
    remap.Remap(rewardGroup);
    remap.Remap(getButton);
  }

  eng::Ref<eng::Text> countText;
  eng::Ref<eng::Text> rewardCountText;
  eng::Ref<eng::GameObject> rewardGroup;
  eng::Ref<eng::Button> getButton;
  eng::Ref<Achievement> achievement;

  // A copy of this template under parent for the achievement; none without either.
  AchievementsLine* CreateInstance(eng::Transform* parent, Achievement* achievement_) const;
  void RefreshCount(int current, int target);
  void RefreshRewardGroup();
  void GetButton_Click();
  void RewardReceivedEventHandler(int /*reward*/) { RefreshRewardGroup(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int rewardId_ = 0, countId_ = 0, resetId_ = 0, clickId_ = 0;
};

}  // namespace Kestrom
