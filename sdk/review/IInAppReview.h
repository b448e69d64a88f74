#pragma once
// The store's in-app review: a request for the review information, which either gives it or an
// error (on the main thread); a launch of the review flow with that information, whose result is
// not reported; and the store's page for the app, opened where the review flow cannot run.
#include <functional>
#include <string>

namespace sdk {

struct ReviewRequestResult {
  bool ok = false;
  std::string reviewInfo;  // what LaunchReviewFlow takes; empty on an error
  std::string error;       // empty on success
};

class IInAppReview {
 public:
  using RequestHandler = std::function<void(const ReviewRequestResult&)>;

  virtual ~IInAppReview() = default;
  virtual void RequestReviewFlow(RequestHandler onResult) = 0;
  virtual void LaunchReviewFlow(const std::string& reviewInfo) = 0;
  // Opens the address in the platform's browser. Callers pass only https addresses
  // (IsStorePageAddress); implementations refuse any other.
  virtual void OpenStorePage(const std::string& url) = 0;
};

// An https address with a host and without spaces or control characters.
bool IsStorePageAddress(const std::string& url);

}  // namespace sdk
