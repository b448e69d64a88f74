#pragma once
// Polled input state of the current frame: keys, the mouse and touches, as fed by the event
// system from the input it routes (real devices or injected input). "Down" and "up" hold for the
// frame in which the press or release was routed. While the event system's touch block is on,
// pointer presses are not seen here either; keys always are.
#include "engine/core/Math.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Engine;

enum class KeyCode {
  Escape,
  Return,
  KeypadEnter,
  Backspace,
  Delete,
  Tab,
  Space,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  // The digit keys of the top row.
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.f};
  Vector2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Began;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class Input {
 public:
  // Pointer id of the mouse; touches use ids from 0.
  static constexpr int kMouse = -1;

  explicit Input(Engine&) {}

  // The running engine's input state.
  static Input& Get();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Text typed this frame (UTF-8).
  static std::string InputString();

  // Buttons: 0 left, 1 right, 2 middle (injected input presses the left button).
  static bool MousePresent() { return true; }
  static Vector2 MousePosition();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);

  static bool TouchSupported() { return true; }
  // Touches down this frame, including those that ended in it, by finger id.
  static int TouchCount();
  // Throws std::out_of_range for an index outside [0, TouchCount()).
  static Touch GetTouch(int index);
  // The first touch (lowest finger id) went down in this frame; its position.
  static bool PrimaryTouchPressedThisFrame();
  static Vector2 PrimaryTouchPosition();

  // ---- Fed by the event system
  void BeginFrame();
  void PointerDown(int pointerId, const Vector2& position);
  void PointerMove(int pointerId, const Vector2& position);
  void PointerUp(int pointerId, const Vector2& position);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void Text(const std::string& utf8) { typed_ += utf8; }

 private:
  struct MouseState {
    Vector2 position{0.f};
    bool held = false, down = false, up = false;
  };
  MouseState mouse_;
  std::map<int, Touch> touches_;
  std::set<KeyCode> held_, down_, up_;
  std::string typed_;
};

}  // namespace eng
