#pragma once
// Animates its object from a list of steps set on its asset (moves, scales, rotations, fades,
// waits with a signal), played one after another as one tween sequence whenever the object
// becomes active. Each step waits its delay, runs its tween, then raises its own event. When the
// object becomes inactive the sequence is rewound and dropped, and the colour and scale the
// object had when the component woke up are put back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/UIEvent.h"

#include <functional>
#include <string>
#include <vector>

class TweenScriptComponent : public eng::Component {
 public:
  ENG_CLONEABLE(TweenScriptComponent)

  enum class Type {
    Position = 0,
    LocalPosition = 1,
    Alpha = 2,
    MoveY = 3,
    MoveX = 4,
    DelayCallback = 5,
    LocalMoveY = 6,
    LocalMoveX = 7,
    Scale = 8,
    ScaleY = 9,
    ScaleX = 10,
    Rotation = 11,
    LocalRotation = 12,
  };
  enum class Loop { Once = 0, Restart = 1, Yoyo = 2 };

  // One step.
  struct TweenInfo {
    Type TweenType = Type::Position;
    float Value = 0.f;               // end value of the one-number steps
    eng::Vector3 To{0.f, 0.f, 0.f};  // end value of the vector steps (Euler degrees for rotations)
    float Duration = 0.f;            // seconds; for DelayCallback the wait after the event
    float Delay = 0.f;               // seconds before the tween (or the event)
    eng::Ease EaseType = eng::Ease::Linear;
    bool customGraph = false;  // ease by customCurve instead of EaseType
    eng::EaseCurve customCurve;
    eng::UIEvent<> Callback;  // raised when the step's tween has ended
  };

  TweenScriptComponent() = default;
  // A copy has the same steps and settings and no sequence of its own yet.
  TweenScriptComponent(const TweenScriptComponent& other);

  // Set on the asset.
  std::vector<TweenInfo> Tweens;
  Loop LoopType = Loop::Once;
  bool AutoPlay = true;
  bool IgnoreTimeScale = false;
  bool OnEnablePlay = false;

  // The sequence of the current run (empty handle: none).
  eng::Sequence seq;
  eng::Color originColor = eng::Color::White();
  eng::Vector3 originScale{1.f, 1.f, 1.f};

  void Play();
  void Play(const std::string& id);
  // Plays with `cb` called whenever a run reaches the end of the timeline.
  void PlayWithCallback(std::function<void()> cb);
  void SetId(const std::string& id);
  bool isPlaying() const;
  // Rewinds and drops the sequence; nothing is restored.
  void Pause();
  // With a sequence: as when the object becomes inactive; without one: a new sequence held at its start.
  void Reset();
  void ReverseInit();
  // Drops the current sequence (not rewound) and returns a new one that is not playing.
  eng::Sequence GetSequence();
  // Appends `action` to the sequence not yet started, or else adds it to the last step's event.
  // std::logic_error without a sequence and without steps.
  void AddCallback(std::function<void()> action);
  // The To vector of the last step; std::logic_error without steps.
  eng::Vector3 LastValue() const;
  void InitSequence() {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  eng::Sequence CreateSeq();
  void DropSequence();
  void RestoreLook();
  bool hasOriginColor_ = false;
};
