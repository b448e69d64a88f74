#pragma once
// How a mesh looks: a colour (its alpha included) and, optionally, an image. Materials are shared
// between renderers by pointer; a renderer that changes its own material works on a copy (see
// MeshRenderer::GetMaterial).
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace eng {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, const Color& color = Color::White()) : name_(std::move(name)), color_(color) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Multiplied with the image and the mesh's vertex colours.
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  // The image on the mesh: the key of a sprite with an art file, or a file under the content
  // folder. Empty, or a name without an image behind it: the colour alone.
  const std::string& Texture() const { return texture_; }
  void SetTexture(std::string texture) { texture_ = std::move(texture); }

  // Drawn blended, after the opaque objects and back to front, when its alpha is below 1.
  bool IsTransparent() const { return color_.a < 1.f; }

 private:
  std::string name_ = "Material";
  Color color_ = Color::White();
  std::string texture_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
