/*
 * Holds the single sign-in object of the engine and stands in for its sign-in steps with a logged
 * hint. Awake claims the instance, Start launches the step only for the holder, and OnDestroy
 * gives the claim back.
 */
#include "game/slot_tools/ServicesLogin.h"

#include "engine/config/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"
#include "game/slot_tools/SingleInstance.h"

#include <string>

namespace Kestrom {
namespace {

// The step runs on a worker; its hint is logged back on the main thread, where the log's other
// writers are.
eng::Task<void> LogHint() {
  // The step captures nothing of the component, so it does not depend on the component outliving
  // the worker.
  auto step = [] { return std::string(ServicesLogin::kHint); };
  const std::string hint = co_await eng::RunOnWorker(std::move(step));
  eng::Log::Info(hint);
}

}  // namespace

ServicesLogin* ServicesLogin::Instance() { return SingleInstance<ServicesLogin>::Get(); }

void ServicesLogin::Awake() { SingleInstance<ServicesLogin>::Claim(*this); }

void ServicesLogin::Start() {
  // A duplicate that failed to claim the instance can still reach Start; the check keeps it from
  // logging the hint again.
  if (Instance() == this) InitializeAndSignIn().Forget();
}

void ServicesLogin::OnDestroy() { SingleInstance<ServicesLogin>::Release(*this); }

eng::Task<void> ServicesLogin::InitializeAndSignIn() { return LogHint(); }

eng::Task<void> ServicesLogin::InitializeServices() { return LogHint(); }

bool ServicesLogin::IsInternetReachable() {
  // Any state other than NotReachable counts as connected, and each call logs its answer.
  const bool reachable = eng::Device::InternetReachability() != eng::NetworkReachability::NotReachable;
  eng::Log::Info(reachable ? "Connected to Network" : "Error. Please Check your internet connection!");
  return reachable;
}

}  // namespace Kestrom
