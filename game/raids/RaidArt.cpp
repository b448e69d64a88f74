/*
 * Gives a material its drawn picture when the content folder holds an SVG of the material's name.
 * Make creates a material and passes it to Dress, which asks PathFor whether a file exists.
 */
#include "game/raids/RaidArt.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"

#include <filesystem>
#include <system_error>

std::string RaidArt::PathFor(const std::string& materialName) {
  const std::filesystem::path content = eng::Engine::Get().Service<eng::Assets>().ContentPath();
  for (const char* group : {"Raids", "Stage"}) {
    const std::string path = std::string("Art/") + group + "/" + materialName + ".svg";
    std::error_code error;
    // The error code overload keeps a file system error from throwing; such a path simply counts
    // as not found.
    if (std::filesystem::is_regular_file(content / path, error)) return path;
  }
  return {};
}

bool RaidArt::Dress(eng::Material& material) {
  if (!material.Texture().empty()) return true;
  // The name becomes part of a path, so one with a slash or backslash is refused before it could
  // point into another folder.
  if (material.Name().find_first_of("/\\") != std::string::npos || PathFor(material.Name()).empty()) return false;
  material.SetTexture(material.Name());
  // Only the alpha survives: (0.2, 0.4, 0.6, 0.5) becomes (1, 1, 1, 0.5), so a translucent
  // material stays translucent.
  material.SetColor(eng::Color(1.f, 1.f, 1.f, material.GetColor().a));
  return true;
}

eng::MaterialPtr RaidArt::Make(const std::string& name, const eng::Color& color) {
  auto material = std::make_shared<eng::Material>(name, color);
  Dress(*material);
  return material;
}
