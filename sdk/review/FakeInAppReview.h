#pragma once
// A scriptable in-app review for tests: keeps the pending request until the test answers it and
// records the launches and the store pages opened.
#include "sdk/review/IInAppReview.h"

#include <string>
#include <vector>

namespace sdk {

class FakeInAppReview : public IInAppReview {
 public:
  void RequestReviewFlow(RequestHandler onResult) override;
  void LaunchReviewFlow(const std::string& reviewInfo) override { launches.push_back(reviewInfo); }
  void OpenStorePage(const std::string& url) override { openedPages.push_back(url); }
  // Answers the pending request (if any); true when one was pending.
  bool Answer(const ReviewRequestResult& result);

  int requests = 0;
  std::vector<std::string> launches;
  std::vector<std::string> openedPages;

 private:
  RequestHandler pending_;
};

}  // namespace sdk
