#pragma once
// The star level-up popup ("PopupStarLvUp"): a big star that, once the caller asks, flies into its
// slot on the star reward track, spinning twice and shrinking to nothing in 0.75 s. Its "Show"
// animation raises "OnShowEnd" through the popup's AnimEvent; the order of what follows belongs
// to the caller (the upgrade popup).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/ui/PopupRoot.h"

#include <functional>

namespace eng {
class Canvas;
class GameObject;
class Transform;
}  // namespace eng

class StarLvUpPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupStarLvUp";
  static constexpr const char* SHOW_END_CALLBACK = "OnShowEnd";
  static constexpr float MOVE_SECONDS = 0.75f;
  static constexpr double SHOW_SECONDS = 1.0;

  eng::Ref<eng::GameObject> starObj;
  eng::Ref<eng::Canvas> particleCanvas;

  // Flies starObj to the world position; runs onMoveFinish (when given) once it has arrived.
  void MoveStar(eng::Vector3 targetPos, std::function<void()> onMoveFinish = {});

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  eng::Sequence moveSequence;
};
