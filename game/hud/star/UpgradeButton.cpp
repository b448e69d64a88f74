/*
 * Opens the upgrade popup from the stage HUD and keeps a red dot in step with what the player can
 * afford. Start subscribes to the coin stream, and a coin change runs UpdateRedDot, which asks
 * CheckAnyUpgradeAvailable for a fresh answer from the save record.
 */
#include "game/hud/star/UpgradeButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"

void UpgradeButton::Start() {
  // The listener holds a Ref, so a click that comes after this component is gone does nothing.
  GetGameObject().GetOrAddComponent<eng::Button>().onClick.AddListener([self = eng::Ref<UpgradeButton>(this)] {
    if (UpgradeButton* b = self.TryGet()) b->OnClick();
  });
  UserDataSystem::Current()
      .Reactive.GetItem(E_ItemType::Coin_A)
      .Subscribe([this](const LargeNumber&) {
        try {
          UpdateRedDot();
        } catch (...) {
          // A failing check never breaks the coin stream.
        }
      })
      .AddTo(*this);
}

void UpgradeButton::ExecuteOnClick() {
  if (PopupManager* popups = PopupManager::GetInstance()) popups->Add(POPUP_KEY, E_PopupType::Default, {});
}

void UpgradeButton::UpdateRedDot() {
  if (eng::GameObject* dot = redDot.TryGet()) dot->SetActive(CheckAnyUpgradeAvailable());
}

bool UpgradeButton::CheckAnyUpgradeAvailable() {
  UserDataSystem& uds = UserDataSystem::Current();
  const LargeNumber coins = uds.GetItemCount(E_ItemType::Coin_A);
  const auto& map = uds.GetUD().DrillRecord.UpgradeMap;
  auto levelOf = [&map](E_DrillParts part) {
    const auto it = map.find(part);
    return it == map.end() ? 0 : it->second;
  };
  const int bodyLevel = levelOf(E_DrillParts::Body);
  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill}) {
    const int level = levelOf(part);
    // With Body at level 3 only Body's next price counts; with Body at 5 it is skipped and the
    // other three are tried at their own levels.
    if (level <= 4 && (part == E_DrillParts::Body || bodyLevel > 4) &&
        coins >= Balancing::GetCardUpgradeCost(static_cast<int>(part), level))
      return true;
  }
  return Balancing::IsUnlimitedUpgradeUnlocked() && coins >= Balancing::GetUnlimitedUpgradeCost();
}
