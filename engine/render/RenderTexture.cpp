/*
 * Keeps both sides of the image at 1 or more: SetSize(0, -5) stores 1 by 1.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace eng {

RenderTexture::RenderTexture(int width, int height, std::string name) : RenderTarget(std::move(name)) {
  SetSize(width, height);
}

void RenderTexture::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

}  // namespace eng
