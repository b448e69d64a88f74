/*
 * Both spawn methods copy the template, place the copy, set its text and then call Play, which
 * starts two tweens: a rise, and a fade delayed so that both end together. The finished fade
 * destroys the object, so callers must not keep the returned reference beyond the animation. The
 * position has to be set before Play, because the rise's target is computed from the current one.
 */
#include "game/ui/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <stdexcept>

namespace {

FloatingText& CopyOf(const eng::GameObject& templ, eng::Transform* parent) {
  // Checked before Instantiate, so an unsuitable template throws without leaving a stray copy in
  // the scene.
  if (!templ.GetComponent<FloatingText>())
    throw std::invalid_argument("FloatingText::Spawn: the template " + templ.Name() + " has no FloatingText");
  eng::GameObject& go = eng::GameObject::Instantiate(templ, parent);
  // The template may be kept inactive, so the copy is switched on explicitly.
  go.SetActive(true);
  return *go.GetComponent<FloatingText>();
}

}  // namespace

FloatingText& FloatingText::Spawn(const eng::GameObject& templ, const eng::Vector3& worldPosition,
                                  const std::string& text) {
  FloatingText& ft = CopyOf(templ, nullptr);
  ft.GetTransform().SetPosition(worldPosition);
  ft.SetText(text);
  ft.Play(false);
  return ft;
}

FloatingText& FloatingText::SpawnAnchored(const eng::GameObject& templ, eng::RectTransform& parent,
                                          const eng::Vector2& anchoredPosition, const std::string& text) {
  FloatingText& ft = CopyOf(templ, &parent);
  if (auto* rect = dynamic_cast<eng::RectTransform*>(&ft.GetTransform())) rect->SetAnchoredPosition(anchoredPosition);
  ft.SetText(text);
  ft.Play(true);
  return ft;
}

const std::string& FloatingText::GetText() const { return text; }

void FloatingText::SetText(const std::string& value) {
  text = value;
  eng::GameObject& go = GetGameObject();
  if (auto* world = go.GetComponent<eng::WorldText>()) world->SetText(value);
  if (auto* ui = go.GetComponent<eng::Text>()) ui->SetText(value);
}

float FloatingText::Alpha() const {
  const eng::GameObject& go = GetGameObject();
  // A WorldText takes precedence when both kinds of text are present; with neither, the alpha
  // reads as 1.
  if (auto* world = go.GetComponent<eng::WorldText>()) return world->GetColor().a;
  if (auto* ui = go.GetComponent<eng::Text>()) return ui->GetColor().a;
  return 1.f;
}

void FloatingText::SetAlpha(float alpha) {
  eng::GameObject& go = GetGameObject();
  if (auto* world = go.GetComponent<eng::WorldText>()) {
    eng::Color c = world->GetColor();
    c.a = alpha;
    world->SetColor(c);
  }
  if (auto* ui = go.GetComponent<eng::Text>()) {
    eng::Color c = ui->GetColor();
    c.a = alpha;
    ui->SetColor(c);
  }
}

void FloatingText::Play(bool anchored) {
  eng::GameObject& go = GetGameObject();
  SetAlpha(1.f);
  // The floor keeps the tweens at a positive length even when duration is zero or negative.
  const float total = std::max(duration, 0.01f);
  // An anchored request on an object without a RectTransform falls through to the world-space
  // rise.
  if (auto* rect = anchored ? dynamic_cast<eng::RectTransform*>(&GetTransform()) : nullptr) {
    eng::Ref<eng::RectTransform> r(rect);
    const eng::Vector2 end = rect->AnchoredPosition() + eng::Vector2{0.f, riseDistance};
    rise = eng::Tweens::To(
        [r] {
          return r ? r->AnchoredPosition() : eng::Vector2{0.f, 0.f};
        },
        [r](eng::Vector2 v) {
          if (r) r->SetAnchoredPosition(v);
        },
        end, total);
  } else {
    rise = eng::Tweens::MoveY(GetTransform(), GetTransform().Position().y + riseDistance, total);
  }
  rise.SetEase(eng::Ease::OutQuad).SetLink(go);

  // Clamping keeps the delay below from going negative. With duration 0.8 and fadeDuration 0.4 the
  // fade waits 0.4 s and ends at 0.8 s; a fadeDuration of 2 becomes 0.8 with no delay.
  const float fadeTime = std::clamp(fadeDuration, 0.f, total);
  // The tween callbacks hold a Ref instead of a raw this, so they can test whether the component
  // still exists before touching it.
  eng::Ref<FloatingText> self(this);
  fade = eng::Tweens::To([self] { return self ? self->Alpha() : 0.f; },
                         [self](float a) {
                           if (self) self->SetAlpha(a);
                         },
                         0.f, fadeTime)
             .SetDelay(total - fadeTime)
             .SetEase(eng::Ease::InQuad)
             .SetLink(go)
             .OnComplete([self] {
               if (self) eng::Destroy(self->GetGameObject());
             });
}
