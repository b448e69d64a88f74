/*
 * Switches a material to the drawn picture that matches its name when the content folder has one.
 */
#include "game/stage/StageArt.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"

#include <filesystem>
#include <system_error>

std::string StageArt::PathFor(const std::string& materialName) { return "Art/Stage/" + materialName + ".svg"; }

bool StageArt::Dress(eng::Material& material) {
  if (!material.Texture().empty()) return true;
  std::error_code error;
  // The error_code overload makes a failed lookup count as no picture instead of throwing.
  if (!std::filesystem::is_regular_file(
          eng::Engine::Get().Service<eng::Assets>().ContentPath() / PathFor(material.Name()), error))
    return false;
  material.SetTexture(material.Name());
  material.SetColor(eng::Color(1.f, 1.f, 1.f, material.GetColor().a));
  return true;
}
