#pragma once
// A timeline of fixed length with named events at set times. Clips carry no curves: what they
// animate is drawn by the renderer; the engine keeps their timing so that events fire on time.
#include <string>
#include <vector>

namespace eng {

// One named event on a clip: fired when the playing state passes `time` (seconds from the start).
struct AnimationEvent {
  double time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class AnimationClip {
 public:
  // Throws std::invalid_argument for a negative or non-finite length, or a looping clip of length 0.
  AnimationClip(std::string name, double lengthSeconds, bool loop = false);

  const std::string& Name() const { return name_; }
  double Length() const { return length_; }
  bool IsLooping() const { return loop_; }

  // Adds an event; events stay sorted by time (ties keep the order they were added).
  // Throws std::invalid_argument for an empty name or a time outside [0, Length()].
  AnimationClip& AddEvent(AnimationEvent event);
  AnimationClip& AddEvent(double time, std::string functionName, std::string stringParameter = {});
  const std::vector<AnimationEvent>& Events() const { return events_; }

 private:
  std::string name_;
  double length_;
  bool loop_;
  std::vector<AnimationEvent> events_;
};

}  // namespace eng
