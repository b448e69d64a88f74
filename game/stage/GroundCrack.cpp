/*
 * Gives the parts of a crack overlay their own material copies and recolours them, passing over a
 * part that has no renderer or no shared material.
 */
#include "game/stage/GroundCrack.h"

#include "engine/render/MeshRenderer.h"

#include <memory>

namespace {

void CopyMaterial(const eng::Ref<eng::MeshRenderer>& ref) {
  eng::MeshRenderer* r = ref.TryGet();
  if (r && r->SharedMaterial()) r->SetMaterial(std::make_shared<eng::Material>(*r->SharedMaterial()));
}

void Colour(const eng::Ref<eng::MeshRenderer>& ref, const eng::Color& color) {
  eng::MeshRenderer* r = ref.TryGet();
  if (r && r->SharedMaterial()) r->GetMaterial().SetColor(color);
}

}  // namespace

void GroundCrack::InstantiateMaterials() {
  // Repeated calls keep the copies already made and their colours; ResetMaterialFlag has to clear
  // the flag before new copies are made.
  if (isMaterialInstantiated) return;
  CopyMaterial(stone);
  CopyMaterial(crack_1);
  CopyMaterial(crack_2);
  isMaterialInstantiated = true;
}

void GroundCrack::SetStoneColor(const eng::Color& color) { Colour(stone, color); }
void GroundCrack::SetCrackColor_1(const eng::Color& color) { Colour(crack_1, color); }
void GroundCrack::SetCrackColor_2(const eng::Color& color) { Colour(crack_2, color); }
