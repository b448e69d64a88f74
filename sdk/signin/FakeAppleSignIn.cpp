/*
 * Separates answering from delivery: a request stores its callback, the answering methods bind a
 * callback and its values into pending_, and Update runs that queue in order. Quick and
 * interactive logins share one callback slot, so AnswerLogin goes to whichever asked last.
 */
#include "sdk/signin/FakeAppleSignIn.h"

#include <utility>

namespace sdk {

void FakeAppleSignIn::GetCredentialState(const std::string& user, StateCallback onState) {
  stateRequests.push_back(user);
  onState_ = std::move(onState);
}

void FakeAppleSignIn::QuickLogin(const std::string& hashedNonce, LoginCallback onResult) {
  quickLogins.push_back(hashedNonce);
  onLogin_ = std::move(onResult);
}

void FakeAppleSignIn::LoginWithAppleId(const std::string& hashedNonce, LoginCallback onResult) {
  logins.push_back(hashedNonce);
  onLogin_ = std::move(onResult);
}

void FakeAppleSignIn::AnswerState(AppleCredentialState state, std::optional<AppleError> error) {
  // Taken out of its slot, so a second answer without a new request queues an entry that does
  // nothing.
  StateCallback callback = std::exchange(onState_, nullptr);
  pending_.push_back([callback, state, error] {
    if (callback) callback(state, error);
  });
}

void FakeAppleSignIn::AnswerLogin(const AppleLoginResult& result) {
  LoginCallback callback = std::exchange(onLogin_, nullptr);
  pending_.push_back([callback, result] {
    if (callback) callback(result);
  });
}

void FakeAppleSignIn::RaiseRevoked(const std::string& text) {
  // Copied rather than taken, so revocation can be raised repeatedly.
  RevokedCallback callback = onRevoked_;
  pending_.push_back([callback, text] {
    if (callback) callback(text);
  });
}

void FakeAppleSignIn::Update() {
  while (!pending_.empty()) {
    // Removed before it runs; an answer queued by the callback itself is still delivered in this
    // Update.
    std::function<void()> next = std::move(pending_.front());
    pending_.pop_front();
    next();
  }
}

}  // namespace sdk
