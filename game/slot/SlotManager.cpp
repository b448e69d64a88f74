#include "game/slot/SlotManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/stage/DiceManager.h"
#include "game/stage/StageManager.h"
#include "game/tutorial/OnboardingSequence.h"

#include <algorithm>

namespace {

bool AllSet(const SlotOutcome::Reels& values) {
  return std::all_of(values.begin(), values.end(), [](int v) { return v >= 0; });
}

}  // namespace

void SlotManager::ShowLuckySlot() { eng::Log::Info("[SlotManager] ShowLuckySlot"); }

void SlotManager::RunLuckySlot() {
  eng::Log::Info("[SlotManager] RunLuckySlot: no slot machine yet, nothing is paid");
  RunAsync().Forget();
}

eng::Task<void> SlotManager::RunAsync() {
  co_await eng::Delay(RUN_SECONDS);
  HideSlotMachine();
}

void SlotManager::HideSlotMachine() {
  eng::Log::Info("[SlotManager] HideSlotMachine");
  // The dice's backdrop stays on after a Lucky roll until the slot goes away.
  if (DiceManager* dice = DiceManager::Instance())
    if (eng::GameObject* backdrop = dice->GetDimmed()) backdrop->SetActive(false);
  StageManager* sm = StageManager::Instance();
  if (sm && sm->GetState() != E_GameState::End) sm->SetState(E_GameState::Idle);
}

SlotManager& SlotManager::Build() { return eng::GameObject::Create(NAME).AddComponent<SlotManager>(); }

SlotOutcome::Reels SlotManager::DecideSlotSymbols() {
  if (OnboardingSequence::IsActive()) {
    const SlotOutcome::Reels onboarding = OnboardingSequence::GetFixedSlotValues();
    if (AllSet(onboarding)) {
      OnboardingSequence::ConsumeSlotValues();
      eng::Log::Info("[SlotManager] Using onboarding slot values: [{}, {}, {}]", onboarding[0], onboarding[1],
                     onboarding[2]);
      return onboarding;
    }
    return Outcome().Decide();
  }
  const SlotOutcome::Reels fixed = GetFixedSlotValues();
  if (AllSet(fixed)) {
    eng::Log::Info("[SlotManager] Using cheat slot values: [{}, {}, {}]", fixed[0], fixed[1], fixed[2]);
    return fixed;
  }
  return Outcome().Decide();
}

E_SlotEvent SlotManager::GetRandomSlotEvent() { return Outcome().GetRandomSlotEvent(); }

SlotOutcome::Reels SlotManager::GetRandomSlotReels(E_SlotEvent slotEvent) {
  return Outcome().GetRandomSlotReels(slotEvent);
}

SlotOutcome::Reels SlotManager::GenerateJackpotReels(const SlotOutcome::SymbolList& allSymbols) {
  return Outcome().GenerateJackpotReels(allSymbols);
}

SlotOutcome::Reels SlotManager::GenerateDoubleReels(const SlotOutcome::SymbolList& availableSymbols,
                                                    const SlotOutcome::SymbolList& allSymbols) {
  return Outcome().GenerateDoubleReels(availableSymbols, allSymbols);
}

SlotOutcome::Reels SlotManager::GenerateOneMatchReels(const SlotOutcome::SymbolList& availableSymbols,
                                                      const SlotOutcome::SymbolList& allSymbols) {
  return Outcome().GenerateOneMatchReels(availableSymbols, allSymbols);
}

SlotOutcome::Reels SlotManager::GenerateRandomReels() { return Outcome().GenerateRandomReels(); }

bool SlotManager::IsSymbolAvailable(const GameData::SlotSymbolData& data) const {
  return outcome_.IsSymbolAvailable(data);
}

void SlotManager::SetFixedSlotValues(int slot1, int slot2, int slot3) {
  FixedSlotValues& values = TesterValues();
  values.fixedSlot1Value = slot1;
  values.fixedSlot2Value = slot2;
  values.fixedSlot3Value = slot3;
  if (slot1 < 0 || slot2 < 0 || slot3 < 0)
    eng::Log::Info("[SlotManager] Slot unfixed");
  else
    eng::Log::Info("[SlotManager] Slot fixed: [{}, {}, {}]", slot1, slot2, slot3);
}

std::array<int, 3> SlotManager::GetFixedSlotValues() const {
  const FixedSlotValues& values = TesterValues();
  return {values.fixedSlot1Value, values.fixedSlot2Value, values.fixedSlot3Value};
}

SlotManager::FixedSlotValues& SlotManager::TesterValues() { return eng::Engine::Get().Service<FixedSlotValues>(); }

SlotOutcome& SlotManager::Outcome() {
  outcome_.SetRows(GameData::SlotSymbolData::SlotSymbolDataList.Get());
  return outcome_;
}
