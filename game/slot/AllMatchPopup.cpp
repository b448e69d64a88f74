/*
 * Builds and drives a self-closing popup made entirely in code. Build assembles the objects and
 * wires the icon, the label and the symbol pictures into the component; SetSymbol and SetRewards
 * then fill them in for one result, and Start sets off the timed close. The UI objects are held
 * through references, so the methods test each one with TryGet and skip those that are gone.
 */
#include "game/slot/AllMatchPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/data/Balancing.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/SlotPayout.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <exception>

void AllMatchPopup::Start() {
  PopupRoot::Start();
  Proceed().Forget();
}

eng::Task<void> AllMatchPopup::Proceed() {
  try {
    co_await eng::Delay(CLOSE_DELAY_SECONDS);
    OnClickClose();
  } catch (const eng::OperationCanceled&) {
    // Cancellation passes through untouched, so that the handler below does not log it as an
    // error.
    throw;
  } catch (...) {
    eng::LogFailure("[AllMatchPopup] Proceed Error: ");
  }
}

void AllMatchPopup::SetSymbol(int symbolIndex) {
  // Padded to two digits, so 7 gives "Slot_07" and 12 gives "Slot_12"; Build must ask the registry
  // for names of the same form.
  const std::string name = fmt::format("Slot_{0:02}", symbolIndex);
  eng::SpritePtr match;
  for (const auto& sprite : slotIcons)
    if (sprite && sprite->name == name) {
      match = sprite;
      break;
    }
  // With no match this sets a null sprite, so an earlier symbol's picture is not left standing.
  if (eng::Image* icon = eventIcon.TryGet()) icon->SetSprite(match);
}

void AllMatchPopup::SetRewards(E_SlotEventType eventType, int rewardCount) {
  if (SlotPayout::IsCoin(eventType))
    ShowRewardAmountsWithLargeNumber(Balancing::GetCoinAmountFromMultiplier(LargeNumber(rewardCount)));
  else if (eventType == E_SlotEventType::None || SlotPayout::IsRaid(eventType))
    HideRewardAmounts();
  else
    ShowRewardAmounts(rewardCount);
}

void AllMatchPopup::ShowAmountText(const std::string& text) {
  for (const auto& ref : rewardAmounts)
    if (eng::Text* label = ref.TryGet()) {
      label->SetText(text);
      // Switches a label back on if HideRewardAmounts turned it off before.
      label->GetGameObject().SetActive(true);
    }
}

void AllMatchPopup::ShowRewardAmounts(int amount) { ShowAmountText(fmt::format("+{0}", amount)); }

void AllMatchPopup::ShowRewardAmountsWithLargeNumber(const LargeNumber& amount) {
  ShowAmountText(fmt::format("+{0}", AlphabeticNotationExtension::ToAlphabet(amount)));
}

void AllMatchPopup::HideRewardAmounts() {
  for (const auto& ref : rewardAmounts)
    if (eng::Text* label = ref.TryGet()) label->GetGameObject().SetActive(false);
}

eng::GameObject* AllMatchPopup::GetIcon() const {
  eng::Image* icon = eventIcon.TryGet();
  return icon ? &icon->GetGameObject() : nullptr;
}

eng::GameObject& AllMatchPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {760.f, 760.f});
  eng::Image& icon = PopupPrefabs::AddImage(panel, "EventIcon", {0.f, 80.f}, {320.f, 320.f});
  eng::Text& amount = PopupPrefabs::AddText(panel, "RewardAmount", {0.f, -200.f}, {600.f, 120.f});
  amount.SetFontSize(AMOUNT_FONT_SIZE);
  amount.SetAlignment(eng::TextAnchor::MiddleCenter);
  auto& popup = root.AddComponent<AllMatchPopup>();
  popup.eventIcon = &icon;
  popup.rewardAmounts.emplace_back(&amount);
  // Without a table the list stays empty, and SetSymbol then finds no picture.
  if (const auto rows = GameData::SlotSymbolData::Rows())
    for (const auto& row : *rows)
      if (row) popup.slotIcons.push_back(eng::SpriteRegistry::Get().Get(fmt::format("Slot_{0:02}", row->symbol)));
  return root;
}
