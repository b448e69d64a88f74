/*
 * Keeps one rules object per engine that is never null: a neutral set stands in from construction,
 * and again whenever none is given.
 */
#include "game/stage/StageRules.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

class NeutralRules : public IStageRules {
 public:
  bool IsAutoRollUnlocked() const override { return true; }
  int GetMaxRollMultBonus() const override { return 0; }
  int GetStageClearRewardBonus() const override { return 0; }
  bool IsBoosterActive(E_BoostType) const override { return false; }
  bool ResetGoldRushTimer() override {
    eng::Log::Warning("[StageRules] No booster rules: the gold rush is not restarted");
    return false;
  }
};

}  // namespace

StageRules::StageRules(eng::Engine&) : rules_(std::make_shared<NeutralRules>()) {}

// The reference lives only as long as the registered object, so ask again after Use() rather than
// keeping it.
IStageRules& StageRules::Current() { return *eng::Engine::Get().Service<StageRules>().rules_; }

void StageRules::Use(std::shared_ptr<IStageRules> rules) {
  auto& self = eng::Engine::Get().Service<StageRules>();
  self.rules_ = rules ? std::move(rules) : std::make_shared<NeutralRules>();
}
