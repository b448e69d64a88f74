#pragma once
// The stage HUD's button of one running booster: its icon, the time left (refreshed every second
// of unscaled time while shown) and a red dot until the player has tapped it. Its 1 s tick is
// what notices a booster running out: it ends the booster formally (BoosterHelper::
// DeactivateBooster), whose deactivation event comes back here and hides the button. A tap marks
// the booster seen and opens its popup "Popup_{kind}".
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "game/core/E_BoostType.h"

#include <string>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

class BoostButton : public eng::Component {
 public:
  static constexpr double UPDATE_SECONDS = 1.0;

  eng::Ref<eng::GameObject> redDot;
  E_BoostType boostType = E_BoostType::Boost_DiceMatch;
  eng::Ref<eng::Text> leftTimeText;
  bool hideWhenInactive = true;
  eng::Subscription updateSubscription;
  bool wasActive = false;

  void SetBoostType(E_BoostType type);
  E_BoostType GetBoostType() const { return boostType; }
  bool IsActive() const;
  float GetProgress() const;

  // The tap: marks the booster seen, clears the dot and opens the booster's popup.
  void OnClick();
  eng::Task<void> OnClickAsync();

  void UpdateLeftTime();
  void UpdateRedDot();
  void SetLeftTimeText(const std::string& text);
  void StartUpdateTimer();
  void StopUpdateTimer();
  bool IsTimerRunning() const { return !updateSubscription.IsDisposed(); }

  void OnBoosterActivatedEvent(E_BoostType activatedType, int duration);
  void OnBoosterDeactivatedEvent(E_BoostType deactivatedType);

  // The button asset of the kind (address key: the kind's member name): icon "item_{kind}",
  // "LeftTimeText" and "RedDot", the kind set on the asset.
  static eng::GameObject& Build(E_BoostType type, eng::Transform* parent);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnBoosterActivated();
  void OnBoosterDeactivated();
  bool IsShown() const;

  eng::Subscription activatedSubscription_;
  eng::Subscription deactivatedSubscription_;
};
