#pragma once
// The frozen backdrop behind popups, on the popup canvas. The first popup that wants it renders
// the main camera once into a quarter-size off-screen target, reads the picture back
// asynchronously, shows it behind the popups with a short fade-in and then stops the main camera
// and the HUD camera ("Camera_UI") from drawing. ReturnScreen lets them draw again and fades the
// picture out. The HUD's scroll positions (under "BaseCanvas") are kept across the capture.
//
// The picture is the main camera and the cameras of its stack (the popup camera left out) drawn
// once into the target (eng::CameraCapture), which the raw image displayUI then shows; the
// renderer answers the read-back with the target's pixels once it has drawn it. Headless the
// answer is a transparent picture on the next frame. Tests can replace the read-back
// (ReadbackFunction).
#include "engine/camera/RenderTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/RenderTexture.h"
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
class RawImage;
class ScrollRect;
class Transform;
}  // namespace eng

class DefaultPopupCanvas : public eng::Component {
 public:
  // The picture read back: 8-bit RGBA, no mip levels.
  struct CapturedTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };
  // Reads the target back as RGBA bytes once the main camera is drawn into it; none when the
  // read-back failed. Unset, the engine's camera capture draws and reads it.
  using ReadbackFunction = std::function<eng::Task<std::optional<std::vector<std::uint8_t>>>(const eng::RenderTarget&)>;
  // Replaces the running engine's read-back (tests); an empty function restores the default.
  static void SetReadbackFunction(ReadbackFunction fn);

  eng::Ref<eng::RawImage> displayUI;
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
  const eng::RenderTexture* RenderTexture() const { return renderTex.get(); }
  const CapturedTexture* Captured() const { return capturedTexture.get(); }
  bool IsCapturing() const { return isCapturing; }

 protected:
  void OnDestroy() override;

 private:
  void CleanupCapture();

  std::unique_ptr<eng::RenderTexture> renderTex;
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
