#pragma once
// The in-app review for play: a request ends in the next frame with the outcome of the setting
// "review.request_result" ("success" or "error"); a launch is only logged (this platform has no
// review flow); the store page goes to the desktop's address opener (xdg-open), started with
// fixed arguments and never through a shell.
#include "sdk/review/IInAppReview.h"

#include <string_view>

namespace sdk {

class LocalInAppReview : public IInAppReview {
 public:
  enum class Outcome { Success, Error };

  explicit LocalInAppReview(Outcome outcome) : outcome_(outcome) {}

  // std::invalid_argument naming the setting and the text when it is neither outcome.
  static Outcome ParseOutcome(std::string_view text);

  void RequestReviewFlow(RequestHandler onResult) override;
  void LaunchReviewFlow(const std::string& reviewInfo) override;
  void OpenStorePage(const std::string& url) override;

 private:
  Outcome outcome_;
};

}  // namespace sdk
