/*
 * Builds a window row from a template and keeps it in step with its achievement. Creation fills
 * the copy at once, and Start subscribes it to later changes. A click on the take button goes to
 * the achievement, whose reward event comes back to the row and hides the button.
 */
#include "game/slot_tools/AchievementsLine.h"

#include "engine/core/Log.h"
#include "game/slot_tools/Achievement.h"

#include <string>

namespace Kestrom {

AchievementsLine* AchievementsLine::CreateInstance(eng::Transform* parent, Achievement* achievement_) const {
  if (!parent || !achievement_) return nullptr;
  eng::GameObject& copy = eng::GameObject::Instantiate(GetGameObject(), parent);
  copy.GetTransform().SetLocalScale(eng::Vector3(1, 1, 1));
  // A template kept hidden in the scene still makes rows that show.
  copy.SetActive(true);
  auto* line = copy.GetComponent<AchievementsLine>();
  // The copy constructor leaves the achievement out, so it is set here, before the refreshes:
  // without it the reward group would stay as in the template, and Start would subscribe to
  // nothing.
  line->achievement = achievement_;
  line->RefreshCount(achievement_->CurrentCount, achievement_->targetCount);
  line->RefreshRewardGroup();
  return line;
}

void AchievementsLine::Start() {
  Achievement* a = achievement.TryGet();
  if (!a) return;
  const eng::Ref<AchievementsLine> self(this);
  rewardId_ = a->RewardReceivedEvent.Add([self](int r) {
    if (AchievementsLine* l = self.TryGet()) l->RewardReceivedEventHandler(r);
  });
  countId_ = a->ChangeCurrentCountEvent.Add([self](int c, int t) {
    if (AchievementsLine* l = self.TryGet()) l->RefreshCount(c, t);
  });
  resetId_ = a->ResetReceivedEvent.Add([self] {
    if (AchievementsLine* l = self.TryGet()) l->RefreshRewardGroup();
  });
  if (eng::Button* b = getButton.TryGet())
    clickId_ = b->onClick.AddListener([self] {
      if (AchievementsLine* l = self.TryGet()) l->GetButton_Click();
    });
}

void AchievementsLine::OnDestroy() {
  // The achievement can outlive its rows, which are rebuilt with the window, so the row takes its
  // handlers off again.
  if (Achievement* a = achievement.TryGet()) {
    a->RewardReceivedEvent.Remove(rewardId_);
    a->ChangeCurrentCountEvent.Remove(countId_);
    a->ResetReceivedEvent.Remove(resetId_);
  }
}

void AchievementsLine::RefreshCount(int current, int target) {
  if (eng::Text* t = countText.TryGet()) t->SetText(std::to_string(current) + "/" + std::to_string(target));
  RefreshRewardGroup();
}

void AchievementsLine::RefreshRewardGroup() {
  const Achievement* a = achievement.TryGet();
  if (!a) return;
  // Below the target the reward group shows, at the target the button does, and once the reward is
  // taken neither does. At 10 of 10 and not taken, the button is on and the group off.
  if (eng::Button* b = getButton.TryGet()) b->GetGameObject().SetActive(a->TargetAchieved() && !a->RewardReceived);
  if (eng::GameObject* g = rewardGroup.TryGet()) g->SetActive(!a->TargetAchieved() && !a->RewardReceived);
  if (eng::Text* t = rewardCountText.TryGet()) t->SetText(std::to_string(a->AchReward()));
}

void AchievementsLine::GetButton_Click() {
  Achievement* a = achievement.TryGet();
  if (!a) return;
  if (a->RewardReceived) {
    eng::Log::Info("reward received");
    return;
  }
  if (a->TargetAchieved()) a->OnGetRewardEvent();
}

}  // namespace Kestrom
