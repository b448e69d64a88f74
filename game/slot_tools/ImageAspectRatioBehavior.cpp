/*
 * Compares the settings and the screen with what was last seen, and lays the image out again only
 * on a difference. CheckRatio sets dirty and refreshes the remembered copies; SetByRatio then
 * finds the neighbouring rows p and n, blends them into c and writes c to the transform and, if
 * asked, the sprite.
 */
#include "game/slot_tools/ImageAspectRatioBehavior.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace Kestrom {

void ImageAspectRatioBehavior::OnEnable() { CheckAndApply(); }

void ImageAspectRatioBehavior::Update() { CheckAndApply(); }

void ImageAspectRatioBehavior::CheckAndApply() {
  CheckRatio();
  if (dirty) SetByRatio();
}

void ImageAspectRatioBehavior::CheckRatio() {
  dirty = false;
  if (updateSprites != updateSpritesOld) {
    updateSpritesOld = updateSprites;
    dirty = true;
    // Returning here leaves the table copy and screen size untouched, so a change in them is still
    // noticed by the next check. The layout that follows uses currRatio as it stands.
    return;
  }
  // The copy follows the table's size; a table that shrank is a change too.
  dirty = ratiosOld.size() > ratios.size();
  ratiosOld.resize(ratios.size());
  for (size_t i = 0; i < ratios.size(); ++i) {
    if (!ratios[i].IsEqual(ratiosOld[i] ? &*ratiosOld[i] : nullptr)) {
      dirty = true;
      ratiosOld[i] = ratios[i];
    }
  }
  if (dirty) return;
  const eng::Engine& engine = eng::Engine::Get();
  if (engine.ScreenWidth() == width && engine.ScreenHeight() == height) return;
  width = engine.ScreenWidth();
  height = engine.ScreenHeight();
  // A 1920 x 1080 screen gives about 1.78; a height of 0 gives 0 instead of a division by zero.
  currRatio = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.f;
  dirty = true;
}

// Takes the rows in either order. With scale 1 at ratio 1 and scale 3 at ratio 2, ratio 1.5 gives
// t = 0.5, scale 2 and the upper sprite; ratio 2.5 gives t = 1.5 and scale 4. Equal ratios return
// r1, as their difference is the divisor.
std::optional<RatioToImage> ImageAspectRatioBehavior::RLerp(float ratio, const std::optional<RatioToImage>& r1,
                                                            const std::optional<RatioToImage>& r2) {
  if (!r1) return r2;
  if (!r2) return r1;
  if (r1->ratio == r2->ratio) return r1;
  const RatioToImage& lo = r1->ratio < r2->ratio ? *r1 : *r2;
  const RatioToImage& hi = r1->ratio < r2->ratio ? *r2 : *r1;
  const float t = (ratio - lo.ratio) / (hi.ratio - lo.ratio);
  return RatioToImage(ratio, lo.lScale + (hi.lScale - lo.lScale) * t, lo.lPosition + (hi.lPosition - lo.lPosition) * t,
                      t >= 0.5f ? hi.sprite : lo.sprite);
}

void ImageAspectRatioBehavior::SetByRatio() {
  if (ratios.empty()) return;
  std::vector<RatioToImage> sorted = ratios;
  // A sorted copy leaves the order of the public table alone, and rows of equal ratio keep their
  // table order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.ratio < b.ratio; });
  p.reset();
  n.reset();
  if (sorted.size() == 1) {
    c = sorted[0];
  } else if (currRatio <= sorted.front().ratio) {
    p = sorted[0];
    n = sorted[1];
  } else if (currRatio >= sorted.back().ratio) {
    p = sorted[sorted.size() - 2];
    n = sorted.back();
  } else {
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
      if (sorted[i].ratio <= currRatio && currRatio < sorted[i + 1].ratio) {
        p = sorted[i];
        n = sorted[i + 1];
        break;
      }
  }
  if (sorted.size() > 1) c = p && n ? RLerp(currRatio, p, n) : RatioToImage(currRatio, 1, eng::Vector3(0.f), nullptr);
  if (updateSprites) SetSprite(c->sprite);
  GetTransform().SetLocalPosition(c->lPosition);
  GetTransform().SetLocalScale(eng::Vector3(c->lScale, c->lScale, c->lScale));
  dirty = false;
}

// An Image, assigned or found on the object, wins over a SpriteRenderer and is also resized to its
// new sprite.
void ImageAspectRatioBehavior::SetSprite(const eng::SpritePtr& sprite) {
  eng::Image* img = image.TryGet();
  if (!img) img = GetComponent<eng::Image>();
  if (img) {
    img->SetSprite(sprite);
    img->SetNativeSize();
    return;
  }
  eng::SpriteRenderer* r = spriteRenderer.TryGet();
  if (!r) r = GetComponent<eng::SpriteRenderer>();
  if (r) r->SetSprite(sprite);
}

}  // namespace Kestrom
