#pragma once
// What the scene stack needs of a raid intro overlay: its video gate. A switch behind an overlay
// activates the new scene only once IsVideoPlaying() is false (or its wait cap has passed).
class ITransitionOverlay {
 public:
  virtual ~ITransitionOverlay() = default;
  virtual bool IsVideoPlaying() const = 0;
};
