/*
 * Draws one reel tile and manages the extra objects a win places on it. The icon and the blur
 * state together choose the sprite, and two separate flags decide whether the renderer draws it.
 * Win objects are children of the tile and are announced through the show and cancel events, while
 * particles are placed beside it under the same parent. Disabling or destroying the tile removes
 * its win object.
 */
#include "game/slot/kestrom/SlotSymbol.h"

#include "engine/core/Transform.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/WinSymbolBehavior.h"

#include <fmt/format.h>

#include <cmath>

namespace Kestrom {

void SlotSymbol::Awake() {
  if (!sR) sR = GetComponent<eng::SpriteRenderer>();
}

void SlotSymbol::Start() {
  Slot = GetGameObject().GetComponentInParent<SlotController>(true);
  Reel = GetGameObject().GetComponentInParent<SlotGroupBehavior>(true);
}

void SlotSymbol::SetIcon(std::shared_ptr<SlotIcon> icon, int iconID) {
  IconID = iconID;
  Icon = std::move(icon);
  // Redraws with the current blur state, so an icon changed during a blurred phase stays blurred.
  SetIcon(blurredState);
  if (debug) {
    const std::string spriteName = Icon && Icon->iconSprite ? Icon->iconSprite->name : std::string();
    // The object is named after the rounded strip position: a tape of 2.6 gives "3 : " and the
    // sprite name.
    GetGameObject().SetName(fmt::format("{0} : {1}", static_cast<long long>(std::llround(tape)), spriteName));
  }
}

void SlotSymbol::SetIcon(bool blur) {
  if (!Icon) return;
  // An icon without a blurred sprite keeps its sharp one, so the tile is never left blank for lack
  // of it.
  const eng::SpritePtr& sprite = blur && Icon->iconBlur ? Icon->iconBlur : Icon->iconSprite;
  eng::SpriteRenderer* r = Renderer();
  if (r && r->GetSprite() != sprite) r->SetSprite(sprite);
}

void SlotSymbol::InitUpdate(bool blur) {
  blurredState = blur;
  SetIcon(blur);
  UpdateAction.Invoke();
}

// The old win object is removed first, even if no new prefab is found for the tag. A prefab of the
// icon itself takes precedence over the controller's.
void SlotSymbol::ShowWinPrefab(const std::string& tag) {
  DestroyWinObject();
  WinSymbolBehavior* prefab = Icon ? Icon->GetWinPrefab(tag) : nullptr;
  if (!prefab)
    if (SlotController* controller = Slot.TryGet()) prefab = controller->GetWinPrefab(tag);
  if (!prefab) return;
  eng::GameObject& created = eng::GameObject::Instantiate(prefab->GetGameObject(), &GetTransform());
  // Clears whatever offset, scale and rotation the prefab had, so the object takes its placement
  // from the tile.
  created.GetTransform().SetLocalPosition(eng::Vector3(0));
  created.GetTransform().SetLocalScale(eng::Vector3(1));
  created.GetTransform().SetLocalRotation(eng::Quaternion(1, 0, 0, 0));
  wsb = created.GetComponent<WinSymbolBehavior>();
  WinShowEvent.Invoke(*this);
}

// Does its work even without a win object: the symbol is shown again and the cancel event is sent,
// so listeners must accept a cancel that no show came before.
void SlotSymbol::DestroyWinObject() {
  ShowSymbol();
  if (WinSymbolBehavior* w = wsb.TryGet()) eng::Destroy(w->GetGameObject());
  wsb.Reset();
  WinShowCancelEvent.Invoke(*this);
}

void SlotSymbol::ShowParticles(bool activity, eng::GameObject* particlesTemplate) {
  if (!activity) {
    if (eng::GameObject* p = particles.TryGet()) eng::Destroy(*p);
    particles.Reset();
    return;
  }
  // Particles already present are kept, so repeated calls don't stack them.
  if (!particlesTemplate || particles) return;
  eng::Transform& self = GetTransform();
  eng::Transform* group = self.Parent();
  // Created under the tile's parent rather than the tile, so they don't follow its later moves and
  // need its local scale copied.
  eng::GameObject& created = eng::GameObject::Instantiate(*particlesTemplate, self.Position(), self.Rotation(), group);
  created.GetTransform().SetLocalScale(self.LocalScale());
  particles = &created;
}

void SlotSymbol::ShowSymbol() {
  symbolShown_ = true;
  ApplyVisibility();
}

void SlotSymbol::HideSymbol() {
  symbolShown_ = false;
  ApplyVisibility();
}

void SlotSymbol::SetOnWindowRow(bool onRow) {
  if (onRow == onWindowRow_) return;
  onWindowRow_ = onRow;
  ApplyVisibility();
}

void SlotSymbol::ApplyVisibility() {
  // Both flags must be true. ShowSymbol on a tile off the window rows is only remembered, and
  // takes effect once SetOnWindowRow(true) is called.
  if (eng::SpriteRenderer* r = Renderer()) r->SetEnabled(symbolShown_ && onWindowRow_);
}

eng::SpritePtr SlotSymbol::GetSprite() const { return Icon ? Icon->iconSprite : nullptr; }

int SlotSymbol::GetSortingOrder() const {
  const eng::SpriteRenderer* r = Renderer();
  return r ? r->SortingOrder() : defaultSortingOrder;
}

int SlotSymbol::GetSortingLayerID() const {
  const eng::SpriteRenderer* r = Renderer();
  return r ? r->SortingLayerID() : defaultSortingLayerID;
}

SlotSymbol* SlotSymbol::GetAlias() const {
  // The search can return this tile too, so it is passed over.
  for (SlotSymbol* s : GetGameObject().GetComponentsInChildren<SlotSymbol>(true))
    if (s != this) return s;
  return nullptr;
}

SlotSymbol* SlotSymbol::SetAlias(const SlotSymbol& aliasTemplate) {
  eng::GameObject& created = eng::GameObject::Instantiate(aliasTemplate.GetGameObject(), &GetTransform());
  return created.GetComponent<SlotSymbol>();
}

std::string SlotSymbol::ToString() const {
  const eng::SpriteRenderer* r = Renderer();
  return r && r->GetSprite() ? r->GetSprite()->name : std::string("null sprite");
}

}  // namespace Kestrom
