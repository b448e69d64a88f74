#pragma once
// Lifts the bottom edge of a screen area above a banner advert and the device's bottom safe
// area, every 10 s while banners are available and initialised (and the game is not paused).
// The padding is always applied to the offsets the asset defines, so it never accumulates.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

#include <functional>

namespace eng {
class RectTransform;
}

class BannerAdsArea : public eng::UIBehaviour {
 public:
  ENG_CLONEABLE(BannerAdsArea)
  BannerAdsArea() = default;
  BannerAdsArea(const BannerAdsArea&) = default;

  static constexpr double CHECK_INTERVAL = 10.0;

  // What the area asks of the ad service and the ad SDK. The ad service reports banners as
  // available always and as initialised never (no banner is created); the SDK's adaptive banner
  // height for the full screen width is in density-independent units. One set per engine.
  struct AdQueries {
    std::function<bool()> isBannerAdsAvailable = [] { return true; };
    std::function<bool()> isBannerAdsInit = [] { return false; };
    std::function<float()> adaptiveBannerHeightDp = [] { return 50.f; };
  };
  static AdQueries& Ads();

  eng::Ref<eng::RectTransform> rectTransform;
  eng::Vector2 originalOffsetMin{0.f, 0.f};
  eng::Vector2 originalOffsetMax{0.f, 0.f};

  // Computes the padding (banner height in pixels + bottom safe-area inset, in canvas units of
  // "MainCanvas") and applies it.
  void AdjustBottomAreaPosition();
  // Lower-left offset = the remembered one raised by the padding; upper-right = the remembered one.
  void ApplyBottomPadding(float bottomPaddingInCanvas);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static bool BannersReady();
};
