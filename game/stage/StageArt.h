#pragma once
// The drawn pictures of the stage's meshes: a material whose name has a picture,
// "Art/Stage/<material name>.svg" in the content folder, takes that name as its texture key (the
// sprite registry finds the drawn picture by it) and turns white so the picture shows as drawn;
// without the file the material keeps its colour (the look the code gives it). A material that
// already has a texture is left alone.
#include <string>

namespace eng {
class Material;
}  // namespace eng

class StageArt {
 public:
  // The picture's file under the content folder for a material name.
  static std::string PathFor(const std::string& materialName);
  // Dresses the material from the running engine's content folder; true when it has a picture.
  static bool Dress(eng::Material& material);
};
