#pragma once
// A probe at one window row of a reel: after every spin it holds the tile that rests at its row.
// Its row is the ring angle of its position on the reel's front face.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Kestrom {

class SlotSymbol;
class SlotController;
class SlotGroupBehavior;

class RayCaster : public eng::Component {
 public:
  ENG_CLONEABLE(RayCaster)
  RayCaster() = default;
  RayCaster(const RayCaster& other) : eng::Component(other), ID(other.ID) {}

  // The window tile at this probe's row now, or null.
  SlotSymbol* GetSymbol() const;

  eng::Ref<SlotSymbol> Symbol;
  eng::Ref<SlotController> controller;
  eng::Ref<SlotGroupBehavior> sGB;
  int ID = 0;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int startSpinId_ = 0;
  int endSpinId_ = 0;
};

}  // namespace Kestrom
