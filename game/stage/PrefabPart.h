#pragma once
// A primitive mesh child with its pose and shared material: the building block of the stage's
// code-built models (blocks, decorations, drills).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <memory>

inline eng::GameObject& PrefabPart(eng::PrimitiveType type, const char* name, eng::Transform& parent,
                                   const eng::Vector3& position, const eng::Vector3& scale,
                                   const std::shared_ptr<eng::Material>& material) {
  eng::GameObject& go = eng::Primitives::CreateObject(type, name, &parent);
  go.GetTransform().SetLocalPosition(position);
  go.GetTransform().SetLocalScale(scale);
  go.GetComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}
