#pragma once
// The shred of a broken block: its pieces take the block's stone colour on their own material
// copies. The shred asset animates the pieces and hides itself when done (GroundShredAnimation).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace eng {
class MeshRenderer;
}

class GroundShred : public eng::Component {
 public:
  std::vector<eng::Ref<eng::MeshRenderer>> groundShreds;
  bool isMaterialInstantiated = false;

  // Once: every piece with a shared material gets its own copy; without pieces the flag stays
  // false.
  void InstantiateMaterials();
  void ResetMaterialFlag() { isMaterialInstantiated = false; }
  void SetStoneColor(const eng::Color& color);
};
