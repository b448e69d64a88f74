#pragma once
// Base of the mesh effects that draw copies of a graphic in another colour (shadows, outlines):
// it holds the effect colour and distance and takes part in the graphic's mesh rebuilds (see
// IMeshModifier). A change of the colour, the distance, the enabled state or a derived effect's
// settings (SettingsKey, SetVerticesDirty) rebuilds the graphic's mesh at its next draw.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/IMeshModifier.h"

#include <cstddef>

namespace eng {

class ShadowEffectBase : public Component, public IMeshModifier {
 public:
  // The copies' colour, and the effect's extent in x and y in the graphic's local units.
  Color effectColor{0.f, 0.f, 0.f, 0.5f};
  Vector2 effectDistance{1.f, -1.f};

  std::size_t MeshKey() const override;
  // How often a setting change asked for a rebuild.
  int RebuildRequests() const { return rebuildRequests_; }

 protected:
  ShadowEffectBase() = default;
  ShadowEffectBase(const ShadowEffectBase& other)
      : Component(other), effectColor(other.effectColor), effectDistance(other.effectDistance) {}

  // The derived effect's own settings, folded into MeshKey.
  virtual std::size_t SettingsKey() const { return 0; }
  // Asks the graphic to rebuild its mesh.
  void SetVerticesDirty() { ++rebuildRequests_; }

 private:
  int rebuildRequests_ = 0;
};

}  // namespace eng
