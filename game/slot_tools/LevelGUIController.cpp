/*
 * Keeps the level text and progress bar in step with SlotPlayer and turns gained levels into
 * reward windows. Start launches WaitForPlayer, which subscribes to the player's two events, draws
 * the first state and compares the player's level with the recorded one. Both event handlers
 * redraw through RefreshLevel, and OnDestroy undoes the subscriptions and stops the tween.
 */
#include "game/slot_tools/LevelGUIController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotPlayer.h"

#include <algorithm>
#include <string>

namespace Kestrom {
namespace {

// Held by the engine as a service and not by the component, so it outlives each level display.
struct RecordedLevel {
  explicit RecordedLevel(eng::Engine&) {}
  bool gameStarted = false;
  int level = 0;
};

}  // namespace

bool& LevelGUIController::gameStarted() { return eng::Engine::Get().Service<RecordedLevel>().gameStarted; }
int& LevelGUIController::level() { return eng::Engine::Get().Service<RecordedLevel>().level; }

void LevelGUIController::OnValidate() { levelUpReward = std::max<int64_t>(0, levelUpReward); }

void LevelGUIController::Start() {
  OnValidate();
  WaitForPlayer(DestroyToken()).Forget();
}

// The token comes from DestroyToken, so the wait ends with the component.
eng::Task<void> LevelGUIController::WaitForPlayer(eng::CancellationToken token) {
  while (!SlotPlayer::Instance()) co_await eng::NextFrame(token);
  SlotPlayer* player = SlotPlayer::Instance();
  player_ = player;
  // The event callbacks hold a reference instead of this, so a call after destruction finds
  // nothing and does nothing.
  const eng::Ref<LevelGUIController> self(this);
  progressId_ = player->ChangeLevelProgressEvent.Add([self](float p) {
    if (LevelGUIController* c = self.TryGet()) c->ChangeLevelProgressHandler(p);
  });
  levelId_ = player->ChangeLevelEvent.Add([self](int newLevel, int gained) {
    if (LevelGUIController* c = self.TryGet()) c->ChangeLevelHandler(newLevel, gained);
  });
  RefreshLevel();
  const int now = player->Level();
  // The first display only records the level. A later one with 4 recorded and the player at 6
  // offers 2 x 3000 = 6000 coins.
  if (gameStarted()) {
    if (level() < now && useLevelUpReward && levelUpReward > 0)
      ShowLevelRewardPopUp(now, levelUpReward * (now - level()));
    level() = now;
  } else {
    level() = now;
    gameStarted() = true;
  }
}

void LevelGUIController::OnDestroy() {
  // Uses the player that was subscribed to, since the handler IDs belong to its events.
  if (SlotPlayer* p = player_.TryGet()) {
    p->ChangeLevelProgressEvent.Remove(progressId_);
    p->ChangeLevelEvent.Remove(levelId_);
  }
  SimpleTween::Cancel(levelTweenId, false);
}

void LevelGUIController::RefreshLevel() {
  // The old tween must stop first, or two would write the bar. oldLevelxp follows each tween step,
  // so a rise from 20 to 50 cut off at 35 by a new value of 60 goes on from 35.
  SimpleTween::Cancel(levelTweenId, false);
  SlotPlayer* player = SlotPlayer::Instance();
  if (!player) return;
  if (progressSlider) {
    levelxp = player->LevelProgress();
    if (levelxp > oldLevelxp) {
      const eng::Ref<LevelGUIController> self(this);
      levelTweenId = SimpleTween::Value(&GetGameObject(), oldLevelxp, levelxp, kProgressTweenTime)
                         .SetOnUpdate([self](float v) {
                           LevelGUIController* c = self.TryGet();
                           if (!c) return;
                           c->oldLevelxp = v;
                           if (ProgressSlider* s = c->progressSlider.TryGet()) s->SetFillAmount(v / 100.f);
                         })
                         .ID();
    } else {
      // Progress is in percent and the bar takes a fraction: 60 becomes 0.6.
      progressSlider->SetFillAmount(levelxp / 100.f);
      oldLevelxp = levelxp;
    }
  }
  if (eng::Text* text = LevelNumberText.TryGet()) text->SetText(levelNumberPrefix + std::to_string(player->Level()));
}

void LevelGUIController::ChangeLevelHandler(int /*newLevel*/, int additLevels) {
  RefreshLevel();
  if (additLevels > 0 && useLevelUpReward)
    ShowLevelRewardPopUp(SlotPlayer::Instance()->Level(), additLevels * levelUpReward);
}

void LevelGUIController::ChangeLevelProgressHandler(float /*newProgress*/) { RefreshLevel(); }

void LevelGUIController::ShowLevelRewardPopUp(int newLevel, int64_t reward) {
  GuiController* gui = GuiController::Instance();
  if (!gui) return;
  // The callback carries the reward by value and looks the player up when pressed, so it doesn't
  // need this component to exist by then.
  gui->ShowMessageWithYesNoCloseButton(LevelUpCongratulationTemplate, std::to_string(reward), std::to_string(newLevel),
                                       [reward] {
                                         if (SlotPlayer* p = SlotPlayer::Instance()) p->AddCoins(reward);
                                       },
                                       {}, {});
}

// Offers the reward of one level without a level-up, whatever useLevelUpReward says.
void LevelGUIController::TestRewardPopUp() {
  if (SlotPlayer* p = SlotPlayer::Instance()) ShowLevelRewardPopUp(p->Level(), levelUpReward);
}

}  // namespace Kestrom
