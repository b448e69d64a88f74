/*
 * Records sign-ins by index and lets the test settle each one once through Answer, which Succeed
 * also uses.
 */
#include "sdk/signin/FakeAuthService.h"

#include <stdexcept>
#include <utility>

namespace sdk {

void FakeAuthService::SignInWithCredential(const AuthCredential& credential, ResultHandler onResult) {
  requests.push_back(Request{credential, std::move(onResult), false});
}

void FakeAuthService::SignOut() {
  ++signOutCount;
  currentUser.reset();
}

void FakeAuthService::Answer(size_t i, const AuthResult& result) {
  Request& request = requests.at(i);
  if (request.answered) throw std::logic_error("the sign-in was already answered");
  request.answered = true;
  // Set before the handler runs, so the handler already sees the new user; a failed result leaves
  // the previous user in place.
  if (result.status == AuthResult::Status::Success && result.user) currentUser = result.user;
  // A copy, because a handler that signs in again can grow requests and invalidate the reference.
  ResultHandler handler = request.onResult;
  if (handler) handler(result);
}

void FakeAuthService::Succeed(size_t i, const std::string& userId) {
  AuthResult result;
  result.status = AuthResult::Status::Success;
  result.user = AuthUser{userId};
  Answer(i, result);
}

}  // namespace sdk
