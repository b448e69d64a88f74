/*
 * Moves a label in one or two legs, chained by tween callbacks: Fly() raises it in local space,
 * Arrive() ends the flight or sends it on to a world position, and End() tells the listeners and
 * may destroy the object. The callbacks hold a Ref, so they do nothing once the flyer is gone.
 */
#include "game/slot/kestrom/GUIFlyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/SimpleTween.h"

#include <glm/geometric.hpp>

namespace Kestrom {

void GUIFlyer::Start() {
  if (autoFly) Fly();
}

void GUIFlyer::SetText(const std::string& flyerText) {
  if (!text) text = GetComponent<eng::Text>();
  if (eng::Text* t = text.TryGet())
    t->SetText(flyerText);
  else
    eng::Log::Warning("[GUIFlyer] {0}: 텍스트가 없습니다", GetGameObject().Path());
}

void GUIFlyer::Fly(const std::string& flyerText) {
  SetText(flyerText);
  Fly();
}

void GUIFlyer::Fly() {
  StartEvent.Invoke();
  // Taken once, because v is the offset from the start and not a step: at v = 120 the label sits
  // 120 units above this point.
  const eng::Vector3 start = GetTransform().LocalPosition();
  const float distance = eng::Random::Range(distanceMin, distanceMax);
  const eng::Ref<GUIFlyer> self(this);
  SimpleTween::Value(&GetGameObject(), 0.f, distance, flyTime)
      .SetEase(ease)
      .SetDelay(delay)
      .SetOnUpdate([self, start](float v) {
        if (GUIFlyer* f = self.TryGet()) f->GetTransform().SetLocalPosition(start + eng::Vector3(0.f, v, 0.f));
      })
      .AddCompleteCallBack([self] {
        if (GUIFlyer* f = self.TryGet()) f->Arrive();
      });
}

void GUIFlyer::Arrive() {
  if (!flyToTarget) {
    End();
    return;
  }
  const eng::Vector3 from = GetTransform().Position();
  const float distance = glm::length(flyTargetPosW - from);
  // Time follows from distance to keep the speed constant: 600 units at 300 per second take 2 s. A
  // speed of zero or less gives 0 and avoids the division.
  flyTimeToTarget = flyToTragtetSpeed > 0 ? distance / flyToTragtetSpeed : 0.f;
  const eng::Ref<GUIFlyer> self(this);
  SimpleTween::Move(&GetGameObject(), from, flyTargetPosW, flyTimeToTarget).AddCompleteCallBack([self] {
    if (GUIFlyer* f = self.TryGet()) f->End();
  });
}

void GUIFlyer::End() {
  const eng::Ref<GUIFlyer> self(this);
  EndEvent.Invoke();
  // Looked up again because a listener of EndEvent may have destroyed the flyer.
  if (GUIFlyer* f = self.TryGet(); f && f->destroy) eng::Destroy(f->GetGameObject());
}

GUIFlyer* GUIFlyer::CreateFlyer(eng::Canvas* parentCanvas, const std::string& flyerText) const {
  if (!parentCanvas) {
    eng::Log::Warning("[GUIFlyer] 캔버스가 없어 날릴 수 없습니다");
    return nullptr;
  }
  eng::GameObject& copy = eng::GameObject::Instantiate(GetGameObject(), &parentCanvas->GetTransform());
  copy.SetActive(true);
  GUIFlyer* flyer = copy.GetComponent<GUIFlyer>();
  flyer->SetText(flyerText);
  return flyer;
}

GUIFlyer* GUIFlyer::CreateFlyer(eng::Canvas* parentCanvas, const std::string& flyerText,
                                eng::Vector3 targetPosW) const {
  GUIFlyer* flyer = CreateFlyer(parentCanvas, flyerText);
  if (!flyer) return nullptr;
  // Setting the target on the finished copy is early enough, as Arrive() reads it only after the
  // rise.
  flyer->flyTargetPosW = targetPosW;
  flyer->flyToTarget = true;
  return flyer;
}

}  // namespace Kestrom
