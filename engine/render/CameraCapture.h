#pragma once
// One-off drawings of a camera into a render texture, answered with the picture's pixels: what a
// frozen backdrop or a still snapshot of the scene is made from.
//
// A request made before a frame's render step is drawn in that step: the camera, then the overlay
// cameras of its stack (all but the one left out), draw into the texture as they would draw the
// screen, scaled to the texture's size. No camera needs the texture as its own target, and the
// cameras' targets and masks are not changed. The texture keeps that picture for as long as
// something shows it and no camera draws into it (a raw image showing it draws it). The answer is
// the texture's pixels, read back once the frame is drawn: 8-bit RGBA, rows from the bottom.
//
// Headless (no renderer attached) nothing is drawn: the answer comes on the next frame and is a
// transparent picture of the texture's size. A request whose camera or texture is gone by the
// render step, or that is pending when the renderer goes, is answered with none. Main thread only;
// one per engine (eng::Engine::Service).
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace eng {

class Camera;
class Engine;
class RenderTarget;
class RenderTexture;

class CameraCapture {
 public:
  using Pixels = std::vector<std::uint8_t>;
  struct Request {
    Ref<Camera> camera;
    Ref<RenderTarget> target;
    Ref<Camera> leaveOut;
    CompletionSource<std::optional<Pixels>> done;
  };

  explicit CameraCapture(Engine&) {}

  Task<std::optional<Pixels>> RenderOnceAsync(Camera& camera, RenderTexture& target, const Camera* leaveOut = nullptr);

  // ---- The renderer's side
  // Whether a renderer draws the requests (set by the window while it is open).
  void SetRendererAttached(bool attached);
  bool RendererAttached() const { return attached_; }
  // The requests the next drawn frame draws, in the order they were made.
  const std::vector<Request>& Pending() const { return pending_; }
  // Answers every pending request with `read` of its texture (none when the texture is gone) and
  // forgets them. Called once the frame that drew them is drawn.
  void AnswerPending(const std::function<std::optional<Pixels>(const RenderTarget&)>& read);

 private:
  std::vector<Request> pending_;
  bool attached_ = false;
};

}  // namespace eng
