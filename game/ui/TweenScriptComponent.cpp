/*
 * Builds a tween sequence from the steps in Tweens and runs it on this object. The Play variants
 * go through CreateSeq, which drops the old sequence, appends the steps in order, applies the loop
 * and stores the result in seq. DropSequence rewinds before it kills, while RestoreLook puts back
 * the colour and scale recorded in Awake. OnEnable may start playback and OnDisable undoes it.
 */
#include "game/ui/TweenScriptComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenParams.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <stdexcept>

// Only the settings are copied; the copy records its own look in its own Awake and starts without
// a sequence.
TweenScriptComponent::TweenScriptComponent(const TweenScriptComponent& other)
    : eng::Component(other),
      Tweens(other.Tweens),
      LoopType(other.LoopType),
      AutoPlay(other.AutoPlay),
      IgnoreTimeScale(other.IgnoreTimeScale),
      OnEnablePlay(other.OnEnablePlay) {}

// An Image takes precedence over a Text. With neither, hasOriginColor_ stays false and RestoreLook
// leaves colours alone. Position, rotation and the alpha of a sprite or canvas group are not
// recorded, so only a rewind brings those back.
void TweenScriptComponent::Awake() {
  if (const eng::Image* image = GetComponent<eng::Image>()) {
    originColor = image->GetColor();
    hasOriginColor_ = true;
  } else if (const eng::Text* text = GetComponent<eng::Text>()) {
    originColor = text->GetColor();
    hasOriginColor_ = true;
  }
  originScale = GetTransform().LocalScale();
}

void TweenScriptComponent::OnEnable() {
  if (OnEnablePlay || AutoPlay) Play();
}

void TweenScriptComponent::OnDisable() {
  DropSequence();
  // Comes after the rewind, which also writes to the object, so that the recorded look is what
  // remains.
  RestoreLook();
}

void TweenScriptComponent::OnDestroy() {
  seq.Kill(false);
  seq = eng::Sequence();
}

void TweenScriptComponent::DropSequence() {
  if (!seq.IsValid()) return;
  // Rewinding has to come first, as a killed sequence can no longer be wound back. The empty
  // handle afterwards is what tells the other methods that there is no sequence.
  seq.Rewind(true);
  seq.Kill(false);
  seq = eng::Sequence();
}

void TweenScriptComponent::RestoreLook() {
  if (hasOriginColor_) {
    if (eng::Image* image = GetComponent<eng::Image>())
      image->SetColor(originColor);
    else if (eng::Text* text = GetComponent<eng::Text>())
      text->SetColor(originColor);
  }
  GetTransform().SetLocalScale(originScale);
}

eng::Sequence TweenScriptComponent::CreateSeq() {
  // Undoing the old run first lets the new tweens start from the original values, not from
  // wherever that run had got to.
  DropSequence();
  eng::Sequence sequence = eng::Sequence::Create();
  sequence.SetUpdate(IgnoreTimeScale);
  eng::Transform& t = GetTransform();
  eng::Ref<TweenScriptComponent> self(this);

  for (size_t i = 0; i < Tweens.size(); ++i) {
    const TweenInfo& info = Tweens[i];
    // The step is looked up by index when the callback fires, so listeners added later are
    // included, and a list that has since become shorter is not read past its end.
    auto raise = [self, i] {
      TweenScriptComponent* owner = self.TryGet();
      if (owner && i < owner->Tweens.size()) owner->Tweens[i].Callback.Invoke();
    };
    eng::TweenParams ease;
    if (info.customGraph && info.customCurve)
      ease.SetEase(info.customCurve);
    else
      ease.SetEase(info.EaseType);

    eng::Tween tween;
    switch (info.TweenType) {
      case Type::Position:
        tween = eng::Tweens::Move(t, info.To, info.Duration);
        break;
      case Type::LocalPosition:
        tween = eng::Tweens::LocalMove(t, info.To, info.Duration);
        break;
      case Type::MoveY:
        tween = eng::Tweens::MoveY(t, info.Value, info.Duration);
        break;
      case Type::MoveX:
        tween = eng::Tweens::MoveX(t, info.Value, info.Duration);
        break;
      case Type::LocalMoveY:
        tween = eng::Tweens::LocalMoveY(t, info.Value, info.Duration);
        break;
      case Type::LocalMoveX:
        tween = eng::Tweens::LocalMoveX(t, info.Value, info.Duration);
        break;
      case Type::Scale:
        tween = eng::Tweens::Scale(t, info.To, info.Duration);
        break;
      case Type::ScaleY:
        tween = eng::Tweens::ScaleY(t, info.Value, info.Duration);
        break;
      case Type::ScaleX:
        tween = eng::Tweens::ScaleX(t, info.Value, info.Duration);
        break;
      case Type::Rotation:
        tween = eng::Tweens::Rotate(t, info.To, info.Duration, eng::RotateMode::Fast);
        break;
      case Type::LocalRotation:
        tween = eng::Tweens::LocalRotate(t, info.To, info.Duration, eng::RotateMode::Fast);
        break;
      // Fades the first component found, in the order Image, SpriteRenderer, Text, CanvasGroup.
      // The tween's functions hold Refs, so once the component is gone the getter returns a
      // default and the setter does nothing.
      case Type::Alpha: {
        eng::GameObject& go = GetGameObject();
        if (eng::Image* image = go.GetComponent<eng::Image>()) {
          eng::Ref<eng::Image> g(image);
          tween = eng::Tweens::Fade([g] { return g ? g->GetColor() : eng::Color::White(); },
                                    [g](eng::Color c) {
                                      if (g) g->SetColor(c);
                                    },
                                    info.Value, info.Duration);
        } else if (eng::SpriteRenderer* sprite = go.GetComponent<eng::SpriteRenderer>()) {
          eng::Ref<eng::SpriteRenderer> r(sprite);
          tween = eng::Tweens::Fade([r] { return r ? r->GetColor() : eng::Color::White(); },
                                    [r](eng::Color c) {
                                      if (r) r->SetColor(c);
                                    },
                                    info.Value, info.Duration);
        } else if (eng::Text* text = go.GetComponent<eng::Text>()) {
          eng::Ref<eng::Text> g(text);
          tween = eng::Tweens::Fade([g] { return g ? g->GetColor() : eng::Color::White(); },
                                    [g](eng::Color c) {
                                      if (g) g->SetColor(c);
                                    },
                                    info.Value, info.Duration);
        } else if (eng::CanvasGroup* group = go.GetComponent<eng::CanvasGroup>()) {
          eng::Ref<eng::CanvasGroup> cg(group);
          tween = eng::Tweens::To([cg] { return cg ? cg->Alpha() : 1.f; },
                                  [cg](float a) {
                                    if (cg) cg->SetAlpha(a);
                                  },
                                  info.Value, info.Duration);
        } else {
          continue;  // nothing to fade: the step is left out, its delay too
        }
        break;
      }
      case Type::DelayCallback:
        // With Delay 1 and Duration 2, the callback fires after 1 second and the next step begins
        // after 3.
        sequence.AppendInterval(info.Delay);
        sequence.AppendCallback(raise);
        sequence.AppendInterval(info.Duration);
        continue;
      default:
        continue;
    }
    tween.SetAs(ease).SetUpdate(IgnoreTimeScale);
    // With Delay 0.5 and Duration 1, the tween runs from 0.5 to 1.5 seconds, then the callback
    // fires and the next step's delay begins.
    sequence.AppendInterval(info.Delay);
    sequence.Append(tween);
    sequence.AppendCallback(raise);
  }

  // Without steps no endless loop is set, as there would be nothing to repeat.
  if (!Tweens.empty()) {
    if (LoopType == Loop::Restart) sequence.SetLoops(-1, eng::LoopType::Restart);
    if (LoopType == Loop::Yoyo) sequence.SetLoops(-1, eng::LoopType::Yoyo);
  }
  sequence.SetAutoKill(true);
  seq = sequence;
  return seq;
}

void TweenScriptComponent::Play() {
  CreateSeq();
  seq.Play();
}

void TweenScriptComponent::Play(const std::string& id) {
  CreateSeq();
  seq.SetId(id);
  seq.Play();
}

void TweenScriptComponent::PlayWithCallback(std::function<void()> cb) {
  CreateSeq();
  // Appended behind the last step, before the sequence is started.
  if (cb) seq.AppendCallback(std::move(cb));
  seq.Play();
}

void TweenScriptComponent::SetId(const std::string& id) {
  if (seq.IsValid()) seq.SetId(id);
}

bool TweenScriptComponent::isPlaying() const { return seq.IsValid() && seq.IsPlaying(); }

// Does not hold the current position: the sequence is rewound and killed, so a later Play starts
// from the beginning.
void TweenScriptComponent::Pause() { DropSequence(); }

// Works in two ways: an existing sequence is dropped and the look restored; otherwise a new one is
// built, started and paused at once, ready to be resumed.
void TweenScriptComponent::Reset() {
  if (seq.IsValid()) {
    DropSequence();
    RestoreLook();
    return;
  }
  CreateSeq();
  seq.Play();
  seq.Pause();
}

// Builds a sequence only to rewind and kill it, leaving the object at the starting values without
// playing.
void TweenScriptComponent::ReverseInit() {
  Pause();
  CreateSeq();
  seq.Rewind(true);
  seq.Kill(false);
}

eng::Sequence TweenScriptComponent::GetSequence() {
  // Killed without a rewind, unlike in DropSequence, so the new sequence is built from the
  // object's present state. The caller receives it paused and has to start it.
  seq.Kill(false);
  seq = eng::Sequence();
  CreateSeq();
  seq.Pause();
  return seq;
}

// A sequence that has not started takes the action at its end, and one that has started refuses it
// with a warning. Without a sequence, the action joins the last step's own callback and so fires
// in every sequence built later.
void TweenScriptComponent::AddCallback(std::function<void()> action) {
  if (!action) throw std::invalid_argument("[TweenScriptComponent] AddCallback needs an action.");
  if (seq.IsValid()) {
    if (seq.IsActive() && !seq.Core()->HasStarted()) {
      seq.AppendCallback(std::move(action));
    } else {
      eng::Log::Warning("[TweenScriptComponent] " + GetGameObject().Name() +
                        ": the sequence has already started; the callback is not added.");
    }
    return;
  }
  if (Tweens.empty())
    throw std::logic_error("[TweenScriptComponent] " + GetGameObject().Name() + " has no steps to add a callback to.");
  Tweens.back().Callback.AddListener(std::move(action));
}

eng::Vector3 TweenScriptComponent::LastValue() const {
  if (Tweens.empty()) throw std::logic_error("[TweenScriptComponent] " + GetGameObject().Name() + " has no steps.");
  // This is the last step's To, even if that step's type animates Value instead.
  return Tweens.back().To;
}
