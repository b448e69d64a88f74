#pragma once
// The render settings of a camera beside its lens: which transform decides the post-processing
// volumes that apply to it (null: the camera's own).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class CameraData : public Component {
 public:
  ENG_CLONEABLE(CameraData)
  CameraData() = default;
  CameraData(const CameraData&) = default;

  Ref<Transform> volumeTrigger;
};

}  // namespace eng
