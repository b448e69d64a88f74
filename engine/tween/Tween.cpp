/*
 * Forwards the calls made on tween and sequence handles to the shared core behind them. Settings
 * go through Checked, which throws on an empty handle, and return the handle for chaining;
 * controls do nothing on an empty handle. Sequence::Create makes and registers a new core, and the
 * calls that build up a sequence reach it through Seq, which also checks its kind.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

#include <stdexcept>

namespace eng {

// Tests only that the handle has a core; a tween that has ended still passes, and its core decides
// what the call does.
template <class Self>
detail::TweenCore& TweenControl<Self>::Checked() const {
  if (!core_) throw std::logic_error("[Tween] The tween handle is empty.");
  return *core_;
}

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  // The spec is passed whole, with an empty curve, as this overload eases by the named ease.
  Checked().SetEase(detail::EaseSpec{ease, overshootOrAmplitude, period, {}});
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetEase(EaseCurve curve) {
  // Checked before the handle, so an empty curve on an empty handle gives std::invalid_argument,
  // not std::logic_error.
  if (!curve) throw std::invalid_argument("[Tween] SetEase needs a curve, not an empty function.");
  Checked().SetEase(detail::EaseSpec{Ease::Linear, easing::kDefaultOvershoot, 0, std::move(curve)});
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetAs(const TweenParams& params) {
  // Fetched before looking at the params, so an empty handle throws even if they hold no ease.
  // Without one, the tween keeps the ease it has.
  auto& core = Checked();
  if (params.HasEase()) core.SetEase(params.EaseSettings());
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
  Checked().SetDelay(seconds);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
  Checked().SetLoops(loops, type);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetUpdate(bool unscaled) {
  auto& core = Checked();
  // Passes the current update type back in, so that only the time scale setting changes.
  core.SetUpdate(core.GetUpdateType(), unscaled);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetUpdate(UpdateType type, bool unscaled) {
  Checked().SetUpdate(type, unscaled);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetRelative(bool relative) {
  Checked().SetRelative(relative);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
  Checked().SetAutoKill(autoKill);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(const void* target) {
  // The null object makes this a mere identity: KillAll can find the tween by it, but it does not
  // bound the tween's life.
  Checked().SetTarget(target, nullptr);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(const Object& target) {
  // dynamic_cast to void gives the address of the complete object, so the identity is the same
  // whichever base class the reference was made through.
  Checked().SetTarget(dynamic_cast<const void*>(&target), &target);
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetId(std::string id) {
  Checked().SetId(std::move(id));
  return This();
}

template <class Self>
Self& TweenControl<Self>::SetLink(GameObject& object, LinkBehaviour behaviour) {
  Checked().SetLink(object, behaviour);
  return This();
}

template <class Self>
Self& TweenControl<Self>::OnStart(std::function<void()> fn) {
  Checked().SetOnStart(std::move(fn));
  return This();
}
template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> fn) {
  Checked().SetOnUpdate(std::move(fn));
  return This();
}
template <class Self>
Self& TweenControl<Self>::OnStepComplete(std::function<void()> fn) {
  Checked().SetOnStepComplete(std::move(fn));
  return This();
}
template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
  Checked().SetOnComplete(std::move(fn));
  return This();
}
template <class Self>
Self& TweenControl<Self>::OnKill(std::function<void()> fn) {
  Checked().SetOnKill(std::move(fn));
  return This();
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) const {
  if (auto c = core_) c->Kill(complete);  // the copy keeps it alive through its callbacks
}
template <class Self>
void TweenControl<Self>::Complete(bool withCallbacks) const {
  // A callback may reassign this very handle, which would drop core_ in the middle of the call; c
  // owns the core until it returns.
  if (auto c = core_) c->Complete(withCallbacks);
}
template <class Self>
void TweenControl<Self>::Pause() const {
  if (core_) core_->Pause();
}
template <class Self>
void TweenControl<Self>::Play() const {
  if (core_) core_->Play();
}
template <class Self>
void TweenControl<Self>::PlayForward() const {
  if (core_) core_->PlayForward();
}
template <class Self>
void TweenControl<Self>::PlayBackwards() const {
  if (core_) core_->PlayBackwards();
}
template <class Self>
void TweenControl<Self>::Restart(bool includeDelay) const {
  if (auto c = core_) c->Restart(includeDelay);
}
template <class Self>
void TweenControl<Self>::Rewind(bool includeDelay) const {
  if (auto c = core_) c->Rewind(includeDelay);
}
template <class Self>
void TweenControl<Self>::Goto(float time, bool andPlay) const {
  if (auto c = core_) c->Goto(time, andPlay);
}

// The member templates are defined in this file only, and the header declares these two
// instantiations extern. Another Self would need its own line here, or its calls would not link.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// ---- Tween --------------------------------------------------------------------

Tween::Tween(const Sequence& sequence) : TweenControl(sequence.Core()) {}

// Settings return Tween& for a Tween, so this can come after them in a chain.
Tween& Tween::From(bool relative) {
  Checked().From(relative);
  return *this;
}

// ---- Sequence -----------------------------------------------------------------

Sequence Sequence::Create() {
  auto& manager = TweenManager::Get();
  auto core = std::make_shared<detail::SequenceCore>(&manager);
  manager.Register(core);
  return Sequence(core);
}

// The check has to come before the cast: a static_cast to SequenceCore on any other core would be
// undefined behaviour.
detail::SequenceCore& Sequence::Seq() const {
  auto& core = Checked();
  if (!core.IsSequence()) throw std::logic_error("[Sequence] The handle does not refer to a sequence.");
  return static_cast<detail::SequenceCore&>(core);
}

// A sequence can be nested as well, as it converts to a Tween that shares its core.
Sequence& Sequence::Append(const Tween& tween) {
  Seq().Append(tween.Core());
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  Seq().Join(tween.Core());
  return *this;
}
// `atTime` is handed on as given, here and in InsertCallback; this level neither clamps nor checks
// it.
Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  Seq().Insert(atTime, tween.Core());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  Seq().AppendInterval(seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  Seq().PrependInterval(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  Seq().AppendCallback(std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  Seq().InsertCallback(atTime, std::move(fn));
  return *this;
}

}  // namespace eng
