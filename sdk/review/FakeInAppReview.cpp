/*
 * Holds one review callback until Answer hands it a result; a newer request replaces an unanswered
 * one.
 */
#include "sdk/review/FakeInAppReview.h"

#include <utility>

namespace sdk {

void FakeInAppReview::RequestReviewFlow(RequestHandler onResult) {
  ++requests;
  pending_ = std::move(onResult);
}

bool FakeInAppReview::Answer(const ReviewRequestResult& result) {
  // Emptied before the call, so a request made inside the handler stays pending.
  RequestHandler handler = std::exchange(pending_, nullptr);
  if (!handler) return false;
  handler(result);
  return true;
}

}  // namespace sdk
