/*
 * Runs timed float and vector changes from one pool. A starter takes a free pooled tween or adds
 * one, fills in its ends and returns a handle; Update then steps the pool each frame, which
 * computes the value, runs the update callback and, at the end, the completion list. Callbacks may
 * cancel tweens or start new ones while the pool is being stepped, so the code compares a tween's
 * ID before and after each callback to learn whether the object was rebuilt for someone else.
 * Cancelling also goes through the tween's update callback once.
 */
#include "game/slot/kestrom/SimpleTween.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Kestrom {
namespace {

// The running engine's tween engine: one per engine, so a new engine starts with none.
struct SimpleTweenSlot {
  explicit SimpleTweenSlot(eng::Engine&) {}
  eng::Ref<SimpleTween> instance;
};

// Runs one callback of tween `id`; an error is logged and does not stop the other tweens.
template <class F>
void Guarded(int id, F&& f) {
  try {
    f();
  } catch (...) {
    eng::LogFailure(fmt::format("[SimpleTween] tween {0}: callback failed: ", id));
  }
}

}  // namespace

// ---- SimpleTweenObject -------------------------------------------------------

void SimpleTween::SimpleTweenObject::Build(eng::GameObject* gO, STT type, float time, int id) {
  // Resets what an earlier user of this pooled object left behind. The start, end and current
  // values are not touched here: the starters must set them right after.
  gameObject = gO;
  ID = id;
  easeAnim = EaseAnim::EaseLinear;
  EaseFunc = GetEaseFunction(EaseAnim::EaseLinear);
  stt = type;
  tweenTime = time;
  IsFree = false;
  IsCycled = false;
  currTime = 0;
  delay = 0;
  timeLeft = false;
  completeCallBack.clear();
  UpdateCallBack = nullptr;
  UpdateCallBackV3 = nullptr;
}

void SimpleTween::SimpleTweenObject::RunUpdate() {
  const int id = ID;
  if (stt == STT::FloatTween) {
    if (!UpdateCallBack) return;
    // Called from a local: the callback may rebuild this tween while it runs.
    auto fn = std::move(UpdateCallBack);
    Guarded(id, [&] { fn(currValue); });
    // Put back only if the tween is still the same one and the callback did not install another.
    // While it runs the slot is empty, so a cancel from inside the callback does not call it
    // again.
    if (ID == id && !UpdateCallBack) UpdateCallBack = std::move(fn);
    return;
  }
  // The object is moved before the vector callback runs, so the callback sees it in its new place.
  if (stt == STT::Vector3TweenMove)
    if (eng::GameObject* go = gameObject.TryGet()) go->GetTransform().SetPosition(currPosition);
  if (!UpdateCallBackV3) return;
  auto fn = std::move(UpdateCallBackV3);
  Guarded(id, [&] { fn(currPosition); });
  if (ID == id && !UpdateCallBackV3) UpdateCallBackV3 = std::move(fn);
}

void SimpleTween::SimpleTweenObject::RunComplete() {
  if (completeCallBack.empty()) return;
  const int id = ID;
  // Run from a local list: a callback may add to it, cancel this tween or rebuild it.
  auto actions = std::move(completeCallBack);
  completeCallBack.clear();
  for (auto& action : actions) Guarded(id, [&] { action(); });
  if (ID != id) return;  // rebuilt by a callback: the list now belongs to the new tween
  // Actions added during the run are placed after the old ones and wait. The joined list is kept
  // because a cycled tween runs it again at the end of its next pass.
  for (auto& added : completeCallBack) actions.push_back(std::move(added));
  completeCallBack = std::move(actions);
}

void SimpleTween::SimpleTweenObject::Step(float dt) {
  if (IsFree) return;
  // The frame that uses up the delay does not move the tween, and its surplus is dropped. With a
  // delay of 0.25 and frames of 0.1 the delay goes 0.15, 0.05, -0.05, and the fourth frame is the
  // first to move.
  if (delay > 0) {
    delay -= dt;
    return;
  }
  currTime += dt;
  // True once the time has run out, in spite of the name. The end value is then taken as it is,
  // which avoids rounding in the ease function and means that a duration of 0 never reaches it as
  // a divisor.
  timeLeft = currTime >= tweenTime;
  if (stt == STT::FloatTween) {
    currValue = timeLeft ? endValue : startValue + EaseFunc(currTime, dValue, tweenTime);
  } else if (timeLeft) {
    currPosition = endPosition;
  } else {
    currPosition = eng::Vector3(startPosition.x + EaseFunc(currTime, dPosition.x, tweenTime),
                                startPosition.y + EaseFunc(currTime, dPosition.y, tweenTime),
                                startPosition.z + EaseFunc(currTime, dPosition.z, tweenTime));
  }
  const int id = ID;
  RunUpdate();
  // The update callback may have cancelled this tween, and a starter may even have reused the
  // object. A different ID means the fields now belong to another tween and must not be touched.
  if (!timeLeft || ID != id || IsFree) return;
  RunComplete();
  if (ID != id || IsFree) return;  // rebuilt or cancelled by its own completion
  if (IsCycled) {
    currTime = 0;
    // The differences are worked out again from the ends, so a change made to the ends during a
    // pass counts from the next pass on.
    dValue = endValue - startValue;
    currValue = startValue;
    dPosition = endPosition - startPosition;
    currPosition = startPosition;
    timeLeft = false;
  } else {
    IsFree = true;
  }
}

void SimpleTween::SimpleTweenObject::Cancel(bool onComplete, CancelCondition condition) {
  if (IsFree) return;
  // Marked free before any callback runs, so a nested cancel returns at once. It also lets a
  // starter called from the callback reuse this very object, which is why the ID is compared
  // before the completion list runs.
  IsFree = true;
  IsCycled = false;
  if (condition == CancelCondition::SetStartValue) {
    currValue = startValue;
    currPosition = startPosition;
  } else if (condition == CancelCondition::SetEndValue) {
    currValue = endValue;
    currPosition = endPosition;
  }
  const int id = ID;
  RunUpdate();
  if (onComplete && ID == id) RunComplete();
}

// ---- TweenHandle ---------------------------------------------------------------

SimpleTween::SimpleTweenObject* SimpleTween::TweenHandle::Get() const {
  auto obj = obj_.lock();
  // The lock ends with this function, so the returned pointer is kept valid by the pool and not by
  // the handle. Use it at once and do not store it across frames.
  return obj && obj->ID == id_ ? obj.get() : nullptr;
}

bool SimpleTween::TweenHandle::IsFree() const {
  const SimpleTweenObject* t = Get();
  return !t || t->IsFree;
}

bool SimpleTween::TweenHandle::IsCycled() const {
  const SimpleTweenObject* t = Get();
  return t && t->IsCycled;
}

SimpleTween::TweenHandle& SimpleTween::TweenHandle::SetEase(EaseAnim ease) {
  if (SimpleTweenObject* t = Get()) {
    t->easeAnim = ease;
    t->EaseFunc = GetEaseFunction(ease);
  }
  return *this;
}

SimpleTween::TweenHandle& SimpleTween::TweenHandle::SetDelay(float delay) {
  if (SimpleTweenObject* t = Get()) t->delay = delay;
  return *this;
}

SimpleTween::TweenHandle& SimpleTween::TweenHandle::SetOnUpdate(std::function<void(float)> callback) {
  if (SimpleTweenObject* t = Get()) t->UpdateCallBack = std::move(callback);
  return *this;
}

SimpleTween::TweenHandle& SimpleTween::TweenHandle::SetOnUpdate(std::function<void(eng::Vector3)> callback) {
  if (SimpleTweenObject* t = Get()) t->UpdateCallBackV3 = std::move(callback);
  return *this;
}

SimpleTween::TweenHandle& SimpleTween::TweenHandle::AddCompleteCallBack(std::function<void()> action) {
  if (!action) return *this;
  if (SimpleTweenObject* t = Get()) t->completeCallBack.push_back(std::move(action));
  return *this;
}

SimpleTween::TweenHandle& SimpleTween::TweenHandle::SetCycled() {
  if (SimpleTweenObject* t = Get()) t->IsCycled = true;
  return *this;
}

// ---- SimpleTween -------------------------------------------------------------------

SimpleTween* SimpleTween::TryInstance() {
  eng::Engine* engine = eng::Engine::TryGet();
  if (!engine) return nullptr;
  auto* slot = engine->TryService<SimpleTweenSlot>();
  return slot ? slot->instance.TryGet() : nullptr;
}

SimpleTween& SimpleTween::Instance() {
  // The slot outlives the component it refers to: if the tween object was destroyed the reference
  // reads null and a new one is made here.
  auto& slot = eng::Engine::Get().Service<SimpleTweenSlot>();
  if (SimpleTween* existing = slot.instance.TryGet()) return *existing;
  eng::GameObject& go = eng::GameObject::Create("SimpleTween");
  auto& tween = go.AddComponent<SimpleTween>();
  eng::DontDestroyOnLoad(go);
  slot.instance = &tween;
  return tween;
}

SimpleTween::TweenHandle SimpleTween::Take(eng::GameObject* gO, STT type, float time) {
  std::shared_ptr<SimpleTweenObject> chosen;
  for (auto& t : pool_)
    if (t->IsFree) {
      chosen = t;
      break;
    }
  if (!chosen) {
    chosen = std::make_shared<SimpleTweenObject>();
    pool_.push_back(chosen);
  }
  // Counting up before use makes the first ID 1, so the 0 of an empty handle matches no started
  // tween. The new ID is also what makes older handles to a reused object go stale.
  chosen->Build(gO, type, time, ++lastID_);
  return TweenHandle(chosen);
}

SimpleTween::TweenHandle SimpleTween::Value(eng::GameObject* gO, float start, float end, float time) {
  TweenHandle h = Instance().Take(gO, STT::FloatTween, time);
  // Take has just built this tween and the pool holds it, so the handle cannot be stale yet.
  SimpleTweenObject& t = *h.Get();
  t.startValue = start;
  t.endValue = end;
  t.dValue = end - start;
  t.currValue = start;
  t.minValue = std::min(start, end);
  t.maxValue = std::max(start, end);
  return h;
}

namespace {
void SetPositions(SimpleTween::SimpleTweenObject& t, eng::Vector3 s, eng::Vector3 e) {
  t.startPosition = s;
  t.endPosition = e;
  t.dPosition = e - s;
  t.currPosition = s;
  // A reused object may still carry the numbers of a float tween, so they are cleared.
  t.startValue = t.endValue = t.dValue = t.currValue = 0;
  t.minValue = t.maxValue = 0;
}
}  // namespace

SimpleTween::TweenHandle SimpleTween::Value(eng::GameObject* gO, eng::Vector3 startPosition, eng::Vector3 endPosition,
                                            float time) {
  TweenHandle h = Instance().Take(gO, STT::Vector3Tween, time);
  SetPositions(*h.Get(), startPosition, endPosition);
  return h;
}

SimpleTween::TweenHandle SimpleTween::Move(eng::GameObject* gO, eng::Vector3 startPosition, eng::Vector3 endPosition,
                                           float time) {
  TweenHandle h = Instance().Take(gO, STT::Vector3TweenMove, time);
  SetPositions(*h.Get(), startPosition, endPosition);
  return h;
}

void SimpleTween::Update() {
  const float dt = static_cast<float>(eng::Time::DeltaTime());
  // The length is fixed before stepping, so tweens that callbacks append wait for the next frame.
  // One started in a free slot further along is still stepped in this frame.
  length = static_cast<int>(pool_.size());
  freeInd = -1;
  for (int i = 0; i < length && i < static_cast<int>(pool_.size()); ++i) {
    // Refers to the tween itself and not to the vector's element, so it stays valid when a
    // callback makes the pool grow. Nothing is erased until the loop is over.
    SimpleTweenObject& t = *pool_[static_cast<size_t>(i)];
    t.Step(dt);
    if (t.IsFree) freeInd = i;
  }
  // At most one free tween goes per frame: a pool of 53 needs three frames to come down to 50.
  // IsFree is tested again because a later callback may have reused that slot after it was noted.
  if (length > POOL_KEEP && freeInd >= 0 && freeInd < static_cast<int>(pool_.size()) &&
      pool_[static_cast<size_t>(freeInd)]->IsFree)
    pool_.erase(pool_.begin() + freeInd);
}

void SimpleTween::CancelBound(eng::GameObject* gO, const std::function<void(SimpleTweenObject&)>& cancelOne) {
  SimpleTween* engine = TryInstance();
  if (!gO || !engine) return;
  const eng::Ref<eng::GameObject> target(gO);
  // The matches are collected first, because cancelling runs callbacks that may add to the pool
  // while it is being searched.
  std::vector<std::shared_ptr<SimpleTweenObject>> bound;
  for (auto& t : engine->pool_)
    if (!t->IsFree && t->gameObject == target) bound.push_back(t);
  for (auto& t : bound) cancelOne(*t);
}

void SimpleTween::Cancel(eng::GameObject* gO, bool OnComplete) { Cancel(gO, OnComplete, CancelCondition::AsIs); }

void SimpleTween::Cancel(eng::GameObject* gO, bool OnComplete, CancelCondition condition) {
  CancelBound(gO, [&](SimpleTweenObject& t) { t.Cancel(OnComplete, condition); });
}

void SimpleTween::Cancel(eng::GameObject* gO, bool OnComplete, float val) {
  CancelBound(gO, [&](SimpleTweenObject& t) {
    // With both ends and the current value equal, the last update callback reports val. Vector
    // tweens on the object are cancelled too, but report their present position, since only the
    // float fields change.
    t.startValue = t.endValue = t.currValue = val;
    t.Cancel(OnComplete, CancelCondition::AsIs);
  });
}

void SimpleTween::Cancel(eng::GameObject* gO, bool OnComplete, eng::Vector3 val) {
  CancelBound(gO, [&](SimpleTweenObject& t) {
    t.startPosition = t.endPosition = t.currPosition = val;
    t.Cancel(OnComplete, CancelCondition::AsIs);
  });
}

void SimpleTween::Cancel(int id, bool OnComplete) { Cancel(id, OnComplete, CancelCondition::AsIs); }

void SimpleTween::Cancel(int id, bool OnComplete, CancelCondition condition) {
  // TryInstance keeps a cancel from creating the tween engine when there is nothing to cancel.
  SimpleTween* engine = TryInstance();
  if (!engine) return;
  for (size_t i = 0; i < engine->pool_.size(); ++i) {
    // A copy of the pointer keeps the tween alive while its callbacks run. IDs are not shared
    // between pooled tweens, so the search ends at the first match.
    auto t = engine->pool_[i];
    if (t->ID == id) {
      t->Cancel(OnComplete, condition);
      return;
    }
  }
}

void SimpleTween::ForceCancelAll() {
  SimpleTween* engine = TryInstance();
  if (!engine) return;
  // Works on a copy of the pool since update callbacks still run once each and may start tweens.
  // Those new ones, if appended, are not cancelled.
  auto all = engine->pool_;
  for (auto& t : all) t->Cancel(false, CancelCondition::AsIs);
}

}  // namespace Kestrom
