#pragma once
// A component that plays one tween built for its object (the tween an asset sets up), and lets
// other code pause, resume, replay or reverse it.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {

class TweenAnimation : public Component {
 public:
  ENG_CLONEABLE(TweenAnimation)
  using Factory = std::function<Tween(GameObject&)>;

  TweenAnimation() = default;
  explicit TweenAnimation(Factory factory) : factory_(std::move(factory)) {}
  // A clone builds its own tween.
  TweenAnimation(const TweenAnimation& other)
      : Component(other), autoPlay(other.autoPlay), autoKill(other.autoKill), factory_(other.factory_) {}

  // Plays when the component starts.
  bool autoPlay = true;
  // Killed when it completes; off by default so that it can be replayed and played backwards.
  bool autoKill = false;

  // Replaces the tween's builder (the current tween, if any, is killed).
  void SetFactory(Factory factory);

  // Each builds the tween first when it has none yet.
  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  void Restart();
  void Rewind();
  void Complete();
  void Kill();

  bool IsPlaying() const { return tween_.IsPlaying(); }
  const Tween& GetTween() const { return tween_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool EnsureTween();

  Factory factory_;
  Tween tween_;
};

}  // namespace eng
