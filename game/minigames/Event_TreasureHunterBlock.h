#pragma once
// One block of the treasure hunter's 6 x 6 board. Every frame while it is clickable it looks for a
// mouse press and a primary touch that began in this frame (both when both happened) and casts a
// ray from the scene's main camera through each point against `blockLayerMask`; a press that hits
// this block's own collider first, while no popup is open and the block is shown, is reported to
// `onClickBlock`. Breaking hides the block at once and shows the pooled explosion
// "ExplosionFireballBeige" at its place for 2 s.
#include "engine/camera/Layers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>

namespace eng {
class BoxCollider;
class Camera;
}  // namespace eng

class Event_TreasureHunterBlock : public eng::Component {
 public:
  ENG_CLONEABLE(Event_TreasureHunterBlock)
  static constexpr const char* EFFECT_KEY = "ExplosionFireballBeige";
  static constexpr double EFFECT_MILLISECONDS = 2000;
  static constexpr float EFFECT_HEIGHT = 2.f;
  using ClickCallback = std::function<void(Event_TreasureHunterBlock&)>;

  Event_TreasureHunterBlock() = default;
  Event_TreasureHunterBlock(const Event_TreasureHunterBlock& other)
      : eng::Component(other), blockLayerMask(other.blockLayerMask), isBlockClickable(other.isBlockClickable) {}

  eng::LayerMask blockLayerMask = eng::LayerMask::Everything();
  ClickCallback onClickBlock;
  bool isBlockClickable = true;
  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::BoxCollider> blockCollider;
  int gridIndex = -1;

  void CheckBlockClick(const eng::Vector2& screenPosition);
  // Hides the block and plays its effect (not awaited by the board).
  eng::Task<void> DestroyWithEffect();
  void OnClick();
  void SetOnClickBlock(ClickCallback onClick);
  void DisableClick();
  void SetBlockClickable(bool isClickable) { isBlockClickable = isClickable; }
  void SetGridIndex(int index) { gridIndex = index; }
  int GetGridIndex() const { return gridIndex; }

 protected:
  void Awake() override;
  void Update() override;
};
