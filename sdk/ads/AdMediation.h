#pragma once
// Which ad-mediation SDK the running game uses: the local one (from the settings "ads.*")
// unless another was installed (tests install a fake). An engine service.
#include "sdk/ads/IAdMediation.h"

#include <memory>

namespace eng {
class Engine;
class Settings;
}  // namespace eng

namespace sdk {

class AdMediation {
 public:
  explicit AdMediation(eng::Engine&) {}
  static IAdMediation& Current();
  // Throws eng::SettingsError, one line naming the key and the value, when an "ads.*" setting of
  // the SDK is out of range: the outcomes "ads.load_result" and "ads.reward_result", the times
  // "ads.init_delay_seconds" and "ads.load_seconds" (0 or more), "ads.revenue_usd" (0 or more) and
  // the unit ids ("ads.reward_unit_main", "ads.interstitial_unit_main", "ads.banner_unit": empty
  // or 16 lower-case hex digits; each of "ads.reward_unit_steps" and
  // "ads.interstitial_unit_steps": 16 lower-case hex digits).
  static void CheckSettings(const eng::Settings& settings);

  IAdMediation& Get();
  void Use(std::shared_ptr<IAdMediation> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<IAdMediation> current_;
};

}  // namespace sdk
