#pragma once
// Draws the mesh of the object's MeshFilter with a material, in the cameras whose culling mask
// holds the object's layer.
//
// Materials: the shared material may be used by many renderers; GetMaterial() gives this
// renderer a copy of its own on first use (later calls return the same copy), so that changing
// it changes no other renderer. A renderer without a material draws in magenta.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {

class MeshRenderer : public Component {
 public:
  ENG_CLONEABLE(MeshRenderer)
  // Starts with a white material of its own.
  MeshRenderer();
  // A copy shares the original's material and makes its own copy on its first GetMaterial().
  MeshRenderer(const MeshRenderer& other);

  // The material shown; may be null.
  const MaterialPtr& SharedMaterial() const { return material_; }
  void SetSharedMaterial(MaterialPtr material);
  // This renderer's own material, copied from the shared one (or a new white one) on first use.
  Material& GetMaterial();
  // Takes `material` as this renderer's own (not copied). Throws std::invalid_argument for null.
  void SetMaterial(MaterialPtr material);
  bool HasOwnMaterial() const { return owned_; }

 private:
  MaterialPtr material_;
  bool owned_ = false;
};

}  // namespace eng
