#pragma once
// The sliding on/off switch of the settings screens: a click slides the knob to the other side,
// blends the background colour and cross-fades the on and off icons, then flips the state and
// reports it. Each switch keeps its own progress, advanced once per frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace eng {
class Button;
class Image;
class RectTransform;
}  // namespace eng

class ToggleController : public eng::Component {
 public:
  ENG_CLONEABLE(ToggleController)
  // Where the knob sits when the switch is on.
  enum class dir { leftOn = 0, rightOn = 1 };

  ToggleController() = default;
  ToggleController(const ToggleController& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // Set on the asset.
  bool isOn = false;
  eng::Color onColorBg = eng::Color::White();
  eng::Color offColorBg = eng::Color::White();
  eng::Ref<eng::Image> toggleBgImage;
  eng::Ref<eng::RectTransform> toggle;
  eng::Ref<eng::Button> toggleBtn;
  eng::Ref<eng::GameObject> handle;
  float handleOffset = 0.f;
  std::vector<eng::Ref<eng::GameObject>> onIcon;
  std::vector<eng::Ref<eng::GameObject>> offIcon;
  float speed = 1.f;  // progress per second
  dir direction = dir::rightOn;

  // Taken when the component wakes up.
  eng::Ref<eng::RectTransform> handleTransform;
  float handleSize = 0.f;
  float onPosX = 0.f;
  float offPosX = 0.f;

  // Switching progress from 0 to 1, and whether a switch is running.
  float t = 0.f;
  bool switching = false;
  std::function<void(bool)> clickAction;

  // Sets the state without any change of look.
  void Init(bool status) { isOn = status; }
  void setToggleListener(std::function<void(bool)> toggleAction) { clickAction = std::move(toggleAction); }
  // Reports the current state to the listener.
  void DoYourStaff();
  // Starts a switch (a switch in progress goes on).
  void Switching() { switching = true; }
  // One frame of a switch away from `toggleStatus`.
  void Toggle(bool toggleStatus);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Color SmoothColor(const eng::Color& from, const eng::Color& to) const;
  void Transparency(eng::GameObject& icon, float from, float to) const;
  float SmoothMove(float from, float to);
  void StopSwitching();
  void ApplyState();
};
