#pragma once
// The drawn pictures of the raid scenes' meshes: a material whose name has a picture,
// "Art/Raids/<material name>.svg" in the content folder (or "Art/Stage/..." for the stage's own
// pictures the raids share), takes that name as its texture key and turns white so the picture
// shows as drawn; without the file the material keeps the colour the code gave it.
#include "engine/render/Material.h"

#include <memory>
#include <string>

class RaidArt {
 public:
  // The picture's file under the content folder for a material name: the raids' own, else the
  // stage's; empty when neither exists.
  static std::string PathFor(const std::string& materialName);
  // Dresses the material from the running engine's content folder; true when it has a picture.
  static bool Dress(eng::Material& material);
  // A new material of that name and colour, dressed.
  static eng::MaterialPtr Make(const std::string& name, const eng::Color& color);
};
