/*
 * Fades or reveals an object's visuals by overwriting their alpha after a delay. SetOpacity only
 * schedules; set_opacity does the work and visits each of the four component types in turn through
 * the same two templates.
 */
#include "game/slot_tools/SetNewOpacity.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/TweenExt.h"

namespace Kestrom {
namespace {

template <class T>
void SetAlpha(T& item, float alpha) {
  eng::Color c = item.GetColor();
  c.a = alpha;
  item.SetColor(c);
}

template <class T>
void SetAlphaOn(const eng::GameObject& go, bool children, float alpha) {
  // Without children, only the one component that GetComponent returns for the type is changed.
  if (children) {
    for (T* item : go.GetComponentsInChildren<T>()) SetAlpha(*item, alpha);
  } else if (T* item = go.GetComponent<T>()) {
    SetAlpha(*item, alpha);
  }
}

}  // namespace

void SetNewOpacity::SetOpacity() {
  // The object may be destroyed before the delay ends, so the callback holds a reference it can
  // test. newOpacity and andForChildren are read when it fires, not when it is scheduled.
  const eng::Ref<SetNewOpacity> self(this);
  TweenExt::DelayAction(&GetGameObject(), delay, [self] {
    if (SetNewOpacity* s = self.TryGet()) s->set_opacity();
  });
}

void SetNewOpacity::set_opacity() {
  const eng::GameObject& go = GetGameObject();
  SetAlphaOn<eng::Text>(go, andForChildren, newOpacity);
  SetAlphaOn<eng::WorldText>(go, andForChildren, newOpacity);
  SetAlphaOn<eng::Image>(go, andForChildren, newOpacity);
  SetAlphaOn<eng::SpriteRenderer>(go, andForChildren, newOpacity);
}

}  // namespace Kestrom
