/*
 * Keeps a screen area clear of the banner advert. Awake remembers the area's offsets, then Start
 * subscribes to a timer whose ticks, like Start itself, call AdjustBottomAreaPosition when
 * BannersReady allows it. The padding is worked out there and set by ApplyBottomPadding.
 */
#include "game/ui/BannerAdsArea.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace {

// The running engine's ad queries (a new engine starts with the defaults).
struct BannerAdQueries {
  explicit BannerAdQueries(eng::Engine&) {}
  BannerAdsArea::AdQueries queries;
};

}  // namespace

BannerAdsArea::AdQueries& BannerAdsArea::Ads() { return eng::Engine::Get().Service<BannerAdQueries>().queries; }

void BannerAdsArea::Awake() {
  eng::UIBehaviour::Awake();
  rectTransform = &GetRectTransform();
  originalOffsetMin = rectTransform->OffsetMin();
  originalOffsetMax = rectTransform->OffsetMax();
}

// An unset query counts as not ready.
bool BannerAdsArea::BannersReady() {
  const AdQueries& ads = Ads();
  return ads.isBannerAdsAvailable && ads.isBannerAdsAvailable() && ads.isBannerAdsInit && ads.isBannerAdsInit();
}

void BannerAdsArea::Start() {
  // A Ref, so a tick after the area's destruction finds nothing instead of a dangling pointer.
  eng::Ref<BannerAdsArea> self(this);
  eng::Observables::Interval(CHECK_INTERVAL, eng::TimeKind::Unscaled)
      .Subscribe([self](const long&) {
        BannerAdsArea* area = self.TryGet();
        // The timer runs on unscaled time and goes on during a pause, so the pause is tested here.
        if (area && eng::Time::TimeScale() != 0 && BannersReady()) area->AdjustBottomAreaPosition();
      })
      .AddTo(*this);
  if (BannersReady()) AdjustBottomAreaPosition();
}

void BannerAdsArea::AdjustBottomAreaPosition() {
  float scaleFactor = 1.f;
  if (eng::GameObject* main = eng::GameObject::Find("MainCanvas"))
    if (eng::Canvas* canvas = main->GetComponent<eng::Canvas>()) scaleFactor = canvas->ScaleFactor();
  const AdQueries& ads = Ads();
  const float bannerDp = ads.adaptiveBannerHeightDp ? ads.adaptiveBannerHeightDp() : 0.f;
  const float bottomInset = eng::Screen::SafeArea().y;
  // With 50 dp, density 2, an inset of 34 pixels and scale 2: (100 + 34) / 2 = 67 canvas units.
  ApplyBottomPadding((bannerDp * eng::Screen::Density() + bottomInset) / scaleFactor);
}

void BannerAdsArea::ApplyBottomPadding(float bottomPaddingInCanvas) {
  eng::RectTransform* rt = rectTransform.TryGet();
  if (!rt) return;
  rt->SetOffsetMin({originalOffsetMin.x, originalOffsetMin.y + bottomPaddingInCanvas});
  rt->SetOffsetMax(originalOffsetMax);
}
