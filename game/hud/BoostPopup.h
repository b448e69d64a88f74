#pragma once
// The information popup of one booster ("Popup_{kind}"): its description and the time left,
// refreshed every 0.5 s of unscaled time. It never ends a booster: at expiry it shows "00:00".
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "game/core/E_BoostType.h"
#include "game/ui/PopupRoot.h"

#include <string>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

class BoostPopup : public PopupRoot {
 public:
  static constexpr double UPDATE_SECONDS = 0.5;

  eng::Ref<eng::Text> leftTimeText;
  E_BoostType boostType = E_BoostType::Boost_DiceMatch;

  void SetBoostType(E_BoostType type);
  void UpdateLeftTime();
  void SetLeftTimeText(const std::string& text);

  // "Popup_{kind}" for the four kinds other than the gold rush.
  static std::string KeyFor(E_BoostType type);
  static eng::GameObject& Build(E_BoostType type, eng::Transform* parent);

 protected:
  void Start() override;
  // The popup's panel under `root`: title, icon, time text and "Panel/CloseButton".
  static eng::Transform& BuildPanel(eng::GameObject& root, E_BoostType type, eng::Text*& leftTime);

 private:
  eng::Subscription timer_;
};
