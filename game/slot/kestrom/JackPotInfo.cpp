/*
 * Keeps one saved jackpot amount on display in up to two text components. The amount is read once
 * at start; after that the component relies on the jackpot event, which carries changes for other
 * machines too, so the handler takes only those whose machine and jackpot names both match its
 * own.
 */
#include "game/slot/kestrom/JackPotInfo.h"

#include "engine/core/Engine.h"
#include "game/slot/kestrom/GameEvents.h"
#include "game/slot/kestrom/JackPot.h"

namespace Kestrom {

void JackPotInfo::Start() {
  Amount = GetAmount();
  // The handler captures a Ref instead of this, so an event raised after the component is gone
  // finds nothing and does nothing.
  const eng::Ref<JackPotInfo> self(this);
  changeId_ = GameEvents::ChangeJackpotEvent().Add(
      [self](const std::string& machine_id, const std::string& jp_name, int64_t amount) {
        if (JackPotInfo* info = self.TryGet()) info->ChangeAmountEventHandler(machine_id, jp_name, amount);
      });
  RefreshOutput(Amount);
}

void JackPotInfo::OnDestroy() {
  // The hub goes with its engine: when it is already gone there is nothing to undo.
  if (eng::Engine* engine = eng::Engine::TryGet())
    if (auto* hub = engine->TryService<GameEvents::State>()) hub->changeJackpotEvent.Remove(changeId_);
  changeId_ = 0;
}

int64_t JackPotInfo::GetAmount() const { return JackPot::GetJPAmount(machineID, jpName, defaultValue); }

void JackPotInfo::RefreshOutput(int64_t newAmount) {
  if (!IsAlive()) return;
  const std::string text = JackPot::FormatAmount(newAmount, coinsFormat);
  if (eng::Text* t = amountText.TryGet()) t->SetText(text);
  if (eng::WorldText* t = amountTextMesh.TryGet()) t->SetText(text);
}

void JackPotInfo::ChangeAmountEventHandler(const std::string& machine_id, const std::string& jp_name, int64_t amount) {
  if (machine_id != machineID || jp_name != jpName) return;
  Amount = amount;
  RefreshOutput(Amount);
}

}  // namespace Kestrom
