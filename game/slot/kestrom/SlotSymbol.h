#pragma once
// One tile of a reel's ring: shows the icon of the strip position in `tape`, keeps its ring
// neighbours (Next is the tile above) and the win object or particles a win puts on it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SlotIcon.h"

#include <memory>
#include <string>

namespace Kestrom {

class SlotGroupBehavior;
class SlotController;
class WinSymbolBehavior;

class SlotSymbol : public eng::Component {
 public:
  ENG_CLONEABLE(SlotSymbol)
  SlotSymbol() = default;
  SlotSymbol(const SlotSymbol&) = default;

  void SetIcon(std::shared_ptr<SlotIcon> icon, int iconID);
  void SetIcon(bool blur);
  void InitUpdate(bool blur);
  void ShowWinPrefab(const std::string& tag);
  void DestroyWinObject();
  void ShowParticles(bool activity, eng::GameObject* particlesTemplate);
  void ShowSymbol();
  void HideSymbol();
  // Whether the tile lies on one of its reel's window rows: a tile off them is not drawn, whatever
  // ShowSymbol and HideSymbol say (the reel sets it every frame).
  void SetOnWindowRow(bool onRow);
  bool OnWindowRow() const { return onWindowRow_; }
  eng::SpritePtr GetSprite() const;
  int GetSortingOrder() const;
  int GetSortingLayerID() const;
  SlotSymbol* GetAlias() const;
  SlotSymbol* SetAlias(const SlotSymbol& aliasTemplate);
  std::string ToString() const;

  void StartSpinEventHandler() {}
  void EndSpinEventHandler() {}
  void LandOnReelEventHandler() {}

  eng::Ref<eng::SpriteRenderer> sR;
  std::shared_ptr<SlotIcon> Icon;
  int IconID = -1;
  eng::Ref<SlotGroupBehavior> slotGroup;
  eng::Ref<SlotGroupBehavior> Reel;
  eng::Ref<SlotController> Slot;
  double initialAngle = 0;
  double initialIndex = 0;
  bool isInWindow = false;
  double currAngle = 0;
  double tape = 0;
  eng::Ref<SlotSymbol> Next;
  eng::Ref<SlotSymbol> Prev;
  Notification<> UpdateAction;
  bool debug = true;
  int defaultSortingOrder = 10;
  int defaultSortingLayerID = 0;
  eng::Ref<eng::GameObject> particles;
  eng::Ref<WinSymbolBehavior> wsb;
  bool blurredState = false;
  Notification<SlotSymbol&> WinShowEvent;
  Notification<SlotSymbol&> WinShowCancelEvent;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override { DestroyWinObject(); }
  void OnDestroy() override { DestroyWinObject(); }
  void RemapReferences(const eng::ObjectRemap& remap) override { remap.Remap(sR); }

 private:
  eng::SpriteRenderer* Renderer() const { return sR.TryGet(); }
  void ApplyVisibility();

  bool symbolShown_ = true;
  bool onWindowRow_ = true;
};

}  // namespace Kestrom
