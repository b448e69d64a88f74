#pragma once
// The render-only copy of a die under the die's object. Its local rotation turns the chosen face
// into the place of the simulated top face.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

namespace Valtrune {

class DiceGraphic : public eng::Component {
 public:
  ENG_CLONEABLE(DiceGraphic)
  DiceGraphic() = default;
  DiceGraphic(const DiceGraphic& other) : Component(other) {}

  void ResetRotation();
  void ChangeRotation(const eng::Quaternion& rotation);

 protected:
  void Awake() override;

 private:
  eng::Transform& Own();

  eng::Ref<eng::Transform> _transform;
};

}  // namespace Valtrune
