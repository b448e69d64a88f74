#pragma once
// Which sign-in services the running game uses: an engine service that hands out the current
// Google sign-in and authentication service, the local ones unless others were installed
// (tests install fakes), and the Apple sign-in, which exists on Apple's platforms only: none here
// unless a test installs one.
#include "sdk/signin/IAppleSignIn.h"
#include "sdk/signin/IAuthService.h"
#include "sdk/signin/IGoogleSignIn.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class SignIn {
 public:
  explicit SignIn(eng::Engine&) {}

  // The running engine's services (made on first use).
  static IGoogleSignIn& CurrentGoogle();
  static IAuthService& CurrentAuth();
  // None on this platform.
  static IAppleSignIn* CurrentApple();

  IGoogleSignIn& Google();
  IAuthService& Auth();
  void UseGoogle(std::shared_ptr<IGoogleSignIn> implementation) { google_ = std::move(implementation); }
  void UseAuth(std::shared_ptr<IAuthService> implementation) { auth_ = std::move(implementation); }
  void UseApple(std::shared_ptr<IAppleSignIn> implementation) { apple_ = std::move(implementation); }

 private:
  std::shared_ptr<IGoogleSignIn> google_;
  std::shared_ptr<IAuthService> auth_;
  std::shared_ptr<IAppleSignIn> apple_;
};

}  // namespace sdk
