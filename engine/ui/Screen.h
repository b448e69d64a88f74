#pragma once
// The screen: size in pixels, the safe area (the part not covered by notches and rounded
// corners), pixel density, and notification of resolution changes.
#include "engine/camera/Rect.h"

#include <functional>
#include <utility>
#include <vector>

namespace eng {

class Engine;

class Screen {
 public:
  explicit Screen(Engine& engine);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The running engine's screen.
  static Screen& Get();

  static int Width();
  static int Height();
  // Changes the resolution and tells the listeners. Throws std::invalid_argument unless both are positive.
  static void SetResolution(int width, int height);

  // The safe area in pixels (origin at the lower left). By default the whole screen. It keeps
  // its distances to the screen's edges when the resolution changes.
  static Rect SafeArea();
  // Throws std::invalid_argument for an area that is empty or not inside the screen.
  static void SetSafeArea(const Rect& area);
  static void ResetSafeArea();

  // Dots per inch (default 420) and the density factor dpi / 160.
  static float Dpi();
  static void SetDpi(float dpi);
  static float Density() { return Dpi() / 160.f; }

  // Called with the new width and height after every change of resolution. Returns an id for removal.
  int AddResolutionChanged(std::function<void(int, int)> listener);
  void RemoveResolutionChanged(int id);

  // Tells the listeners when the engine's resolution differs from the last one seen (run at every
  // frame's Input hook, so changes made through the engine directly are seen too).
  void Poll();

 private:
  Engine& engine_;
  int hook_ = 0;
  int lastWidth_, lastHeight_;
  float left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;  // safe-area insets
  float dpi_ = 420.f;
  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void(int, int)>>> listeners_;
};

}  // namespace eng
