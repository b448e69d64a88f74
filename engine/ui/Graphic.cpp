/*
 * Keeps an element registered with the UI system while it is enabled, and marks its layout and
 * drawing as changed when that state flips. Changing the colour marks drawing only. Hit tests
 * climb from the element to the root and stop at the first refusal.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentQuery.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

void Graphic::SetColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  SetDrawDirty();
}

Color Graphic::DrawColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetGameObject()); }

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
  bool groupsChecked = false;
  for (const GameObject* go = &GetGameObject(); go; go = go->Parent()) {
    for (const Component* c : go->GetComponents<Component>()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c)) {
        if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
      }
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c); group && !groupsChecked) {
        if (!group->BlocksRaycasts()) return false;
        // Only later groups stop counting; the climb goes on because a filter higher up can still
        // refuse the point.
        if (group->IgnoreParentGroups()) groupsChecked = true;
      }
    }
  }
  return true;
}

void Graphic::OnEnable() {
  UISystem::Get().AddGraphic(*this);
  SetLayoutDirty();
  SetDrawDirty();
}

void Graphic::OnDisable() {
  // TryGet can give null, and then there is no list to leave.
  if (UISystem* ui = UISystem::TryGet()) ui->RemoveGraphic(*this);
  SetLayoutDirty();
  SetDrawDirty();
}

void Graphic::SetLayoutDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

}  // namespace eng
