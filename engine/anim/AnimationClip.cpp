/*
 * Builds a clip and checks each part as it comes in, so playback can rely on a finite length and
 * on sorted events that lie within it.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

AnimationClip::AnimationClip(std::string name, double lengthSeconds, bool loop)
    : name_(std::move(name)), length_(lengthSeconds), loop_(loop) {
  // NaN fails no `<` test, so isfinite has to catch it. The messages use name_ because `name` has
  // been moved from.
  if (!std::isfinite(lengthSeconds) || lengthSeconds < 0)
    throw std::invalid_argument(
        fmt::format("Animation clip '{}': length {} is not a finite number of seconds >= 0", name_, lengthSeconds));
  if (loop && lengthSeconds == 0)
    throw std::invalid_argument(fmt::format("Animation clip '{}': a looping clip needs a length above 0", name_));
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
  if (event.functionName.empty())
    throw std::invalid_argument(fmt::format("Animation clip '{}': an event needs a name", name_));
  if (!std::isfinite(event.time) || event.time < 0 || event.time > length_)
    throw std::invalid_argument(fmt::format("Animation clip '{}': event '{}' at {} s lies outside the clip (0 to {} s)",
                                            name_, event.functionName, event.time, length_));
  // Finds the first event later than the new one, so equal times keep their order: adding 0.5 to
  // 0.1, 0.5, 0.9 inserts at index 2.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](double t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(double time, std::string functionName, std::string stringParameter) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  e.stringParameter = std::move(stringParameter);
  return AddEvent(std::move(e));
}

}  // namespace eng
