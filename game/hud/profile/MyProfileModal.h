#pragma once
// Shows its close button while the component is enabled and hides it while disabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

class MyProfileModal : public eng::Component {
 public:
  eng::Ref<eng::GameObject> closeButton;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
