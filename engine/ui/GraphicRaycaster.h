#pragma once
// Lets pointer events reach the graphics of its canvas (and of nested canvases without a
// raycaster of their own). Disabling it makes the whole canvas deaf to pointers. The engine's
// event system is started when the first raycaster wakes up.
//
// Blocking objects: on camera and world canvases, a 3D object that a world picker finds nearer
// to the camera than a graphic blocks that graphic (overlay canvases are never blocked).
#include "engine/ui/UIBehaviour.h"

namespace eng {

class Camera;
class Canvas;

class GraphicRaycaster : public UIBehaviour {
 public:
  ENG_CLONEABLE(GraphicRaycaster)
  GraphicRaycaster() = default;
  GraphicRaycaster(const GraphicRaycaster&) = default;

  enum class BlockingObjects { None, TwoD, ThreeD, All };

  // Graphics facing away from the camera are not hit (default on).
  bool IgnoreReversedGraphics() const { return ignoreReversed_; }
  void SetIgnoreReversedGraphics(bool value) { ignoreReversed_ = value; }
  BlockingObjects GetBlockingObjects() const { return blocking_; }
  void SetBlockingObjects(BlockingObjects b) { blocking_ = b; }
  bool BlocksWith3D() const { return blocking_ == BlockingObjects::ThreeD || blocking_ == BlockingObjects::All; }

  // The canvas on the same object.
  Canvas* GetCanvas() const;
  Camera* EventCamera() const;

 protected:
  void Awake() override;

 private:
  bool ignoreReversed_ = true;
  BlockingObjects blocking_ = BlockingObjects::None;
};

}  // namespace eng
