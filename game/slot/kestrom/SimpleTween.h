#pragma once
// The slot package's own tween engine: a pool of float and vector tweens stepped once per frame
// on scaled frame time by the one SimpleTween component, which is created on first use (object
// "SimpleTween", kept across scene loads) and belongs to the running engine.
//
// The starters hand out a TweenHandle. The pool reuses a finished tween for the next starter and
// drops free tweens while it holds more than 50, so a handle may outlive the tween it was given:
// a stale handle reads as free and its setters do nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/EaseAnim.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kestrom {

enum class STT { FloatTween = 0, Vector3Tween = 1, Vector3TweenMove = 2 };
enum class CancelCondition { SetStartValue = 0, SetEndValue = 1, AsIs = 2 };

class SimpleTween : public eng::Component {
 public:
  static constexpr float PI = 3.14159274f;
  static constexpr float PId2 = PI / 2.f;
  // Above this many tweens the pool drops one free tween per frame.
  static constexpr int POOL_KEEP = 50;

  class SimpleTweenObject {
   public:
    eng::Ref<eng::GameObject> gameObject;
    int ID = 0;
    EaseAnim easeAnim = EaseAnim::EaseLinear;
    bool IsFree = true;
    bool IsCycled = false;
    float startValue = 0, endValue = 0, dValue = 0, currValue = 0;
    eng::Vector3 startPosition{0}, endPosition{0}, dPosition{0}, currPosition{0};
    float tweenTime = 0;
    float currTime = 0;
    float delay = 0;
    std::vector<std::function<void()>> completeCallBack;
    std::function<void(float)> UpdateCallBack;
    std::function<void(eng::Vector3)> UpdateCallBackV3;
    EaseFunction EaseFunc = nullptr;
    float minValue = 0, maxValue = 0;
    STT stt = STT::FloatTween;
    bool timeLeft = false;

   private:
    friend class SimpleTween;
    void Build(eng::GameObject* gO, STT type, float time, int id);
    void Step(float dt);
    // Runs the update callback once with the current value (a move tween also places its object).
    void RunUpdate();
    void RunComplete();
    void Cancel(bool onComplete, CancelCondition condition);
  };

  // A caller's hold on a pooled tween; every setter returns the handle for chaining.
  class TweenHandle {
   public:
    TweenHandle() = default;
    TweenHandle& SetEase(EaseAnim ease);
    TweenHandle& SetDelay(float delay);
    TweenHandle& SetOnUpdate(std::function<void(float)> callback);
    TweenHandle& SetOnUpdate(std::function<void(eng::Vector3)> callback);
    // Adds to the tween's combined completion; an empty action adds nothing.
    TweenHandle& AddCompleteCallBack(std::function<void()> action);
    TweenHandle& SetCycled();
    int ID() const { return id_; }
    bool IsFree() const;
    bool IsCycled() const;
    // The pooled tween while this handle still holds it, else null.
    SimpleTweenObject* Get() const;

   private:
    friend class SimpleTween;
    TweenHandle(const std::shared_ptr<SimpleTweenObject>& obj) : obj_(obj), id_(obj->ID) {}
    std::weak_ptr<SimpleTweenObject> obj_;
    int id_ = 0;
  };

  // The running engine's tween engine, created when absent.
  static SimpleTween& Instance();
  // The running engine's tween engine, or null.
  static SimpleTween* TryInstance();

  static TweenHandle Value(eng::GameObject* gO, float start, float end, float time);
  static TweenHandle Value(eng::GameObject* gO, eng::Vector3 startPosition, eng::Vector3 endPosition, float time);
  // A vector tween that also sets the bound object's world position.
  static TweenHandle Move(eng::GameObject* gO, eng::Vector3 startPosition, eng::Vector3 endPosition, float time);

  static void Cancel(eng::GameObject* gO, bool OnComplete);
  static void Cancel(eng::GameObject* gO, bool OnComplete, CancelCondition condition);
  static void Cancel(eng::GameObject* gO, bool OnComplete, float val);
  static void Cancel(eng::GameObject* gO, bool OnComplete, eng::Vector3 val);
  static void Cancel(int id, bool OnComplete);
  static void Cancel(int id, bool OnComplete, CancelCondition condition);
  static void ForceCancel(eng::GameObject* gO) { Cancel(gO, false); }
  static void ForceCancelAll();

  // The pool, for inspection.
  const std::vector<std::shared_ptr<SimpleTweenObject>>& tweenObjects() const { return pool_; }
  int lastID() const { return lastID_; }

 protected:
  void Update() override;

 private:
  static void CancelBound(eng::GameObject* gO, const std::function<void(SimpleTweenObject&)>& cancelOne);
  TweenHandle Take(eng::GameObject* gO, STT type, float time);

  std::vector<std::shared_ptr<SimpleTweenObject>> pool_;
  int lastID_ = 0;
  int length = 0;
  int freeInd = -1;
};

}  // namespace Kestrom
