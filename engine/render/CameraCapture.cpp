/*
 * Queues requests to draw a camera into a texture and completes their tasks later. With a renderer
 * attached, a request waits in the pending list until AnswerPending reads its texture; without
 * one, a blank picture is returned after a frame.
 */
#include "engine/render/CameraCapture.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scheduler.h"
#include "engine/render/RenderTexture.h"

#include <utility>

namespace eng {
namespace {

Task<std::optional<CameraCapture::Pixels>> TransparentPicture(int width, int height) {
  co_await NextFrame();
  co_return CameraCapture::Pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
}

}  // namespace

Task<std::optional<CameraCapture::Pixels>> CameraCapture::RenderOnceAsync(Camera& camera, RenderTexture& target,
                                                                          const Camera* leaveOut) {
  if (!attached_) return TransparentPicture(target.Width(), target.Height());
  Request request;
  request.camera = &camera;
  request.target = &target;
  request.leaveOut = const_cast<Camera*>(leaveOut);
  // The task is taken before the request is moved into the list.
  Task<std::optional<Pixels>> answer = request.done.GetTask();
  pending_.push_back(std::move(request));
  return answer;
}

void CameraCapture::SetRendererAttached(bool attached) {
  attached_ = attached;
  if (!attached) AnswerPending([](const RenderTarget&) { return std::optional<Pixels>(); });
}

void CameraCapture::AnswerPending(const std::function<std::optional<Pixels>(const RenderTarget&)>& read) {
  // The list is emptied first, so a request made while these are being answered waits for the next
  // round.
  std::vector<Request> answered = std::move(pending_);
  pending_.clear();
  for (Request& r : answered) {
    const RenderTarget* target = r.target.TryGet();
    r.done.TrySetResult(target && r.camera ? read(*target) : std::nullopt);
  }
}

}  // namespace eng
