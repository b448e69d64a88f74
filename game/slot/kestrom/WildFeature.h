#pragma once
// Wild symbols collected after each spin: the visible symbols that show the controller's wild
// icon, and their reels in order of first appearance. The controller's set-up starts it when
// wilds are on; it must sit on the controller's object or below it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/SlotIcon.h"

#include <memory>
#include <vector>

namespace Kestrom {

class SlotController;
class SlotGroupBehavior;
class SlotSymbol;

class WildFeature : public eng::Component {
 public:
  eng::Ref<SlotController> controller;
  std::vector<eng::Ref<SlotGroupBehavior>> wildReels;
  std::vector<eng::Ref<SlotSymbol>> wildSymbols;
  int wild_id = -1;
  std::shared_ptr<SlotIcon> wildIcon;

  // Called once by the controller's set-up when wilds are on.
  void InitStart() { OnStart(); }

 protected:
  virtual void OnStart();
  virtual void StartSpinEventHandler() {}
  virtual void EndSpinEventHandler() { CollectWilds(); }
  void OnDestroy() override { Unsubscribe(); }

  void CollectWilds();

 private:
  void Unsubscribe();

  eng::Ref<SlotController> subscribed_;
  int startSpinId_ = 0, endSpinId_ = 0;
};

}  // namespace Kestrom
