/*
 * Holds the safe area, pixel density and resolution listeners, while the size itself is read from
 * the engine. Poll compares that size with the last one seen and calls the listeners on a
 * difference; it runs from the Input hook and directly after SetResolution. The static functions
 * reach the single instance through the engine's services.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

Screen::Screen(Engine& engine) : engine_(engine), lastWidth_(engine.ScreenWidth()), lastHeight_(engine.ScreenHeight()) {
  // The hook captures this, so the destructor has to remove it.
  hook_ = engine.AddHook(FrameHook::Input, [this] { Poll(); });
}

Screen::~Screen() { engine_.RemoveHook(hook_); }

Screen& Screen::Get() { return Engine::Get().Service<Screen>(); }

int Screen::Width() { return Engine::Get().ScreenWidth(); }
int Screen::Height() { return Engine::Get().ScreenHeight(); }

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("Screen::SetResolution: " + std::to_string(width) + " x " + std::to_string(height) +
                                " must be positive");
  Engine::Get().SetResolution(width, height);
  // Polling at once tells the listeners before the call returns; the next frame's poll then finds
  // no difference.
  Get().Poll();
}

Rect Screen::SafeArea() {
  const Screen& s = Get();
  const float w = static_cast<float>(s.engine_.ScreenWidth()), h = static_cast<float>(s.engine_.ScreenHeight());
  // Insets 60 left and 40 right on a width of 1000 give 60 to 960. On a width of 50 both ends
  // clamp to 50, so the area becomes empty but never negative.
  const float x0 = std::min(s.left_, w), y0 = std::min(s.bottom_, h);
  const float x1 = std::max(x0, w - s.right_), y1 = std::max(y0, h - s.top_);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetSafeArea(const Rect& area) {
  Screen& s = Get();
  const float w = static_cast<float>(s.engine_.ScreenWidth()), h = static_cast<float>(s.engine_.ScreenHeight());
  // The negated test also refuses NaN sizes.
  if (!(area.width > 0 && area.height > 0) || area.x < 0 || area.y < 0 || area.XMax() > w || area.YMax() > h)
    throw std::invalid_argument("Screen::SetSafeArea: (" + std::to_string(area.x) + ", " + std::to_string(area.y) +
                                ", " + std::to_string(area.width) + " x " + std::to_string(area.height) +
                                ") is not a non-empty area inside the screen");
  // Stored as distances to the edges, which is what lets the area follow a change of resolution.
  s.left_ = area.x;
  s.bottom_ = area.y;
  s.right_ = w - area.XMax();
  s.top_ = h - area.YMax();
}

void Screen::ResetSafeArea() {
  Screen& s = Get();
  s.left_ = s.bottom_ = s.right_ = s.top_ = 0;
}

float Screen::Dpi() { return Get().dpi_; }

void Screen::SetDpi(float dpi) {
  if (!(dpi > 0.f) || !std::isfinite(dpi))
    throw std::invalid_argument("Screen::SetDpi: " + std::to_string(dpi) + " must be positive");
  Get().dpi_ = dpi;
}

int Screen::AddResolutionChanged(std::function<void(int, int)> listener) {
  if (!listener) throw std::invalid_argument("Screen::AddResolutionChanged: the listener is empty");
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void Screen::RemoveResolutionChanged(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Screen::Poll() {
  const int w = engine_.ScreenWidth(), h = engine_.ScreenHeight();
  if (w == lastWidth_ && h == lastHeight_) return;
  // Recorded before the calls, so a listener that changes the resolution, and thereby polls again,
  // is compared with the new size.
  lastWidth_ = w;
  lastHeight_ = h;
  // Listeners may add or remove others while running, which would invalidate iteration over the
  // member; one removed during this round is still called from the copy.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) {
    try {
      fn(w, h);
    } catch (const std::exception& e) {
      Log::Error("[Screen] Resolution listener failed: {}", e.what());
    }
  }
}

}  // namespace eng
