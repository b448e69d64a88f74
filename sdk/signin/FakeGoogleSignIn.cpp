/*
 * Keeps quiet and interactive sign-ins in one list, in call order, and lets the test settle each
 * one once by its index.
 */
#include "sdk/signin/FakeGoogleSignIn.h"

#include <stdexcept>
#include <utility>

namespace sdk {

void FakeGoogleSignIn::SignInSilently(const GoogleSignInConfiguration& configuration, ResultHandler onResult) {
  // Thrown before anything is recorded, so a refused sign-in leaves no request to answer.
  if (failWith) throw std::runtime_error(*failWith);
  requests.push_back(Request{configuration, std::move(onResult), false});
}

void FakeGoogleSignIn::SignIn(const GoogleSignInConfiguration& configuration, ResultHandler onResult) {
  if (failWith) throw std::runtime_error(*failWith);
  // The final true marks the request as interactive; SignInSilently leaves that field at its
  // default, false.
  requests.push_back(Request{configuration, std::move(onResult), false, true});
}

void FakeGoogleSignIn::Answer(size_t i, const GoogleSignInResult& result) {
  Request& request = requests.at(i);
  if (request.answered) throw std::logic_error("the Google sign-in was already answered");
  request.answered = true;
  // Copied first, since a new sign-in from the handler can reallocate requests while it runs.
  ResultHandler handler = request.onResult;
  if (handler) handler(result);
}

void FakeGoogleSignIn::Succeed(size_t i, const std::string& idToken) {
  GoogleSignInResult result;
  result.status = GoogleSignInResult::Status::Success;
  result.idToken = idToken;
  Answer(i, result);
}

}  // namespace sdk
