#pragma once
// A sequence of tweens, intervals and callbacks on one timeline, played as one tween.
#include "engine/tween/Tween.h"

namespace eng {

namespace detail {
class SequenceCore;
}

class Sequence final : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}

  // A new empty sequence on the running engine's tween manager.
  static Sequence Create();

  // Building (before the sequence starts; a nested tween is then driven by the sequence only).
  // Adds at the end.
  Sequence& Append(const Tween& tween);
  // Adds at the start time of the last element added (tween, interval or callback).
  Sequence& Join(const Tween& tween);
  // Adds at `atTime` seconds from the sequence's start.
  Sequence& Insert(float atTime, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  detail::SequenceCore& Seq() const;
};

}  // namespace eng
