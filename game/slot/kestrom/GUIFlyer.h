#pragma once
// A flying label on a UI text: it rises by a random distance over flyTime (after delay, with its
// ease), then with flyToTarget moves to a world position at flyToTragtetSpeed units per second,
// raises EndEvent and, with destroy, destroys its object. With autoFly it flies when it starts.
// CreateFlyer copies this label (a template) under a canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/EaseAnim.h"
#include "game/slot/kestrom/Notification.h"

#include <string>

namespace Kestrom {

class GUIFlyer : public eng::Component {
 public:
  ENG_CLONEABLE(GUIFlyer)
  GUIFlyer() = default;
  // A copy takes the settings, not the listeners.
  GUIFlyer(const GUIFlyer& other)
      : eng::Component(other),
        text(other.text),
        distanceMax(other.distanceMax),
        distanceMin(other.distanceMin),
        flyTime(other.flyTime),
        ease(other.ease),
        delay(other.delay),
        destroy(other.destroy),
        autoFly(other.autoFly),
        flyToTragtetSpeed(other.flyToTragtetSpeed),
        flyTargetPosW(other.flyTargetPosW),
        flyTimeToTarget(other.flyTimeToTarget),
        flyToTarget(other.flyToTarget) {}
  void RemapReferences(const eng::ObjectRemap& remap) override { remap.Remap(text); }

  // The label's text; unset: the text on its object.
  eng::Ref<eng::Text> text;
  float distanceMax = 300;
  float distanceMin = 100;
  float flyTime = 1.5f;
  EaseAnim ease = EaseAnim::EaseOutCubic;
  float delay = 0;
  bool destroy = true;
  bool autoFly = true;
  Notification<> StartEvent;
  Notification<> EndEvent;
  float flyToTragtetSpeed = 300;
  eng::Vector3 flyTargetPosW{0.f};
  float flyTimeToTarget = 1;
  bool flyToTarget = false;

  void Fly();
  void Fly(const std::string& flyerText);
  // A copy of this label under the canvas with the text (active); null without a canvas.
  GUIFlyer* CreateFlyer(eng::Canvas* parentCanvas, const std::string& flyerText) const;
  GUIFlyer* CreateFlyer(eng::Canvas* parentCanvas, const std::string& flyerText, eng::Vector3 targetPosW) const;

 protected:
  void Start() override;

 private:
  void SetText(const std::string& flyerText);
  void Arrive();
  void End();
};

}  // namespace Kestrom
