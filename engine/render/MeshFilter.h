#pragma once
// Holds the mesh that the object's MeshRenderer draws.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
 public:
  ENG_CLONEABLE(MeshFilter)
  MeshFilter() = default;
  MeshFilter(const MeshFilter&) = default;

  // The mesh (shared; null draws nothing).
  const MeshPtr& GetMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

 private:
  MeshPtr mesh_;
};

}  // namespace eng
