/*
 * Builds the popup of one booster and keeps its time label current. Build creates the root and
 * panel, adds the component and sets its kind and label; from Start on, a timer calls
 * UpdateLeftTime, which asks BoostTimeText for the text. BuildPanel also serves
 * BoostGoldRushPopup, which adds its reward to the same panel.
 */
#include "game/hud/BoostPopup.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/Observables.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/events/EventWidgets.h"
#include "game/hud/BoostTimeText.h"
#include "game/ui/PopupPrefabs.h"

std::string BoostPopup::KeyFor(E_BoostType type) { return std::string("Popup_") + std::string(EnumToString(type)); }

void BoostPopup::Start() {
  PopupRoot::Start();
  timer_ = eng::Observables::Interval(UPDATE_SECONDS, eng::TimeKind::Unscaled).Subscribe([this](const long&) {
    UpdateLeftTime();
  });
}

void BoostPopup::SetBoostType(E_BoostType type) {
  boostType = type;
  UpdateLeftTime();
}

void BoostPopup::UpdateLeftTime() { SetLeftTimeText(BoostTimeText::For(boostType)); }

void BoostPopup::SetLeftTimeText(const std::string& text) {
  if (eng::Text* label = leftTimeText.TryGet()) label->SetText(text);
}

// leftTime is an output: the caller must store the label in the popup's leftTimeText, or the
// refreshes reach no label.
eng::Transform& BoostPopup::BuildPanel(eng::GameObject& root, E_BoostType type, eng::Text*& leftTime) {
  const std::string kind(EnumToString(type));
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {760.f, 820.f});
  // Its title the booster's name in words ("Gold Rush" for Boost_GoldRush), not its key.
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 330.f}, {660.f, 90.f});
  // rfind with position 0 tests for a prefix only, and 6 is the length of "Boost_":
  // Boost_DiceMatch passes "DiceMatch" to EventName. A kind without the prefix is passed whole.
  title.SetText(EventWidgets::EventName(kind.rfind("Boost_", 0) == 0 ? kind.substr(6) : kind));
  title.SetFontSize(52.f);
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  // Unlike the title, the sprite key keeps the full kind name, as in "item_Boost_GoldRush".
  PopupPrefabs::AddImage(panel, "Icon", {0.f, 170.f}, {180.f, 180.f}).SetSpriteKey("item_" + kind);
  leftTime = &PopupPrefabs::AddText(panel, "LeftTimeText", {0.f, 20.f}, {500.f, 70.f});
  leftTime->SetAlignment(eng::TextAnchor::MiddleCenter);
  PopupPrefabs::AddCloseButton(panel);
  return panel;
}

eng::GameObject& BoostPopup::Build(E_BoostType type, eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KeyFor(type), parent, true);
  eng::Text* time = nullptr;
  BuildPanel(root, type, time);
  auto& popup = root.AddComponent<BoostPopup>();
  popup.boostType = type;
  popup.leftTimeText = time;
  return root;
}
