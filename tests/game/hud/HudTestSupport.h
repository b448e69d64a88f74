#pragma once
// What the stage HUD tests share: a player record, the localization terms, the popup layer with
// the HUD's assets and stand-ins for the popups of other features, the onboarding steps written
// into the record, and a small HUD tree built in the test (no stage scene).
#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/UserData.h"
#include "game/hud/HudPrefabs.h"
#include "game/hud/UI_Stage.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/PopupRoot.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace hud_test {

class HudTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    Engine().Service<eng::Localization>().LoadFile(
        eng::Localization::DefaultTermsFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content"));
  }

  // The popup layer with its own, the HUD's and stand-in popups of the keys the HUD opens.
  void InitPopups() {
    eng::Assets& assets = Engine().Service<eng::Assets>();
    PopupPrefabs::RegisterAll(assets);
    HudPrefabs::RegisterAll(assets);
    for (const char* key : {UI_Stage::HISTORY_POPUP, UI_Stage::RANK_RESULT_POPUP, "PopupOption"})
      if (!assets.Contains(key))
        assets.RegisterPrefab(key, [key](eng::Transform* parent) -> eng::GameObject& {
          eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent, true, false);
          root.AddComponent<PopupRoot>();
          return root;
        });
    eng::Task<void> init = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
  }

  void Complete(std::initializer_list<E_TutorialStep> steps) {
    for (E_TutorialStep step : steps) record->TutorialProgress.CompletedSteps.insert(step);
  }
  void CompleteOnboarding() {
    Complete({E_TutorialStep::Roll_Mult_Button, E_TutorialStep::Upgrade_Complete, E_TutorialStep::FirstShield_Ready,
              E_TutorialStep::Onboarding_Complete});
  }

  // The open popup of that key (the layer names instances key + "(Clone)"), or none.
  static PopupRoot* OpenPopup(const std::string& key) {
    eng::GameObject* go = eng::GameObject::Find(key + "(Clone)");
    return go ? go->GetComponent<PopupRoot>() : nullptr;
  }
  // Closes the popup and lets its hide animation end.
  void Close(PopupRoot& popup) {
    popup.OnClickClose();
    Advance(0.5);
  }

  UserData* record = nullptr;
};

// A HUD tree of plain objects under the scene root: the multiplier container and description, the
// upgrade button, the shield row, the booster container (with "inner") and event buttons.
struct FakeHud {
  eng::GameObject* root = nullptr;
  eng::GameObject* mult = nullptr;
  eng::GameObject* desc = nullptr;
  eng::GameObject* upgrade = nullptr;
  eng::GameObject* shield = nullptr;
  eng::GameObject* boosts = nullptr;
  eng::GameObject* inner = nullptr;
  UI_Stage* hud = nullptr;

  eng::GameObject* Child(const std::string& path) const {
    eng::Transform* t = root->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
};

inline eng::GameObject& Rect(const std::string& name, eng::Transform& parent, bool active = true) {
  eng::GameObject& go = eng::RectTransform::Create(name, &parent).GetGameObject();
  go.SetActive(active);
  return go;
}

// `activeEventButtons` and `hiddenEventButtons` are named as the scene names them.
inline FakeHud BuildFakeHud(bool elementsActive = true, const std::vector<std::string>& activeEventButtons = {},
                            const std::vector<std::string>& hiddenEventButtons = {}) {
  FakeHud f;
  eng::RectTransform& root = eng::RectTransform::Create(UI_Stage::NAME);
  f.root = &root.GetGameObject();
  f.mult = &Rect("RollDiceMultButton", root, elementsActive);
  f.desc = &Rect("CurrentDiceMultiplier", root, elementsActive);
  f.upgrade = &Rect("UpgradeButton", root, elementsActive);
  f.shield = &Rect("ShieldContainer", root, elementsActive);
  f.boosts = &Rect("BoostButtonContainer", root, true);
  f.inner = &Rect("Inner", f.boosts->GetTransform(), true);
  eng::GameObject& events = Rect("EventButtons", root, true);
  for (const std::string& name : activeEventButtons) Rect(name, events.GetTransform(), true);
  for (const std::string& name : hiddenEventButtons) Rect(name, events.GetTransform(), false);
  auto& hud = f.root->AddComponent<UI_Stage>();
  hud.diceMultButtonContainer = f.mult;
  hud.diceMultDesc = f.desc;
  hud.upgradeButton = f.upgrade;
  hud.shieldContainer = f.shield;
  hud.boostButtonContainer = f.boosts;
  f.hud = &hud;
  return f;
}

}  // namespace hud_test
