#include "game/slot_tools/AdsControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kestrom {
namespace {

struct AdsControlSlot {
  explicit AdsControlSlot(eng::Engine&) {}
  eng::Ref<AdsControl> instance;
};

}  // namespace

AdsControl* AdsControl::Instance() {
  eng::Engine* engine = eng::Engine::TryGet();
  auto* slot = engine ? engine->TryService<AdsControlSlot>() : nullptr;
  return slot ? slot->instance.TryGet() : nullptr;
}

void AdsControl::Awake() {
  auto& slot = eng::Engine::Get().Service<AdsControlSlot>();
  if (slot.instance && slot.instance.TryGet() != this) {
    eng::Destroy(&GetGameObject());
    return;
  }
  slot.instance = this;
}

void AdsControl::OnDestroy() {
  if (eng::Engine* engine = eng::Engine::TryGet())
    if (auto* slot = engine->TryService<AdsControlSlot>(); slot && slot->instance.TryGet() == this)
      slot->instance = nullptr;
}

void AdsControl::ShowInterstitial(std::function<void()> /*opened*/, std::function<void()> /*closed*/) {
  eng::Log::Info(kHint);
}

void AdsControl::ShowRewardedAd(const std::string& /*adName*/, std::function<void()> /*opened*/,
                                std::function<void()> /*closed*/, std::function<void()> /*reward*/) {
  eng::Log::Info(kHint);
}

void AdsControl::ShowBanner() { eng::Log::Info(kHint); }

void AdsControl::HideBanner() { eng::Log::Info(kHint); }

}  // namespace Kestrom
