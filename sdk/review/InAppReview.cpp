/*
 * Picks the running engine's in-app review and validates the two settings behind it. CheckSettings
 * and Get put review.request_result through the same ParseOutcome, so a text that passes the check
 * can also build the local review.
 */
#include "sdk/review/InAppReview.h"

#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "sdk/review/LocalInAppReview.h"

#include <stdexcept>

namespace sdk {

IInAppReview& InAppReview::Current() { return eng::Engine::Get().Service<InAppReview>().Get(); }

std::string InAppReview::StorePageUrl() { return eng::Environment::Get().GetSettings().GetString("review.store_url"); }

void InAppReview::CheckSettings(const eng::Settings& settings) {
  const std::string result = settings.GetString("review.request_result");
  try {
    // Only the throw matters here and the parsed outcome is dropped; the catch turns it into a
    // SettingsError.
    LocalInAppReview::ParseOutcome(result);
  } catch (const std::invalid_argument&) {
    throw eng::SettingsError("setting 'review.request_result' must be \"success\" or \"error\", not \"" +
                             eng::MessageValue(result) + "\"");
  }
  const std::string url = settings.GetString("review.store_url");
  if (!IsStorePageAddress(url)) {
    throw eng::SettingsError("setting 'review.store_url' must be an https address with a host and no spaces, not \"" +
                             eng::MessageValue(url) + "\"");
  }
}

IInAppReview& InAppReview::Get() {
  // The setting is read when nothing is installed yet; a later change to it does not reach the
  // object made here.
  if (!current_) {
    current_ = std::make_shared<LocalInAppReview>(
        LocalInAppReview::ParseOutcome(eng::Environment::Get().GetSettings().GetString("review.request_result")));
  }
  return *current_;
}

}  // namespace sdk
