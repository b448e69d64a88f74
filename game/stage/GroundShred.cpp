/*
 * Gives the pieces of a shred their own materials and tints them. Copying first keeps a tint off
 * the material shared with other objects.
 */
#include "game/stage/GroundShred.h"

#include "engine/render/MeshRenderer.h"

#include <memory>

void GroundShred::InstantiateMaterials() {
  // An empty list leaves the flag unset, so a call after the pieces are filled in still makes the
  // copies.
  if (isMaterialInstantiated || groundShreds.empty()) return;
  for (const auto& ref : groundShreds) {
    eng::MeshRenderer* r = ref.TryGet();
    if (r && r->SharedMaterial()) r->SetMaterial(std::make_shared<eng::Material>(*r->SharedMaterial()));
  }
  isMaterialInstantiated = true;
}

void GroundShred::SetStoneColor(const eng::Color& color) {
  for (const auto& ref : groundShreds) {
    eng::MeshRenderer* r = ref.TryGet();
    if (r && r->SharedMaterial()) r->GetMaterial().SetColor(color);
  }
}
