/*
 * Puts a button on the stage's canvas that opens the cheat panel, and keeps the panel to one
 * instance. The button's click and the static Open both end in OpenPanel, which creates the panel
 * object or, if one exists, only logs.
 */
#include "game/cheats/CheatPopupLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cheats/XXX_CheatPopup.h"

void CheatPopupLauncher::OpenCheatPopup() { OpenPanel(); }

void CheatPopupLauncher::Open() {
  // Works without a button in the scene, since OpenPanel needs no launcher.
  if (CheatPopupLauncher* launcher = eng::GameObject::FindObjectOfType<CheatPopupLauncher>())
    launcher->OpenCheatPopup();
  else
    OpenPanel();
}

void CheatPopupLauncher::OpenPanel() {
  // The argument extends the search to inactive objects, so a hidden panel also blocks a second
  // one.
  if (eng::GameObject::FindObjectOfType<XXX_CheatPopup>(true)) {
    eng::Log::Info("[CheatPopupLauncher] Cheat popup is already open");
    return;
  }
  eng::RectTransform& rt = eng::RectTransform::Create(XXX_CheatPopup::OBJECT_NAME);
  rt.GetGameObject().AddComponent<XXX_CheatPopup>();
  eng::Log::Info("[CheatPopupLauncher] Cheat popup opened successfully.");
}

CheatPopupLauncher& CheatPopupLauncher::BuildButton(eng::Transform& canvas) {
  eng::RectTransform& rt = eng::RectTransform::Create(BUTTON_NAME, &canvas);
  // In the top bar, between the coin count and the option button.
  rt.SetAnchors({1.f, 1.f}, {1.f, 1.f});
  // Anchor and pivot are both the top right corner, so the offsets count from there: the button
  // spans 220 to 330 units from the right edge and 50 to 110 from the top.
  rt.SetPivot({1.f, 1.f});
  rt.SetSizeDelta({110.f, 60.f});
  rt.SetAnchoredPosition({-220.f, -50.f});
  auto& image = rt.GetGameObject().AddComponent<eng::Image>();
  // Black and opaque under a bold white label: readable over any stage, and under a popup's dim.
  image.SetColor({0.f, 0.f, 0.f, 1.f});
  auto& button = rt.GetGameObject().AddComponent<eng::Button>();
  button.SetTargetGraphic(&image);
  eng::RectTransform& label = eng::RectTransform::Create("Text", &rt);
  label.Stretch();
  auto& text = label.GetGameObject().AddComponent<eng::Text>();
  text.SetText("CHEAT");
  text.SetFontSize(26.f);
  text.SetFontStyle(eng::Text::FontStyle::Bold);
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  text.SetColor({1.f, 1.f, 1.f, 1.f});
  // The label covers the whole button and must not catch the pointer in place of the image.
  text.SetRaycastTarget(false);
  auto& launcher = rt.GetGameObject().AddComponent<CheatPopupLauncher>();
  // The listener checks this reference on each click, so a click after the launcher is destroyed
  // does nothing.
  eng::Ref<CheatPopupLauncher> self(&launcher);
  button.onClick.AddPersistentListener("CheatPopupLauncher", "OpenCheatPopup", [self] {
    if (CheatPopupLauncher* l = self.TryGet()) l->OpenCheatPopup();
  });
  return launcher;
}
