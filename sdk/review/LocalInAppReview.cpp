/*
 * Stands in for the store's review on this platform. The outcome given at construction decides the
 * answer to every request, and a store page must pass the address check before the external opener
 * is started.
 */
#include "sdk/review/LocalInAppReview.h"

#include "engine/core/Log.h"
#include "engine/core/Process.h"
#include "engine/core/Scheduler.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace sdk {

bool IsStorePageAddress(const std::string& url) {
  static const std::string scheme = "https://";
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
  // Unsigned, so that bytes from 0x80 up do not compare as negative and get refused as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url[scheme.size()] != '/';
}

LocalInAppReview::Outcome LocalInAppReview::ParseOutcome(std::string_view text) {
  if (text == "success") return Outcome::Success;
  if (text == "error") return Outcome::Error;
  throw std::invalid_argument("review.request_result must be \"success\" or \"error\", not \"" + std::string(text) +
                              "\"");
}

void LocalInAppReview::RequestReviewFlow(RequestHandler onResult) {
  ReviewRequestResult result;
  if (outcome_ == Outcome::Success) {
    result.ok = true;
    result.reviewInfo = "local-review";
  } else {
    result.error = "ReviewUnavailable";
  }
  // The result is already known, but the handler waits for the next frame, after the caller has
  // finished its own step. The lambda holds its own handler and result and does not use this
  // object.
  eng::Scheduler::Current().AtNextFrame([onResult = std::move(onResult), result] {
    if (onResult) onResult(result);
  });
}

void LocalInAppReview::LaunchReviewFlow(const std::string& reviewInfo) {
  eng::Log::Info("[InAppReview] Review flow launched ({})", reviewInfo);
}

void LocalInAppReview::OpenStorePage(const std::string& url) {
  if (!IsStorePageAddress(url)) {
    eng::Log::Warning("[InAppReview] The store page is not an https address; it is not opened: '{}'", url);
    return;
  }
  if (!eng::StartDetached({"xdg-open", url}))
    eng::Log::Warning("[InAppReview] No address opener is available for the store page.");
}

}  // namespace sdk
