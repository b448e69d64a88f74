/*
 * Takes the backdrop picture and gives the screen back. A capture saves the camera masks and
 * scroll positions, waits for the read-back, fades the picture in and then sets both masks to 0.
 * ReturnScreen restores the masks, fades the picture out and ends in CleanupCapture, which closes
 * the capture. maskSaved_ and isCapturing keep a second capture out until then, and returnCount_
 * lets a waiting capture notice that it has been given up.
 */
#include "game/ui/DefaultPopupCanvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraCapture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

// The running engine's read-back (a new engine starts with none).
struct PopupCanvasReadback {
  explicit PopupCanvasReadback(eng::Engine&) {}
  DefaultPopupCanvas::ReadbackFunction fn;
};

// Returned by reference, so that SetReadbackFunction can assign to the stored function.
DefaultPopupCanvas::ReadbackFunction& Readback() { return eng::Engine::Get().Service<PopupCanvasReadback>().fn; }

}  // namespace

void DefaultPopupCanvas::SetReadbackFunction(ReadbackFunction fn) { Readback() = std::move(fn); }

eng::Task<void> DefaultPopupCanvas::CaptureScreenAsync() {
  // maskSaved_ stays set during the fade-out, so a call made then is ignored until CleanupCapture
  // has run.
  if (IsCaptured()) co_return;
  isCapturing = true;
  returning_ = false;
  eng::Camera* main = eng::Camera::Main();
  aCamera = main;
  // Nothing has been saved yet, so clearing isCapturing is enough to let a later call try again.
  if (!main) {
    isCapturing = false;
    co_return;
  }
  eng::Camera* hud = nullptr;
  if (eng::GameObject* go = eng::GameObject::Find("Camera_UI")) hud = go->GetComponent<eng::Camera>();
  uiCamera = hud;
  originalCullingMask = main->CullingMask();
  maskSaved_ = true;
  originalTexture = main->TargetTexture();
  if (hud) {
    originalUICullingMask = hud->CullingMask();
    uiMaskSaved_ = true;
  }
  SaveAllScrollPositions();

  eng::Engine& engine = eng::Engine::Get();
  // Integer division: a 1080 x 1920 screen gives a 270 x 480 target. The target outlives the
  // capture and is replaced when this size changes.
  const int width = engine.ScreenWidth() / 4, height = engine.ScreenHeight() / 4;
  if (!renderTex || renderTex->Width() != width || renderTex->Height() != height)
    renderTex = std::make_unique<eng::RenderTexture>(width, height, "PopupCaptureTarget");
  // The main camera and its stack drawn once into the target, without the popups' own camera; the
  // camera keeps its own target.
  const eng::Canvas* popupCanvas = GetComponent<eng::Canvas>();
  const eng::Camera* popupCamera = popupCanvas ? popupCanvas->WorldCamera() : nullptr;

  // A flag would not do: after a return during the wait, a new capture may have set isCapturing
  // again. If 3 is noted here and a return makes it 4, the old capture leaves below without
  // touching the state of the new one.
  const unsigned returnsBefore = returnCount_;
  std::optional<std::vector<std::uint8_t>> pixels;
  {
    eng::Task<std::optional<std::vector<std::uint8_t>>> readback =
        Readback() ? Readback()(*renderTex)
                   : engine.Service<eng::CameraCapture>().RenderOnceAsync(*main, *renderTex, popupCamera);
    pixels = co_await readback;
  }
  if (returnCount_ != returnsBefore) co_return;  // returned meanwhile: the result is dropped
  // The masks are still unchanged here, so the cameras go on drawing; the saved state stays until
  // ReturnScreen clears it.
  if (!pixels) {
    eng::Log::Error("[DefaultPopupCanvas] The screen read-back failed.");
    isCapturing = false;
    co_return;
  }
  if (!capturedTexture || capturedTexture->width != width || capturedTexture->height != height)
    capturedTexture = std::make_unique<CapturedTexture>(CapturedTexture{width, height, {}});
  // The bytes are kept for Captured(); the image on screen shows the render target itself.
  capturedTexture->rgba = std::move(*pixels);

  eng::RawImage* image = displayUI.TryGet();
  if (!image || !renderTex) {
    isCapturing = false;
    co_return;
  }
  image->SetTexture(renderTex.get());
  image->GetGameObject().SetActive(true);
  // An older fade would go on writing its own alpha over the start value set next.
  if (currentTween.IsActive()) currentTween.Kill();
  image->SetColor(eng::Color(1.f, 1.f, 1.f, 0.f));
  eng::Ref<eng::RawImage> target(image);
  eng::Ref<DefaultPopupCanvas> self(this);
  currentTween = eng::Tweens::Fade([target] { return target ? target->GetColor() : eng::Color(); },
                                   [target](eng::Color c) {
                                     if (target) target->SetColor(c);
                                   },
                                   1.f, fadeDuration)
                     .SetEase(eng::Ease::OutQuad)
                     .SetUpdate(true)
                     .OnComplete([self] {
                       DefaultPopupCanvas* canvas = self.TryGet();
                       if (!canvas) return;
                       // The cameras stop once the picture is opaque; any earlier, the
                       // half-transparent picture would have no live scene behind it.
                       if (auto* cam = canvas->aCamera.TryGet()) cam->SetCullingMask(0);
                       if (auto* cam = canvas->uiCamera.TryGet()) cam->SetCullingMask(0);
                       canvas->isCapturing = false;
                     });
}

void DefaultPopupCanvas::ReturnScreen() {
  ++returnCount_;
  returning_ = true;
  // The masks come back before the fade-out, so the live scene is already drawn behind the fading
  // picture. Without an open capture neither flag is set and the masks are left alone.
  if (maskSaved_)
    if (eng::Camera* main = eng::Camera::Main()) main->SetCullingMask(originalCullingMask);
  if (uiMaskSaved_)
    if (auto* hud = uiCamera.TryGet()) hud->SetCullingMask(originalUICullingMask);
  // Stops a fade-in that is still running, as its end would set the masks to 0 again.
  if (currentTween.IsActive()) currentTween.Kill();
  eng::RawImage* image = displayUI.TryGet();
  // No picture is showing, for instance because the read-back is still pending, so there is
  // nothing to fade and the capture closes at once.
  if (!image || !image->GetGameObject().ActiveSelf()) {
    CleanupCapture();
    return;
  }
  eng::Ref<eng::RawImage> target(image);
  eng::Ref<DefaultPopupCanvas> self(this);
  currentTween = eng::Tweens::Fade([target] { return target ? target->GetColor() : eng::Color(); },
                                   [target](eng::Color c) {
                                     if (target) target->SetColor(c);
                                   },
                                   0.f, fadeDuration)
                     .SetEase(eng::Ease::InQuad)
                     .SetUpdate(true)
                     .OnComplete([self] {
                       if (auto* canvas = self.TryGet()) canvas->CleanupCapture();
                     });
}

void DefaultPopupCanvas::CleanupCapture() {
  returning_ = false;
  capturedTexture.reset();
  if (auto* image = displayUI.TryGet()) {
    image->SetTexture(nullptr);
    image->GetGameObject().SetActive(false);
  }
  // Clearing maskSaved_, together with isCapturing below, is what makes IsCaptured false and
  // allows the next capture.
  if (maskSaved_) {
    if (eng::Camera* main = eng::Camera::Main()) main->SetTargetTexture(originalTexture.TryGet());
    originalCullingMask = -1;
    maskSaved_ = false;
  }
  originalUICullingMask = -1;
  uiMaskSaved_ = false;
  uiCamera.Reset();
  RestoreAllScrollPositions();
  isCapturing = false;
}

void DefaultPopupCanvas::SaveAllScrollPositions() {
  scrollPositions.clear();
  eng::GameObject* hudRoot = eng::GameObject::Find("BaseCanvas");
  if (!hudRoot) return;
  for (eng::ScrollRect* scroll : hudRoot->GetComponentsInChildren<eng::ScrollRect>(false))
    scrollPositions.emplace_back(eng::Ref<eng::ScrollRect>(scroll), scroll->VerticalNormalizedPosition());
}

// Scroll views destroyed since the save are dropped from the list. The others stay in it, so a
// second call sets the same positions again; the next save starts a new list.
void DefaultPopupCanvas::RestoreAllScrollPositions() {
  std::vector<std::pair<eng::Ref<eng::ScrollRect>, float>> kept;
  for (auto& [scroll, position] : scrollPositions) {
    if (auto* s = scroll.TryGet()) {
      s->SetVerticalNormalizedPosition(position);
      kept.emplace_back(scroll, position);
    }
  }
  scrollPositions = std::move(kept);
}

void DefaultPopupCanvas::OnDestroy() {
  if (currentTween.IsActive()) currentTween.Kill();
  renderTex.reset();
}
