#pragma once
// An off-screen image a camera can draw into. The renderer provides the concrete targets;
// cameras only need their size.
#include "engine/core/Object.h"

#include <string>

namespace eng {

class RenderTarget : public Object {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;

 protected:
  explicit RenderTarget(std::string name) : Object(std::move(name)) {}
  RenderTarget(const RenderTarget&) = default;
};

}  // namespace eng
