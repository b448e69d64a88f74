/*
 * Animates a two-state switch from one progress value, t. Awake works out the two knob positions
 * and connects the button to Switching, which only raises a flag; Update then calls Toggle every
 * frame until StopSwitching finds t past 1, flips isOn and calls the listener. During the slide
 * isOn still holds the old state, which Toggle takes as the side being left.
 */
#include "game/ui/ToggleController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

// The listener, the progress and the values measured in Awake are not copied, so a copy needs its
// own listener.
ToggleController::ToggleController(const ToggleController& other)
    : eng::Component(other),
      isOn(other.isOn),
      onColorBg(other.onColorBg),
      offColorBg(other.offColorBg),
      toggleBgImage(other.toggleBgImage),
      toggle(other.toggle),
      toggleBtn(other.toggleBtn),
      handle(other.handle),
      handleOffset(other.handleOffset),
      onIcon(other.onIcon),
      offIcon(other.offIcon),
      speed(other.speed),
      direction(other.direction) {}

void ToggleController::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(toggleBgImage);
  remap.Remap(toggle);
  remap.Remap(toggleBtn);
  remap.Remap(handle);
  for (auto& icon : onIcon) remap.Remap(icon);
  for (auto& icon : offIcon) remap.Remap(icon);
}

void ToggleController::Awake() {
  if (eng::GameObject* knob = handle.TryGet()) {
    handleTransform = knob->GetComponent<eng::RectTransform>();
    if (eng::RectTransform* rt = handleTransform.TryGet()) handleSize = rt->GetRect().width;
  }
  const float width = toggle ? toggle->GetRect().width : 0.f;
  // With width 100, handle size 40 and offset 5, x is 50 - 20 - 5 = 25: rightOn puts on at 25 and
  // off at -25.
  const float x = 0.5f * width - 0.5f * handleSize - handleOffset;
  onPosX = direction == dir::rightOn ? x : -x;
  offPosX = -onPosX;
  if (eng::Button* button = toggleBtn.TryGet()) {
    eng::Ref<ToggleController> self(this);
    button->onClick.AddListener([self] {
      if (ToggleController* c = self.TryGet()) c->Switching();
    });
  }
}

void ToggleController::Start() { ApplyState(); }

void ToggleController::ApplyState() {
  if (eng::Image* bg = toggleBgImage.TryGet()) bg->SetColor(isOn ? onColorBg : offColorBg);
  if (eng::RectTransform* knob = handleTransform.TryGet()) knob->SetLocalPosition({isOn ? onPosX : offPosX, 0.f, 0.f});
  for (auto& icon : onIcon)
    if (icon) icon->SetActive(isOn);
  for (auto& icon : offIcon)
    if (icon) icon->SetActive(!isOn);
}

void ToggleController::Update() {
  if (switching) Toggle(isOn);
}

void ToggleController::DoYourStaff() {
  if (clickAction) clickAction(isOn);
}

void ToggleController::Toggle(bool toggleStatus) {
  // One step of progress per frame, shared by every element of the switch.
  t += speed * static_cast<float>(eng::Engine::Get().DeltaTime());
  // Both icon sets must be active while they cross-fade, because ApplyState left one of them
  // hidden.
  for (auto* icons : {&onIcon, &offIcon})
    for (auto& icon : *icons)
      if (icon) icon->SetActive(true);
  float x;
  if (toggleStatus) {
    if (eng::Image* bg = toggleBgImage.TryGet()) bg->SetColor(SmoothColor(onColorBg, offColorBg));
    for (auto& icon : onIcon)
      if (icon) Transparency(*icon, 1.f, 0.f);
    for (auto& icon : offIcon)
      if (icon) Transparency(*icon, 0.f, 1.f);
    // SmoothMove comes after the colour and icon blends because it may reset t, which they read.
    x = SmoothMove(onPosX, offPosX);
  } else {
    if (eng::Image* bg = toggleBgImage.TryGet()) bg->SetColor(SmoothColor(offColorBg, onColorBg));
    for (auto& icon : onIcon)
      if (icon) Transparency(*icon, 0.f, 1.f);
    for (auto& icon : offIcon)
      if (icon) Transparency(*icon, 1.f, 0.f);
    x = SmoothMove(offPosX, onPosX);
  }
  if (eng::RectTransform* knob = handleTransform.TryGet()) knob->SetLocalPosition({x, 0.f, 0.f});
}

eng::Color ToggleController::SmoothColor(const eng::Color& from, const eng::Color& to) const {
  return eng::Color::Lerp(from, to, t);
}

// An icon without a CanvasGroup cannot fade, so it switches at once: the outgoing one is hidden
// and the incoming one shown from the first frame.
void ToggleController::Transparency(eng::GameObject& icon, float from, float to) const {
  if (eng::CanvasGroup* group = icon.GetComponent<eng::CanvasGroup>()) {
    group->SetAlpha(eng::math::Lerp(from, to, t));
  } else if (to == 0.f) {
    icon.SetActive(false);
  } else if (from == 0.f) {
    icon.SetActive(true);
  }
}

float ToggleController::SmoothMove(float from, float to) {
  const float x = eng::math::Lerp(from, to, t);
  // The position is taken before this call, since a finished switch sets t to 0 and the knob would
  // jump back to its starting side.
  StopSwitching();
  return x;
}

void ToggleController::StopSwitching() {
  // At exactly 1 the switch runs on for another frame.
  if (t <= 1.f) return;
  switching = false;
  t = 0.f;
  isOn = !isOn;
  // Progress and state are settled before the call, so the listener gets the new state and may
  // start another switch.
  if (clickAction) clickAction(isOn);
}
