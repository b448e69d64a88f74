/*
 * Answers Google sign-ins without contacting Google. SignInSilently passes on the outcome given to
 * the constructor, SignIn passes success, and both go through Answer, which builds the whole
 * result at once and schedules the handler.
 */
#include "sdk/signin/LocalGoogleSignIn.h"

#include "engine/core/Scheduler.h"
#include "engine/storage/Crypto.h"

#include <stdexcept>
#include <string>

namespace sdk {

LocalGoogleSignIn::Outcome LocalGoogleSignIn::ParseOutcome(std::string_view text) {
  if (text == "success") return Outcome::Success;
  if (text == "failed") return Outcome::Failed;
  if (text == "canceled") return Outcome::Canceled;
  throw std::invalid_argument("signin.google_result must be \"success\", \"failed\" or \"canceled\", not \"" +
                              std::string(text) + "\"");
}

namespace {
// A cancel leaves the token and both error texts empty; only a failure fills the error texts. The
// handler is moved into the scheduled callback, so it does not run inside the caller's own call,
// and an empty handler is skipped.
void Answer(LocalGoogleSignIn::Outcome outcome, IGoogleSignIn::ResultHandler onResult) {
  GoogleSignInResult result;
  result.status = outcome;
  if (outcome == LocalGoogleSignIn::Outcome::Success) {
    result.idToken = "local-token-" + eng::Crypto::NewGuid().ToString('N');
  } else if (outcome == LocalGoogleSignIn::Outcome::Failed) {
    result.errorStatus = "SIGN_IN_REQUIRED";
    result.errorMessage = "no account is signed in on this device";
  }
  eng::Scheduler::Current().AtNextFrame([onResult = std::move(onResult), result] {
    if (onResult) onResult(result);
  });
}
}  // namespace

void LocalGoogleSignIn::SignInSilently(const GoogleSignInConfiguration&, ResultHandler onResult) {
  Answer(outcome_, std::move(onResult));
}

void LocalGoogleSignIn::SignIn(const GoogleSignInConfiguration&, ResultHandler onResult) {
  Answer(Outcome::Success, std::move(onResult));
}

}  // namespace sdk
