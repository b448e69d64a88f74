#pragma once
// One crack overlay of a ground block: a stone part and two crack parts, each recoloured on its
// own copy of its material so that colouring one block's crack leaves the others alone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class MeshRenderer;
}

class GroundCrack : public eng::Component {
 public:
  eng::Ref<eng::MeshRenderer> stone;
  eng::Ref<eng::MeshRenderer> crack_1;
  eng::Ref<eng::MeshRenderer> crack_2;
  bool isMaterialInstantiated = false;

  // Once per object: every part with a shared material gets its own copy.
  void InstantiateMaterials();
  // The next InstantiateMaterials makes new copies.
  void ResetMaterialFlag() { isMaterialInstantiated = false; }
  void SetStoneColor(const eng::Color& color);
  void SetCrackColor_1(const eng::Color& color);
  void SetCrackColor_2(const eng::Color& color);
};
