#pragma once
// The frozen backdrop behind popups, on the popup canvas. The first popup that wants it renders
// the main camera once into a quarter-size off-screen target, reads the picture back
// asynchronously, shows it behind the popups with a short fade-in and then stops the main camera
// and the HUD camera ("Camera_UI") from drawing. ReturnScreen lets them draw again and fades the
// picture out. The HUD's scroll positions (under "BaseCanvas") are kept across the capture.
//
// The read-back is a hook (ReadbackFunction): the renderer answers with the target's pixels;
// headless, the default answers with a blank picture on the next frame.
#include "engine/camera/RenderTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace eng {
class Camera;
class GameObject;
class Image;
class ScrollRect;
class Transform;
}  // namespace eng

class DefaultPopupCanvas : public eng::Component {
 public:
  // An off-screen target of a fixed size.
  class CaptureTarget : public eng::RenderTarget {
   public:
    CaptureTarget(int width, int height) : eng::RenderTarget("PopupCaptureTarget"), width_(width), height_(height) {}
    ~CaptureTarget() override { MarkDestroyed(); }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

   private:
    int width_, height_;
  };
  // The picture read back: 8-bit RGBA, no mip levels.
  struct CapturedTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  // Reads a target back as RGBA bytes; none when the read-back failed.
  using ReadbackFunction = std::function<eng::Task<std::optional<std::vector<std::uint8_t>>>(const eng::RenderTarget&)>;
  // The running engine's read-back; unset, the capture is blank.
  static void SetReadbackFunction(ReadbackFunction fn);

  eng::Ref<eng::Image> displayUI;
  float fadeDuration = 0.2f;

  eng::Task<void> CaptureScreenAsync();
  void CaptureScreen() { CaptureScreenAsync().Forget(); }
  void ReturnScreen();
  bool IsCaptured() const { return maskSaved_ || isCapturing; }
  // The frame is being given back (its fade-out runs); it stays captured until that ends.
  bool IsReturning() const { return returning_; }
  void SaveAllScrollPositions();
  void RestoreAllScrollPositions();

  // Diagnostics.
  const CaptureTarget* RenderTexture() const { return renderTex.get(); }
  const CapturedTexture* Captured() const { return capturedTexture.get(); }
  bool IsCapturing() const { return isCapturing; }

 protected:
  void OnDestroy() override;

 private:
  void CleanupCapture();

  std::unique_ptr<CaptureTarget> renderTex;
  std::unique_ptr<CapturedTexture> capturedTexture;
  eng::Ref<eng::RenderTarget> originalTexture;
  int originalCullingMask = -1;
  int originalUICullingMask = -1;
  eng::Ref<eng::Camera> aCamera;
  eng::Ref<eng::Camera> uiCamera;
  std::vector<std::pair<eng::Ref<eng::ScrollRect>, float>> scrollPositions;
  eng::Tween currentTween;
  bool isCapturing = false;
  // Whether the masks above are saved ones: a camera that draws every layer has the mask -1 too,
  // so -1 cannot stand for "none saved".
  bool maskSaved_ = false;
  bool uiMaskSaved_ = false;
  // Bumped by every return: a read-back that comes back later belongs to an older capture.
  unsigned returnCount_ = 0;
  bool returning_ = false;
};
