#pragma once
// Shows the package player's level and level progress, and offers coins on a level-up: a message
// window (caption: the reward, message: the new level) whose yes button adds levelUpReward x the
// levels gained to the package player's coins. Progress rising is tweened over 0.3 s; a drop
// (after a level-up) is shown at once.
//
// It waits, a frame at a time, for the package player, then follows its level and progress events
// until destroyed. The level recorded by the last level display to start lives for the process
// (per running engine): levels gained while no display existed are offered when the next starts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/ProgressSlider.h"

#include <cstdint>
#include <string>

namespace Kestrom {

class SlotPlayer;

class LevelGUIController : public eng::Component {
 public:
  static constexpr float kProgressTweenTime = 0.3f;

  bool useLevelUpReward = true;
  int64_t levelUpReward = 3000;
  // Key of the level-up window's template (empty: the package's message window).
  std::string LevelUpCongratulationTemplate;
  eng::Ref<eng::Text> LevelNumberText;
  eng::Ref<ProgressSlider> progressSlider;
  std::string levelNumberPrefix;
  int levelTweenId = 0;
  float levelxp = 0;
  float oldLevelxp = 0;

  // Whether a level display recorded a level in this process, and that level.
  static bool& gameStarted();
  static int& level();

  void RefreshLevel();
  void ChangeLevelHandler(int newLevel, int additLevels);
  void ChangeLevelProgressHandler(float newProgress);
  void ShowLevelRewardPopUp(int newLevel, int64_t reward);
  void TestRewardPopUp();
  // The settings check: levelUpReward at least 0.
  void OnValidate();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> WaitForPlayer(eng::CancellationToken token);

  eng::Ref<SlotPlayer> player_;
  int levelId_ = 0, progressId_ = 0;
};

}  // namespace Kestrom
