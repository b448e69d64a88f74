#pragma once
// Wilds that expand over their whole reel: at the spin's end every visible symbol of a reel that
// shows a wild takes the wild icon and hides 0.1 s later under an expanding-wild object; at the
// next spin start the objects close and the symbols get their own icons back.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/WildFeature.h"

#include <utility>
#include <vector>

namespace Kestrom {

class ExpandingWildSymbol;

class ExpandingWildFeature : public WildFeature {
 public:
  // Template carrying an ExpandingWildSymbol (kept inactive; each copy is activated).
  eng::Ref<eng::GameObject> expandingWildPrefab;
  std::vector<eng::Ref<ExpandingWildSymbol>> ewObjects;
  // Each symbol turned into a wild, with the icon index it showed before, in the order turned.
  std::vector<std::pair<eng::Ref<SlotSymbol>, int>> dict;
  // Found in the scene when not set.
  eng::Ref<SlotController> slotController;

  void WinEventHandler(SlotSymbol& /*s*/) {}

 protected:
  void OnStart() override;
  void StartSpinEventHandler() override;
  void EndSpinEventHandler() override;
};

}  // namespace Kestrom
