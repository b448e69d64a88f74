#pragma once
// Which in-app review the running game uses: the local one (from the settings) unless another
// was installed (tests install a fake). An engine service.
#include "sdk/review/IInAppReview.h"

#include <memory>
#include <string>

namespace eng {
class Engine;
class Settings;
}  // namespace eng

namespace sdk {

class InAppReview {
 public:
  explicit InAppReview(eng::Engine&) {}

  // The running engine's in-app review (made on first use).
  static IInAppReview& Current();
  // The store page of the app (the setting "review.store_url").
  static std::string StorePageUrl();
  // Throws eng::SettingsError naming the key when "review.request_result" is not "success" or
  // "error", or "review.store_url" is not an https address: checked with the other settings
  // before the game starts.
  static void CheckSettings(const eng::Settings& settings);

  IInAppReview& Get();
  void Use(std::shared_ptr<IInAppReview> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<IInAppReview> current_;
};

}  // namespace sdk
