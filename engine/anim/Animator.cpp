/*
 * A state machine over animation clips: each frame moves the current state's time on, fires the
 * events it passes and follows transitions whose conditions or exit times are met. States and
 * parameters must be added before the transitions that name them, which lets playback look them up
 * without checking. AdvanceFrame picks the clock and calls Advance, which takes condition
 * transitions first and then runs time up to the next exit, while FireEvents and Dispatch call
 * user code. Entering a state through Enter raises epoch_, which tells interrupted code that its
 * state has been left.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng {

namespace {
// Exit-time transitions may chain within one frame (a big frame jump passes several short
// states); past this many the rest of the frame's time is dropped.
constexpr int kMaxTransitionsPerAdvance = 64;

const char* TypeText(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "integer";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Returned by reference when there is no state, so it has to outlive the call.
const std::string kNoState;
}  // namespace

// Copies the definition only: the current state, its time, the listeners and the enabled flag are
// left out. The clips are immutable and shared between the copies.
Animator::Animator(const Animator& other)
    : Component(other),
      FrameAnimated(other),
      states_(other.states_),
      parameters_(other.parameters_),
      transitions_(other.transitions_),
      defaultState_(other.defaultState_),
      speed_(other.speed_),
      updateMode_(other.updateMode_) {
  // A trigger or value set on the original at run time does not carry over to the copy.
  for (auto& p : parameters_) p.value = p.defaultValue;
}

// ---- Definition ---------------------------------------------------------------

const std::string& Animator::ObjectName() const { return GetGameObject().Name(); }

Animator& Animator::AddState(const std::string& name, AnimationClip clip, double speed) {
  return AddState(name, std::make_shared<const AnimationClip>(std::move(clip)), speed);
}

Animator& Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, double speed) {
  // kAnyState is reserved because a transition uses it in `from` to mean every state.
  if (name.empty() || name == kAnyState)
    throw std::invalid_argument(fmt::format("Animator on '{}': '{}' is not a valid state name", ObjectName(), name));
  if (HasState(name))
    throw std::invalid_argument(fmt::format("Animator on '{}': state '{}' is defined twice", ObjectName(), name));
  if (!clip) throw std::invalid_argument(fmt::format("Animator on '{}': state '{}' has no clip", ObjectName(), name));
  // Speed 0 is allowed: the state then holds its time, and only a condition or an exit point
  // already reached can leave it.
  if (!std::isfinite(speed) || speed < 0)
    throw std::invalid_argument(
        fmt::format("Animator on '{}': state '{}' has speed {}; it must be >= 0", ObjectName(), name, speed));
  states_.push_back({name, std::move(clip), speed});
  // The first state added is the default until SetDefaultState names another.
  if (defaultState_ < 0) defaultState_ = static_cast<int>(states_.size()) - 1;
  return *this;
}

Animator& Animator::SetDefaultState(const std::string& name) {
  const int s = FindState(name);
  if (s < 0)
    throw std::invalid_argument(fmt::format("Animator on '{}': no state '{}' to make the default", ObjectName(), name));
  defaultState_ = s;
  return *this;
}

const std::string& Animator::DefaultState() const {
  return defaultState_ >= 0 ? states_[defaultState_].name : kNoState;
}

Animator& Animator::AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue) {
  if (name.empty())
    throw std::invalid_argument(fmt::format("Animator on '{}': a parameter needs a name", ObjectName()));
  if (HasParameter(name))
    throw std::invalid_argument(fmt::format("Animator on '{}': parameter '{}' is defined twice", ObjectName(), name));
  // A trigger starts unset whatever default was passed, and a bool is normalised to 0 or 1, so
  // 0.25 becomes 1.
  if (type == AnimatorParameterType::Trigger) defaultValue = 0;
  if (type == AnimatorParameterType::Bool) defaultValue = defaultValue != 0 ? 1.f : 0.f;
  parameters_.push_back({name, type, defaultValue, defaultValue});
  return *this;
}

// Checks a condition when its transition is added, so that ConditionsHold can use the parameter's
// index and compare its value without further tests. IfNot is refused for triggers, and equality
// is limited to integers because the comparison is exact.
void Animator::ValidateCondition(const AnimatorCondition& c) const {
  const int p = FindParameter(c.parameter);
  if (p < 0)
    throw std::invalid_argument(
        fmt::format("Animator on '{}': a transition's condition uses parameter '{}', which is not defined",
                    ObjectName(), c.parameter));
  const auto type = parameters_[p].type;
  using M = AnimatorCondition::Mode;
  bool ok = false;
  switch (c.mode) {
    case M::If:
      ok = type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
      break;
    case M::IfNot:
      ok = type == AnimatorParameterType::Bool;
      break;
    case M::Greater:
    case M::Less:
      ok = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
      break;
    case M::Equals:
    case M::NotEqual:
      ok = type == AnimatorParameterType::Int;
      break;
  }
  if (!ok)
    throw std::invalid_argument(
        fmt::format("Animator on '{}': parameter '{}' is a {}, which this kind of condition cannot test", ObjectName(),
                    c.parameter, TypeText(type)));
}

Animator& Animator::AddTransition(AnimatorTransition t) {
  const bool fromAny = t.from == kAnyState;
  if (!fromAny && !HasState(t.from))
    throw std::invalid_argument(
        fmt::format("Animator on '{}': a transition leaves unknown state '{}'", ObjectName(), t.from));
  if (!HasState(t.to))
    throw std::invalid_argument(
        fmt::format("Animator on '{}': a transition leads to unknown state '{}'", ObjectName(), t.to));
  // An empty condition list counts as met, so without an exit time such a transition would be
  // taken as soon as its state was entered.
  if (t.conditions.empty() && !t.exitTime)
    throw std::invalid_argument(fmt::format(
        "Animator on '{}': the transition '{}' -> '{}' needs a condition or an exit time", ObjectName(), t.from, t.to));
  // Advance matches exit times against the current state's name, so one leaving kAnyState would
  // never be found.
  if (t.exitTime && fromAny)
    throw std::invalid_argument(fmt::format(
        "Animator on '{}': a transition from any state to '{}' cannot have an exit time", ObjectName(), t.to));
  if (t.exitTime && (!std::isfinite(*t.exitTime) || *t.exitTime < 0))
    throw std::invalid_argument(
        fmt::format("Animator on '{}': the transition '{}' -> '{}' has exit time {}; it must be >= 0", ObjectName(),
                    t.from, t.to, *t.exitTime));
  for (const auto& c : t.conditions) ValidateCondition(c);
  transitions_.push_back(std::move(t));
  return *this;
}

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---- Parameters -----------------------------------------------------------------

const Animator::Parameter* Animator::ParameterFor(const std::string& name, AnimatorParameterType type,
                                                  const char* what) const {
  // Unlike mistakes in the definition, a wrong name or type here only logs a warning and gives
  // null: setters then do nothing, and getters return false or 0.
  const int p = FindParameter(name);
  if (p < 0) {
    Log::Warning("[Animator] '{}': {}: parameter '{}' does not exist", ObjectName(), what, name);
    return nullptr;
  }
  if (parameters_[p].type != type) {
    Log::Warning("[Animator] '{}': {}: parameter '{}' is a {}, not a {}", ObjectName(), what, name,
                 TypeText(parameters_[p].type), TypeText(type));
    return nullptr;
  }
  return &parameters_[p];
}

Animator::Parameter* Animator::ParameterFor(const std::string& name, AnimatorParameterType type, const char* what) {
  // The cast is sound because this overload runs on a non-const animator.
  return const_cast<Parameter*>(static_cast<const Animator*>(this)->ParameterFor(name, type, what));
}

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or Rebind
// clears it.
void Animator::SetTrigger(const std::string& name) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0;
}
bool Animator::GetTrigger(const std::string& name) const {
  const auto* p = ParameterFor(name, AnimatorParameterType::Trigger, "GetTrigger");
  return p && p->value != 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
  const auto* p = ParameterFor(name, AnimatorParameterType::Bool, "GetBool");
  return p && p->value != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
  const auto* p = ParameterFor(name, AnimatorParameterType::Float, "GetFloat");
  return p ? p->value : 0.f;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (auto* p = ParameterFor(name, AnimatorParameterType::Int, "SetInteger")) p->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const auto* p = ParameterFor(name, AnimatorParameterType::Int, "GetInteger");
  return p ? static_cast<int>(p->value) : 0;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using M = AnimatorCondition::Mode;
  // All conditions must hold; an empty list holds, which is what a plain exit-time transition
  // relies on.
  for (const auto& c : t.conditions) {
    const float v = parameters_[FindParameter(c.parameter)].value;
    bool ok = false;
    switch (c.mode) {
      case M::If:
        ok = v != 0;
        break;
      case M::IfNot:
        ok = v == 0;
        break;
      case M::Greater:
        ok = v > c.threshold;
        break;
      case M::Less:
        ok = v < c.threshold;
        break;
      case M::Equals:
        ok = v == c.threshold;
        break;
      case M::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// ---- Playback -------------------------------------------------------------------

void Animator::EnsureState() const {
  // Enters the default state on first use, even from the const getters. epoch_ stays as it is,
  // since no earlier state is being left.
  if (current_ < 0 && defaultState_ >= 0) {
    current_ = defaultState_;
    stateTime_ = 0;
    fresh_ = true;
  }
}

// fresh_ makes the next FireEvents include an event exactly at the starting time. epoch_ rises
// even when the same state is entered again, so a dispatch in progress notices a restart too.
void Animator::Enter(int state, double clipTime) {
  current_ = state;
  stateTime_ = clipTime;
  fresh_ = true;
  ++epoch_;
}

void Animator::Play(const std::string& state) {
  const int s = FindState(state);
  if (s < 0) throw std::invalid_argument(fmt::format("Animator on '{}' has no state '{}'", ObjectName(), state));
  EnsureState();
  // Playing the state that is already current leaves its time alone; the overload with a time
  // restarts it.
  if (s != current_) Enter(s, 0);
}

void Animator::Play(const std::string& state, double normalizedTime) {
  const int s = FindState(state);
  if (s < 0) throw std::invalid_argument(fmt::format("Animator on '{}' has no state '{}'", ObjectName(), state));
  if (!std::isfinite(normalizedTime) || normalizedTime < 0)
    throw std::invalid_argument(
        fmt::format("Animator on '{}': cannot play '{}' at normalized time {}", ObjectName(), state, normalizedTime));
  // A fraction of the clip becomes seconds: 0.5 of a 4 s clip starts at 2 s. Values above 1 are
  // accepted and start past the first pass.
  Enter(s, normalizedTime * states_[s].clip->Length());
}

void Animator::Rebind() {
  for (auto& p : parameters_) p.value = p.defaultValue;
  if (defaultState_ >= 0)
    Enter(defaultState_, 0);
  else
    current_ = -1;
}

void Animator::SetSpeed(double speed) {
  if (!std::isfinite(speed) || speed < 0)
    throw std::invalid_argument(fmt::format("Animator on '{}': speed {} must be >= 0", ObjectName(), speed));
  speed_ = speed;
}

const std::string& Animator::GetCurrentStateName() const {
  EnsureState();
  return current_ >= 0 ? states_[current_].name : kNoState;
}

double Animator::GetStateTime() const {
  EnsureState();
  return current_ >= 0 ? stateTime_ : 0;
}

double Animator::GetNormalizedTime() const {
  EnsureState();
  if (current_ < 0) return 0;
  const double length = states_[current_].clip->Length();
  // Neither wrapped nor clamped: 5 s into a 2 s loop gives 2.5, with the whole part counting
  // finished loops. A clip of length 0 counts as finished.
  return length > 0 ? stateTime_ / length : 1.0;
}

double Animator::GetCurrentStateLength() const {
  EnsureState();
  return current_ >= 0 ? states_[current_].clip->Length() : 0;
}

// Uses up every trigger the transition tests, so one SetTrigger cannot drive a second transition;
// bools and numbers keep their values.
void Animator::Take(size_t index) {
  const AnimatorTransition& t = transitions_[index];
  for (const auto& c : t.conditions) {
    auto& p = parameters_[FindParameter(c.parameter)];
    if (p.type == AnimatorParameterType::Trigger) p.value = 0;
  }
  Enter(FindState(t.to), 0);
}

// The first pass looks at transitions from any state, the second at those leaving the current
// state, so the former win; within a pass the order of definition decides. Returns -1 when none
// applies.
int Animator::FindConditionTransition(const std::vector<bool>& taken) const {
  const std::string& current = states_[current_].name;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < transitions_.size(); ++i) {
      const auto& t = transitions_[i];
      if (taken[i] || t.exitTime) continue;
      const bool fromAny = t.from == kAnyState;
      if (pass == 0 ? !fromAny : t.from != current) continue;
      // Without this, a condition that stays true would restart the state it leads to on each
      // frame.
      if (fromAny && t.to == current && !t.canTransitionToSelf) continue;
      if (ConditionsHold(t)) return static_cast<int>(i);
    }
  }
  return -1;
}

void Animator::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument(fmt::format("Animator on '{}': cannot advance by {} s", ObjectName(), seconds));
  EnsureState();
  if (current_ < 0) return;
  // `remaining` is time after the animator's speed but before the state's own speed, so it can be
  // carried over into a state with another speed.
  double remaining = seconds * speed_;
  // Stops two states whose transitions to each other both hold from swapping for ever within one
  // call.
  std::vector<bool> taken(transitions_.size(), false);
  for (int transitionsTaken = 0;; ++transitionsTaken) {
    if (transitionsTaken > kMaxTransitionsPerAdvance) {
      Log::Warning("[Animator] '{}': more than {} transitions in one frame; the rest of the frame is dropped",
                   ObjectName(), kMaxTransitionsPerAdvance);
      return;
    }
    if (const int c = FindConditionTransition(taken); c >= 0) {
      taken[c] = true;  // a condition transition takes no time: once per frame each
      Take(c);
      continue;
    }

    const State& s = states_[current_];
    const double length = s.clip->Length();
    const double rate = s.speed;
    // In clip time: 0.5 s left at state speed 2 moves the state on by 1 s.
    const double target = stateTime_ + remaining * rate;

    // The earliest exit-time point ahead whose conditions hold.
    int exitIndex = -1;
    double exitAt = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < transitions_.size(); ++i) {
      const auto& t = transitions_[i];
      if (!t.exitTime || t.from != s.name || !ConditionsHold(t)) continue;
      const double e = *t.exitTime;
      double at;
      // A clip without length is at its end from the start, so its exit is due at once.
      if (length == 0) {
        at = stateTime_;
      } else if (s.clip->IsLooping() && e < 1) {
        // Checked in every loop at the same fraction of the clip.
        const double base = e * length;
        // The next point at this fraction of a loop: exit time 0.75 of a 2 s clip has base 1.5,
        // and from 4.2 s the two loops given by ceil(1.35) lead to 5.5 s.
        at = stateTime_ <= base ? base : base + std::ceil((stateTime_ - base) / length) * length;
        // Rounding may land a hair before the current time, and the state must not run backwards.
        at = std::max(at, stateTime_);
      } else {
        // A single point for clips that do not loop and for exit times of 1 or more; once it has
        // passed, the exit is due immediately.
        at = std::max(stateTime_, e * length);
      }
      // The strict comparison lets the transition defined first win a tie.
      if (at < exitAt) {
        exitAt = at;
        exitIndex = static_cast<int>(i);
      }
    }

    const bool exiting = exitIndex >= 0 && exitAt <= target;
    const double stopAt = exiting ? exitAt : target;
    const double from = stateTime_;
    const bool includeFrom = fresh_;
    // Both fields are set before any event fires: a listener that calls Play sets them anew, and
    // writing them afterwards would undo that.
    fresh_ = false;
    stateTime_ = stopAt;
    // False means a listener changed the state or ended the animator's run, so the rest of this
    // frame's time is dropped.
    if (!FireEvents(from, stopAt, includeFrom)) return;
    if (!exiting) return;
    // Turns the unused clip time back into time before the state's speed: target 3, stop 2 and
    // rate 2 leave 0.5 s for the next state.
    remaining = rate > 0 ? (target - stopAt) / rate : 0;
    // A listener may have changed the parameters: look again rather than take a stale exit.
    if (!ConditionsHold(transitions_[exitIndex])) continue;
    Take(exitIndex);
  }
}

// Fires the events after `from` up to and including `to`, and those at `from` too when the state
// is fresh. An event at 0.5 s therefore fires in the frame that ends at 0.5 s and not again in the
// next. Returns false as soon as a dispatch reports that playback must stop.
bool Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClip& clip = *states_[current_].clip;
  const auto& events = clip.Events();
  if (events.empty()) return true;
  const unsigned epoch = epoch_;
  auto due = [&](double at) { return (includeFrom ? at >= from : at > from) && at <= to; };
  const double length = clip.Length();
  if (!clip.IsLooping()) {
    for (const auto& e : events)
      if (due(e.time) && !Dispatch(e, epoch)) return false;
    return true;
  }
  // One pass per loop of the clip, starting a loop early so that an event at the very end of
  // the previous loop is never lost to rounding; the time tests decide what is due.
  const double first = std::max(0.0, std::floor(from / length) - 1);
  // For a 2 s clip going from 3.9 to 4.1 s, loops 0 to 3 are scanned: an event at 2 s fires in
  // loop 1 and one at 0 s in loop 2, both at 4 s.
  const double last = std::floor(to / length) + 1;
  for (double k = first; k <= last; ++k) {
    for (const auto& e : events) {
      const double at = k * length + e.time;
      // Events are sorted by time, so the later ones in this loop lie beyond `to` as well.
      if (at > to) break;
      if (due(at) && !Dispatch(e, epoch)) return false;
    }
  }
  return true;
}

// Calls the matching listeners first, then the receiver components on the same object. After each
// call, even one that threw, it checks that the animator is still alive, enabled and in the same
// state entry.
bool Animator::Dispatch(const AnimationEvent& e, unsigned epoch) {
  auto stillHere = [&] { return IsAlive() && epoch_ == epoch && IsActiveAndEnabled(); };
  // Copies are called, so a listener may add or remove listeners meanwhile; one removed during the
  // dispatch still gets this event.
  std::vector<EventListener> fns;
  for (const auto& l : listeners_)
    if (l.functionName == e.functionName) fns.push_back(l.fn);
  // Held as Refs so that a receiver destroyed by an earlier call is skipped.
  std::vector<Ref<Component>> receivers;
  for (auto* r : GetGameObject().GetComponents<AnimationEventReceiver>())
    if (auto* c = dynamic_cast<Component*>(r)) receivers.emplace_back(c);
  if (fns.empty() && receivers.empty()) {
    Log::Warning("[Animator] '{}': animation event '{}' of clip '{}' has no receiver", ObjectName(), e.functionName,
                 states_[current_].clip->Name());
    // An event without a receiver does not stop playback.
    return true;
  }
  for (auto& fn : fns) {
    try {
      fn(e);
    } catch (const std::exception& ex) {
      Log::Error("[Animator] '{}': listener of animation event '{}' failed: {}", ObjectName(), e.functionName,
                 ex.what());
    }
    if (!stillHere()) return false;
  }
  for (auto& ref : receivers) {
    Component* c = ref.TryGet();
    if (!c) continue;
    try {
      dynamic_cast<AnimationEventReceiver&>(*c).OnAnimationEvent(e);
    } catch (const std::exception& ex) {
      Log::Error("[{}] animation event '{}' failed: {}", c->TypeName(), e.functionName, ex.what());
    }
    if (!stillHere()) return false;
  }
  return true;
}

// ---- Events and frame loop --------------------------------------------------------

int Animator::AddEventListener(const std::string& functionName, EventListener listener) {
  if (!listener)
    throw std::invalid_argument(fmt::format("Animator on '{}': empty listener for '{}'", ObjectName(), functionName));
  // Ids only count up, so removing with an old id cannot hit a newer listener.
  const int id = nextListener_++;
  listeners_.push_back({id, functionName, std::move(listener)});
  return id;
}

void Animator::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Animator::AdvanceFrame(double scaledDelta, double unscaledDelta) {
  Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
}

void Animator::OnEnable() {
  // Re-enabled animators start over from their default state, as a freshly made one does.
  if (wasEnabled_) Rebind();
  // The first enabling skips Rebind, so a state chosen or parameters set before it are kept.
  wasEnabled_ = true;
  Engine::Get().Service<AnimationDriver>().Add(*this);
}

void Animator::OnDisable() {
  // There may be no driver to leave, in which case nothing needs to be done.
  if (auto* driver = Engine::Get().TryService<AnimationDriver>()) driver->Remove(*this);
}

}  // namespace eng
