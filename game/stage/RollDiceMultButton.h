#pragma once
// The roll-multiplier button of the stage HUD: each tap (while the stage is Idle) moves the chosen
// multiplier (UserDataSystem::SavedDiceResultMultiplier) to the next step; a step above what the
// dice and the star bonus allow wraps back to 1. The text shows "x{0}"; the background shows the
// maximum sprite once the chosen multiplier reaches the allowed maximum. Refreshed every second.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class RollDiceMultButton : public eng::Component {
 public:
  static constexpr double REFRESH_SECONDS = 1.0;
  // Without a roll-multiplier star bonus the maximum is capped here (and never below it).
  static constexpr int DEFAULT_MAX_MULTIPLIER = 3;
  static constexpr float DICE_SHARE = 0.3f;

  eng::Ref<eng::Text> multText;
  eng::Ref<eng::Image> bg;
  eng::SpritePtr normalMultSprite;
  eng::SpritePtr maxMultSprite;
  int lastDiceCount = 0;
  int lastMaxMultiplier = 0;

  void OnClick();
  // The largest step the player may choose now (never below 3).
  static int GetMaxAllowedMultiplier();
  void UpdateText();

 protected:
  void Start() override;

 private:
  static int DiceCount();
  eng::Task<void> CheckStatusPeriodically();
};
