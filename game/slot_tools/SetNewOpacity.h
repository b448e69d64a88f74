#pragma once
// Sets the alpha of texts, 3D texts, UI images and sprite renderers to newOpacity (red, green and
// blue kept) delay seconds after it starts or after SetOpacity: those of its own object, or with
// andForChildren of its object and every active child.
#include "engine/core/Component.h"

namespace Kestrom {

class SetNewOpacity : public eng::Component {
 public:
  float newOpacity = 1;
  bool andForChildren = false;
  float delay = 0.1f;

  // Schedules set_opacity after delay seconds.
  void SetOpacity();
  void set_opacity();

 protected:
  void Start() override { SetOpacity(); }
};

}  // namespace Kestrom
