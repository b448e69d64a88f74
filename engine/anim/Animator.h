#pragma once
// A state machine of named states, each playing a clip, with parameters (triggers, bools, floats,
// integers) and transitions defined in code. Events of the playing clip fire exactly once each
// time their time is passed, in time order, also when one frame jumps over several of them.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationDriver.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  Mode mode = Mode::If;
  std::string parameter;
  float threshold = 0;

  // A trigger is set, or a bool is true.
  static AnimatorCondition If(std::string parameter) { return {Mode::If, std::move(parameter), 0}; }
  // A bool is false.
  static AnimatorCondition IfNot(std::string parameter) { return {Mode::IfNot, std::move(parameter), 0}; }
  // A float or integer compared with the threshold.
  static AnimatorCondition Greater(std::string p, float v) { return {Mode::Greater, std::move(p), v}; }
  static AnimatorCondition Less(std::string p, float v) { return {Mode::Less, std::move(p), v}; }
  // An integer equal (or not) to the threshold.
  static AnimatorCondition Equals(std::string p, int v) { return {Mode::Equals, std::move(p), static_cast<float>(v)}; }
  static AnimatorCondition NotEqual(std::string p, int v) {
    return {Mode::NotEqual, std::move(p), static_cast<float>(v)};
  }
};

// From a state (or Animator::kAnyState) to a state, when every condition holds and, with an exit
// time, once the source state's normalized time reaches it (1 = the end of its clip). Transitions
// are instant. Taking a transition resets the triggers of its conditions.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<double> exitTime;
  // Only for transitions from any state: whether the transition may restart the state it leads to.
  bool canTransitionToSelf = false;
};

// Components on the animator's object that implement this receive every event of its clips.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public Component, public FrameAnimated {
 public:
  ENG_CLONEABLE(Animator)
  static constexpr const char* kAnyState = "Any State";
  using EventListener = std::function<void(const AnimationEvent&)>;

  Animator() = default;
  // A copy has the same states, transitions, parameters and settings, starts afresh and has
  // no listeners.
  Animator(const Animator& other);

  // ---- Definition. Errors (duplicate or unknown names, wrong parameter types) throw
  // std::invalid_argument naming what was wrong.
  // The first state added becomes the default state.
  Animator& AddState(const std::string& name, AnimationClip clip, double speed = 1);
  Animator& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, double speed = 1);
  Animator& SetDefaultState(const std::string& name);
  const std::string& DefaultState() const;
  bool HasState(const std::string& name) const { return FindState(name) >= 0; }
  Animator& AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0);
  Animator& AddTrigger(const std::string& name) { return AddParameter(name, AnimatorParameterType::Trigger); }
  Animator& AddBool(const std::string& name, bool value = false) {
    return AddParameter(name, AnimatorParameterType::Bool, value ? 1.f : 0.f);
  }
  Animator& AddFloat(const std::string& name, float value = 0) {
    return AddParameter(name, AnimatorParameterType::Float, value);
  }
  Animator& AddInteger(const std::string& name, int value = 0) {
    return AddParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
  }
  bool HasParameter(const std::string& name) const { return FindParameter(name) >= 0; }
  Animator& AddTransition(AnimatorTransition transition);

  // ---- Parameters. An unknown name or a parameter of another type logs a warning and changes nothing.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  // ---- Playback
  // Enters a state at once. Without a time, a state that is already playing goes on where it is;
  // with one, the state (re)starts at that normalized time. Throws std::invalid_argument for an
  // unknown state.
  void Play(const std::string& state);
  void Play(const std::string& state, double normalizedTime);
  // Back to the default state at its start, with every parameter at its default.
  void Rebind();
  // Advances by `seconds` of the chosen clock (times `Speed()`); the frame loop calls it once per frame.
  void Advance(double seconds);

  // The playing state ("" when there is none), and its time: seconds into the clip (growing
  // past the end, loops included) and normalized (seconds / clip length; 1 for a clip of length 0).
  const std::string& GetCurrentStateName() const;
  bool IsInState(const std::string& name) const { return GetCurrentStateName() == name; }
  double GetStateTime() const;
  double GetNormalizedTime() const;
  double GetCurrentStateLength() const;

  double Speed() const { return speed_; }
  // Throws std::invalid_argument for a negative or non-finite speed.
  void SetSpeed(double speed);
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // ---- Events: listeners by event name; every AnimationEventReceiver on the object also gets them.
  // A listener that throws is logged; the others still run.
  int AddEventListener(const std::string& functionName, EventListener listener);
  void RemoveEventListener(int id);

  void AdvanceFrame(double scaledDelta, double unscaledDelta) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    double speed = 1;
  };
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue = 0;
    float value = 0;
  };
  struct Listener {
    int id;
    std::string functionName;
    EventListener fn;
  };

  const std::string& ObjectName() const;
  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
  Parameter* ParameterFor(const std::string& name, AnimatorParameterType type, const char* what);
  const Parameter* ParameterFor(const std::string& name, AnimatorParameterType type, const char* what) const;
  void ValidateCondition(const AnimatorCondition& c) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void EnsureState() const;
  void Enter(int state, double clipTime);
  void Take(size_t transition);
  int FindConditionTransition(const std::vector<bool>& taken) const;
  // Fires the events of the current state's clip in (from, to] ([from, to] when fresh).
  // Returns false when a listener changed the state or ended this animator.
  bool FireEvents(double from, double to, bool includeFrom);
  bool Dispatch(const AnimationEvent& e, unsigned epoch);

  std::vector<State> states_;
  std::vector<Parameter> parameters_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = -1;
  double speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

  // Runtime (the current state is entered lazily from the default state).
  mutable int current_ = -1;
  mutable double stateTime_ = 0;
  mutable bool fresh_ = false;  // events exactly at stateTime_ are still due
  unsigned epoch_ = 0;          // bumped at every state entry
  bool wasEnabled_ = false;

  std::vector<Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace eng
