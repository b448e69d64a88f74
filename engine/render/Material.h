#pragma once
// How a mesh looks: a colour (its alpha included) and, optionally, an image. Materials are shared
// between renderers by pointer; a renderer that changes its own material works on a copy (see
// MeshRenderer::GetMaterial). A material also holds named properties for its shader: texture
// offsets by texture name and vectors by name. The UI image shader reads two of them: the picture
// repeats kTiling's (x, y) times across the image, shifted by the offset of kMainTexture.
#include "engine/core/Math.h"

#include <map>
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

  static inline const std::string kMainTexture = "_MainTex";
  static inline const std::string kTiling = "_Tiling";

  // (0, 0) for a texture never offset.
  Vector2 GetTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2(0.f) : it->second;
  }
  void SetTextureOffset(const std::string& property, const Vector2& offset) { offsets_[property] = offset; }
  // (0, 0, 0, 0) for a vector never set.
  Vector4 GetVector(const std::string& property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4(0.f) : it->second;
  }
  bool HasVector(const std::string& property) const { return vectors_.count(property) != 0; }
  void SetVector(const std::string& property, const Vector4& value) { vectors_[property] = value; }

  // How a UI image's texture coordinates are moved: uv x scale + offset, from kTiling (1, 1 when
  // unset) and kMainTexture's offset.
  Vector2 UiTextureScale() const {
    if (!HasVector(kTiling)) return Vector2(1.f);
    const Vector4 t = GetVector(kTiling);
    return {t.x, t.y};
  }
  Vector2 UiTextureOffset() const { return GetTextureOffset(kMainTexture); }

 private:
  std::string name_ = "Material";
  Color color_ = Color::White();
  std::string texture_;
  std::map<std::string, Vector2> offsets_;
  std::map<std::string, Vector4> vectors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
