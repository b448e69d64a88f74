/*
 * Lets renderers share a material until one asks to change it. GetMaterial copies on the first
 * call and sets owned_, so later calls return the same copy until SetSharedMaterial resets the
 * flag.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

namespace eng {

MeshRenderer::MeshRenderer() : material_(std::make_shared<Material>("Default-Material")) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other) : Component(other), material_(other.material_) {}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  material_ = std::move(material);
  owned_ = false;
}

Material& MeshRenderer::GetMaterial() {
  if (!owned_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    // Copying an instance again does not pile up suffixes.
    if (material_->Name().find(" (Instance)") == std::string::npos)
      material_->SetName(material_->Name() + " (Instance)");
    owned_ = true;
  }
  return *material_;
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
  if (!material)
    throw std::invalid_argument(
        "MeshRenderer::SetMaterial: no material given (use SetSharedMaterial(nullptr) to clear it)");
  material_ = std::move(material);
  // The given material counts as owned, so GetMaterial returns it without copying.
  owned_ = true;
}

}  // namespace eng
