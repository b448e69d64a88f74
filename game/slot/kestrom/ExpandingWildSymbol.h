#pragma once
// The object that covers one reel's expanded wild: it grows in when it starts, shows its own win
// object (hiding its sprite) while any of the reel's visible symbols shows a win, and shrinks out
// before it is destroyed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteRenderer.h"

#include <utility>
#include <vector>

namespace Kestrom {

class SlotGroupBehavior;
class SlotSymbol;

class ExpandingWildSymbol : public eng::Component {
 public:
  ENG_CLONEABLE(ExpandingWildSymbol)
  ExpandingWildSymbol() = default;
  // A copy takes the settings only.
  ExpandingWildSymbol(const ExpandingWildSymbol& other)
      : eng::Component(other), winGameObjectPrefab(other.winGameObjectPrefab) {}

  eng::Ref<eng::GameObject> winGameObjectPrefab;
  eng::Ref<SlotGroupBehavior> sGB;
  std::vector<eng::Ref<SlotSymbol>> wilds;
  eng::Ref<eng::GameObject> winGameObject;
  eng::Ref<eng::SpriteRenderer> sR;
  eng::Vector3 sourceScale{1, 1, 1};

  void CloseAndDestroy();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void WinShowHandler();
  void WinCancelHandler();

  // (symbol, win-show listener, win-cancel listener)
  struct Listening {
    eng::Ref<SlotSymbol> symbol;
    int showId;
    int cancelId;
  };
  std::vector<Listening> listening_;
  bool closing_ = false;
};

}  // namespace Kestrom
