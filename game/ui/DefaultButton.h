#pragma once
// The common behaviour of the game's buttons. Plain mode: a tap plays the tap sound and makes
// the whole canvas deaf for 100 ms, so that a second tap on any of its buttons is ignored. Hold
// mode: the click repeats while the button is held down, first 250 ms after the press, then
// faster and faster (waits of 120, 120, 115, ... down to 70 ms of game time).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class GraphicRaycaster;
}  // namespace eng

class DefaultButton : public eng::Component {
 public:
  ENG_CLONEABLE(DefaultButton)
  static constexpr double CONSECUTIVE_CLICK_GUARD_SECONDS = 0.1;
  static constexpr double PRESS_REPEAT_DELAY_SECONDS = 0.25;
  static constexpr int REPEAT_INTERVAL_MS = 120;
  static constexpr int REPEAT_INTERVAL_STEP_MS = 5;
  static constexpr int REPEAT_SPEED_UP_STEPS = 10;
  static constexpr float SFX_VOLUME_RATIO = 0.5f;

  DefaultButton() = default;
  DefaultButton(const DefaultButton& other)
      : eng::Component(other),
        preventConsecutiveClick(other.preventConsecutiveClick),
        pressedActionEnable(other.pressedActionEnable),
        sfxKey(other.sfxKey) {}

  // Set on the asset.
  bool preventConsecutiveClick = true;  // plain mode only
  bool pressedActionEnable = false;     // hold-to-repeat mode
  std::string sfxKey = "sfx_tap";       // empty: silent

  eng::Ref<eng::Button> btn;
  bool isPressed = false;
  // The animator bool that shows the pressed look (the engine's animators address parameters by name).
  std::string pressedIdx = "Pressed";
  int seqClickCount = 0;
  int currentClickChainId = 0;
  std::function<void()> onUnpressed;

  bool IsPressed() const { return isPressed; }
  bool IsPressedActionEnabled() const { return pressedActionEnable; }
  eng::Button* GetButton() const { return btn.TryGet(); }
  void SetOnUnpressed(std::function<void()> action) { onUnpressed = std::move(action); }

  // The wait before repeat click number `seqClickCount` + 1, in milliseconds.
  static int RepeatIntervalMs(int clickCount);

 protected:
  void Awake() override;

 private:
  void CheckConsecutiveClick();
  static eng::Task<void> ReenableRaycaster(eng::Ref<eng::GraphicRaycaster> raycaster, eng::CancellationToken token);
  void UnPressed();
  eng::Task<void> CheckPressedAction();
  eng::Task<void> CheckBtnPressed(int chainId);
  void PlaySound();
  void ShowPressedLook(bool pressed);
};
