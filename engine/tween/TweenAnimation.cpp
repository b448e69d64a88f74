/*
 * Builds a tween lazily from a factory and forwards playback calls to it. Start and the playback
 * methods other than Pause and Kill go through EnsureTween, which keeps an active tween or builds,
 * links and pauses a new one.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"

namespace eng {

void TweenAnimation::SetFactory(Factory factory) {
  tween_.Kill();
  tween_ = Tween();
  factory_ = std::move(factory);
}

bool TweenAnimation::EnsureTween() {
  if (tween_.IsActive()) return true;
  if (!factory_) return false;
  tween_ = factory_(GetGameObject());
  if (!tween_.IsValid()) return false;
  tween_.SetAutoKill(autoKill).SetLink(GetGameObject());
  // A new tween is playing by default; pausing it leaves the caller to decide how it moves.
  tween_.Pause();
  return true;
}

void TweenAnimation::Start() {
  if (autoPlay && EnsureTween()) tween_.Play();
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Play() {
  if (EnsureTween()) tween_.Play();
}
void TweenAnimation::Pause() { tween_.Pause(); }
void TweenAnimation::PlayForward() {
  if (EnsureTween()) tween_.PlayForward();
}
void TweenAnimation::PlayBackwards() {
  if (EnsureTween()) tween_.PlayBackwards();
}
void TweenAnimation::Restart() {
  if (EnsureTween()) tween_.Restart();
}
void TweenAnimation::Rewind() {
  if (EnsureTween()) tween_.Rewind();
}
void TweenAnimation::Complete() {
  if (EnsureTween()) tween_.Complete();
}
void TweenAnimation::Kill() { tween_.Kill(); }

}  // namespace eng
