#pragma once
// An off-screen image that a camera draws into (Camera::SetTargetTexture, or once through
// eng::CameraCapture) and that UI raw images show. It is only a size here: the windowed renderer
// keeps one frame buffer per render texture, draws every camera that targets it before the
// screen's cameras, and keeps the picture last drawn while a raw image shows it; headless nothing
// is drawn.
#include "engine/camera/RenderTarget.h"

#include <string>

namespace eng {

class RenderTexture final : public RenderTarget {
 public:
  // Sizes below 1 pixel are taken as 1.
  RenderTexture(int width, int height, std::string name = "RenderTexture");
  ~RenderTexture() override { MarkDestroyed(); }
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetSize(int width, int height);

 private:
  int width_ = 1, height_ = 1;
};

}  // namespace eng
