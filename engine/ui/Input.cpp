/*
 * Collects routed events into one state per frame, which the static getters read through the
 * engine's service. BeginFrame has to run before a frame's events are fed, since it clears the
 * one-frame flags; run after them, it would erase presses before anyone polled them. A touch stays
 * listed from its PointerDown until the BeginFrame that follows its PointerUp.
 */
#include "engine/ui/Input.h"

#include "engine/core/Engine.h"

#include <stdexcept>
#include <string>

namespace eng {

Input& Input::Get() { return Engine::Get().Service<Input>(); }

bool Input::GetKeyDown(KeyCode key) { return Get().down_.count(key) != 0; }
bool Input::GetKey(KeyCode key) { return Get().held_.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return Get().up_.count(key) != 0; }
std::string Input::InputString() { return Get().typed_; }

Vector2 Input::MousePosition() { return Get().mouse_.position; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Get().mouse_.down; }
bool Input::GetMouseButton(int button) { return button == 0 && Get().mouse_.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Get().mouse_.up; }

int Input::TouchCount() { return static_cast<int>(Get().touches_.size()); }

// The index counts touches in finger id order and is not the id itself: with fingers 2 and 5 down,
// index 1 gives finger 5. The result is a copy and does not follow later events.
Touch Input::GetTouch(int index) {
  const auto& touches = Get().touches_;
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " is outside the " +
                            std::to_string(touches.size()) + " touches");
  auto it = touches.begin();
  std::advance(it, index);
  return it->second;
}

bool Input::PrimaryTouchPressedThisFrame() {
  const auto& touches = Get().touches_;
  return !touches.empty() && touches.begin()->second.pressedThisFrame;
}

Vector2 Input::PrimaryTouchPosition() {
  const auto& touches = Get().touches_;
  // Without a touch this is the zero vector, which is also a possible position, so check
  // TouchCount first.
  return touches.empty() ? Vector2(0.f) : touches.begin()->second.position;
}

void Input::BeginFrame() {
  // Held buttons and keys and the mouse position carry over; only the edges of the last frame are
  // cleared.
  mouse_.down = mouse_.up = false;
  down_.clear();
  up_.clear();
  typed_.clear();
  for (auto it = touches_.begin(); it != touches_.end();) {
    Touch& t = it->second;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // An ended touch has been visible for its frame. The erase returns the next entry, so the
      // loop must not advance again.
      it = touches_.erase(it);
      continue;
    }
    t.pressedThisFrame = t.releasedThisFrame = false;
    t.deltaPosition = Vector2(0.f);
    t.phase = TouchPhase::Stationary;
    ++it;
  }
}

void Input::PointerDown(int pointerId, const Vector2& position) {
  if (pointerId == kMouse) {
    mouse_.position = position;
    mouse_.held = mouse_.down = true;
    return;
  }
  Touch& t = touches_[pointerId];
  t.fingerId = pointerId;
  t.position = position;
  t.deltaPosition = Vector2(0.f);
  t.phase = TouchPhase::Began;
  t.pressedThisFrame = true;
}

void Input::PointerMove(int pointerId, const Vector2& position) {
  if (pointerId == kMouse) {
    mouse_.position = position;
    return;
  }
  auto it = touches_.find(pointerId);
  // A move for a finger with no recorded press is ignored, as is its release.
  if (it == touches_.end()) return;
  Touch& t = it->second;
  // Moves within a frame add up: 10 to 14 to 20 gives a delta of 10. The delta must be taken
  // before the position is overwritten.
  t.deltaPosition += position - t.position;
  t.position = position;
  // A touch that moves in its first frame stays Began, so readers of the phase do not miss the
  // press.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

void Input::PointerUp(int pointerId, const Vector2& position) {
  if (pointerId == kMouse) {
    mouse_.position = position;
    mouse_.held = false;
    mouse_.up = true;
    return;
  }
  auto it = touches_.find(pointerId);
  if (it == touches_.end()) return;
  Touch& t = it->second;
  t.deltaPosition += position - t.position;
  t.position = position;
  // A tap pressed and released within one frame reads as Ended, with pressedThisFrame still set.
  t.phase = TouchPhase::Ended;
  t.releasedThisFrame = true;
}

void Input::KeyDown(KeyCode key) {
  held_.insert(key);
  // Set even when the key is already held, so a repeated KeyDown in a later frame reports it as
  // down again.
  down_.insert(key);
}

void Input::KeyUp(KeyCode key) {
  held_.erase(key);
  // Leaves down_ alone: a key pressed and released within one frame reports both down and up, but
  // not held.
  up_.insert(key);
}

}  // namespace eng
