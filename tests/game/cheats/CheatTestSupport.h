#pragma once
// What the cheat panel tests share: a player with 3 stars, the panel opened through the launcher
// and wired, the log, and helpers that type into the panel's inputs and press its buttons.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/cheats/CheatPopupLauncher.h"
#include "game/cheats/XXX_CheatPopup.h"
#include "tests/game/core/PlayerDataTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace cheat_test {

class CheatPopupTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    record->StarCount = 3;
  }

  XXX_CheatPopup& Open() {
    CheatPopupLauncher::Open();
    Frames(1);  // wired on its first frame
    auto* panel = eng::GameObject::FindObjectOfType<XXX_CheatPopup>();
    if (!panel) throw std::logic_error("no cheat panel");
    return *panel;
  }

  static std::string TextAt(const std::string& path) {
    eng::GameObject* go = eng::GameObject::Find(path);
    if (!go || !go->GetComponent<eng::Text>()) return "<missing " + path + ">";
    return go->GetComponent<eng::Text>()->GetText();
  }

  static void SetInput(const eng::Ref<eng::InputField>& field, const std::string& text) {
    field.TryGet()->SetText(text);
  }
  static void Press(eng::Button* button) { button->Press(); }
  static void Press(const eng::Ref<eng::Button>& button) { button.TryGet()->Press(); }

  // Chooses the item dropdown's entry of that member name.
  static void ChooseItem(XXX_CheatPopup& panel, const std::string& name) {
    eng::Dropdown* d = panel.itemTypeDropdown.TryGet();
    for (size_t i = 0; i < d->Options().size(); ++i)
      if (d->Options()[i].text == name) {
        d->SetValue(static_cast<int>(i));
        return;
      }
    throw std::logic_error("no item entry " + name);
  }

  std::string Toast(XXX_CheatPopup& panel) const { return panel.toastText.TryGet()->GetText(); }

  testing_support::LogCapture logs;
  UserData* record = nullptr;
};

}  // namespace cheat_test
