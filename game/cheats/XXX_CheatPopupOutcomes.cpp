// The cheat panel's outcome and feature sections: dice, slot symbols, raid jumps, card
// collection, boosters, events and stage clear.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/cheats/CheatInput.h"
#include "game/cheats/XXX_CheatPopup.h"
#include "game/core/EnumTable.h"
#include "game/core/EventProgress.h"
#include "game/core/EventRecord.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/CollectionEventData.h"
#include "game/data/EventData.h"
#include "game/data/SlotSymbolData.h"
#include "game/events/E_EventStatus.h"
#include "game/events/EventHelper.h"
#include "game/hud/BoosterHelper.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/raids/BotHelper.h"
#include "game/slot/SlotManager.h"
#include "game/stage/DiceManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/SceneStackManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// The section builders share these two colours: kApply goes on buttons that set, add or activate
// something, kReset on those that undo or clear it.
const eng::Color kApply{0.3f, 0.7f, 0.3f, 1.f};
const eng::Color kReset{0.8f, 0.3f, 0.3f, 1.f};
// Doubles as a sentinel key: FillEventKeys stores it when no event row is usable, and the status
// and activation handlers compare against it before they look anything up.
constexpr const char* kNoEvents = "No Events";

// Maps a status to the hex colour for a rich text tag. Not started and expired share red. A status
// without a case falls through to the grey after the switch.
std::string StatusColor(E_EventStatus status) {
  switch (status) {
    case E_EventStatus::NotStarted:
    case E_EventStatus::Expired:
      return "#FF6B6B";
    case E_EventStatus::Active:
      return "#4ECDC4";
    case E_EventStatus::GracePeriod:
      return "#FFE66D";
  }
  return "#CCCCCC";
}

// Wraps the exception text in a red rich text tag, so it shows in colour only on a text that has
// rich text enabled, as the three status texts here do.
std::string ErrorStatus(const std::exception& e) {
  return std::string("<color=#FF6B6B>Error: ") + e.what() + "</color>";
}

}  // namespace

// ---- Building

void XXX_CheatPopup::BuildDiceSection(eng::Transform& content) {
  // Builds one label row and one button row for each die, then the apply and reset buttons. The
  // face buttons are kept in dice1Buttons and dice2Buttons so that UpdateDiceButtonStates can
  // recolour them later.
  eng::RectTransform& section = CreateSectionPanel(content, "Dice Section");
  CreateSectionTitle(section, "[주사위 치트]");
  // The width the six buttons ask for, from the screen width in device pixels.
  const float width = (static_cast<float>(eng::Screen::Width()) - 100.f) / 6.f - 10.f;
  // On a screen 1080 pixels wide the width above comes to (1080 - 100) / 6 - 10, about 153. The
  // loop runs once for each die and uses the same width for both.
  for (int die = 1; die <= 2; ++die) {
    eng::RectTransform& labelRow = CreateHorizontalRow(section, fmt::format("Dice{}LabelRow", die), 50.f);
    CreateLabelInRow(labelRow, fmt::format("주사위 {}:", die), 200.f);
    eng::Text& note =
        CreateFixedText(labelRow, "RandomLabel", {600.f, 40.f}, {600.f, 40.f}, 20.f, {0.7f, 0.7f, 0.7f, 0.8f}, false);
    note.SetText("(아무것도 선택하지 않으면 랜덤)");
    note.SetAlignment(eng::TextAnchor::MiddleLeft);
    eng::RectTransform& buttonRow = CreateHorizontalRow(section, fmt::format("Dice{}ButtonRow", die), 100.f);
    // Face f is stored at index f - 1, so face 1 sits at 0 and face 6 at 5. UpdateDiceButtonStates
    // relies on that order to turn an index back into a face.
    auto& buttons = die == 1 ? dice1Buttons : dice2Buttons;
    for (int face = 1; face <= 6; ++face)
      buttons[static_cast<size_t>(face - 1)] =
          eng::Ref<eng::Button>(&CreateDiceNumberButton(buttonRow, face, width, 100.f, face, die == 1));
  }
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  applyDiceButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "적용", 300.f, 100.f, kApply));
  resetDiceButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "초기화", 300.f, 100.f, kReset));
}

// Creates three empty dropdowns under their labels. Their entries are not set here but in
// FillSlotOptions, which WireOutcomes calls, so this must run before the wiring.
void XXX_CheatPopup::BuildSlotSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Slot Section");
  CreateSectionTitle(section, "[슬롯 치트]");
  eng::RectTransform& labels = CreateHorizontalRow(section, "SlotLabelsRow", 50.f);
  for (int i = 1; i <= 3; ++i) CreateLabelInRow(labels, fmt::format("슬롯 {}:", i), 250.f);
  eng::RectTransform& dropdowns = CreateHorizontalRow(section, "SlotDropdownsRow", 100.f);
  slot1Dropdown = eng::Ref<eng::Dropdown>(&CreateDropdownInRow(dropdowns, 250.f, 100.f));
  slot2Dropdown = eng::Ref<eng::Dropdown>(&CreateDropdownInRow(dropdowns, 250.f, 100.f));
  slot3Dropdown = eng::Ref<eng::Dropdown>(&CreateDropdownInRow(dropdowns, 250.f, 100.f));
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  applySlotButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "적용", 300.f, 100.f, kApply));
  resetSlotButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "초기화", 300.f, 100.f, kReset));
}

// Only creates the two buttons. WireOutcomes binds both to OnSceneTransitionClicked and tells them
// apart by the event type it passes.
void XXX_CheatPopup::BuildSceneTransitionSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Scene Transition Section");
  CreateSectionTitle(section, "[씬 전환]");
  eng::RectTransform& row = CreateCenterRow(section, "SceneButtonRow", 100.f);
  attackButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "[공격]", 300.f, 100.f, {0.9f, 0.3f, 0.3f, 1.f}));
  stealButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "[도둑]", 300.f, 100.f, {0.9f, 0.6f, 0.2f, 1.f}));
}

void XXX_CheatPopup::BuildCollectionSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Collection Section");
  CreateSectionTitle(section, "[컬렉션 치트]");
  eng::RectTransform& status = CreateCenterRow(section, "StatusRow", 70.f);
  collectionStatusText = eng::Ref<eng::Text>(
      &CreateFixedText(status, "CollectionStatus", {800.f, 70.f}, {800.f, 60.f}, 28.f, {1.f, 0.9f, 0.6f, 1.f}));
  // UpdateCollectionStatus writes colour tags into this text, and without rich text they would
  // appear as plain characters. The reference was filled one statement earlier, so it is used
  // without a null test.
  collectionStatusText.TryGet()->SetRichTextEnabled(true);
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  addAllCardsButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "모든 카드 추가", 380.f, 100.f, kApply));
  clearAllCardsButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "모든 카드 삭제", 380.f, 100.f, kReset));
}

// The type dropdown stays empty until FillBoosterTypes runs, and the duration field gets its
// content type and starting text in WireOutcomes.
void XXX_CheatPopup::BuildBoosterSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Booster Section");
  CreateSectionTitle(section, "[부스터 치트]");
  eng::RectTransform& typeRow = CreateHorizontalRow(section, "TypeRow", 100.f);
  CreateLabelInRow(typeRow, "부스터:", 220.f);
  boosterTypeDropdown = eng::Ref<eng::Dropdown>(&CreateDropdownInRow(typeRow, 600.f, 100.f));
  eng::RectTransform& durationRow = CreateHorizontalRow(section, "DurationRow", 100.f);
  CreateLabelInRow(durationRow, "지속 시간 (분):", 220.f);
  boosterDurationInput = eng::Ref<eng::InputField>(&CreateInputFieldInRow(durationRow, "30", 250.f, 100.f));
  eng::RectTransform& status = CreateCenterRow(section, "StatusRow", 70.f);
  boosterStatusText = eng::Ref<eng::Text>(
      &CreateFixedText(status, "BoosterStatus", {800.f, 70.f}, {800.f, 60.f}, 28.f, {1.f, 1.f, 1.f, 1.f}));
  // Needed for the colour tags that UpdateBoosterStatus and ErrorStatus put in the text.
  boosterStatusText.TryGet()->SetRichTextEnabled(true);
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  activateBoosterButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "활성화", 300.f, 100.f, kApply));
  deactivateBoosterButton = eng::Ref<eng::Button>(&CreateButtonInRow(row, "비활성화", 300.f, 100.f, kReset));
}

// Creates the event dropdown, its status line and one activation button. FillEventKeys supplies
// the entries, and UpdateEventStatus refreshes the status line when the selection changes.
void XXX_CheatPopup::BuildEventSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Event Section");
  CreateSectionTitle(section, "[이벤트 치트]");
  eng::RectTransform& dropdownRow = CreateHorizontalRow(section, "DropdownRow", 100.f);
  CreateLabelInRow(dropdownRow, "이벤트:", 180.f);
  eventKeyDropdown = eng::Ref<eng::Dropdown>(&CreateDropdownInRow(dropdownRow, 600.f, 100.f));
  eng::RectTransform& status = CreateCenterRow(section, "StatusRow", 70.f);
  eventStatusText = eng::Ref<eng::Text>(
      &CreateFixedText(status, "EventStatus", {700.f, 70.f}, {700.f, 50.f}, 28.f, {1.f, 1.f, 1.f, 1.f}));
  eventStatusText.TryGet()->SetRichTextEnabled(true);
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  activateEventButton =
      eng::Ref<eng::Button>(&CreateButtonInRow(row, "이벤트 활성화", 600.f, 100.f, {0.7f, 0.3f, 0.9f, 1.f}));
}

// The single button leads to OnClearStageClicked, which ends the running stage and closes the
// popup.
void XXX_CheatPopup::BuildClearStageSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Clear Stage Section");
  CreateSectionTitle(section, "[스테이지 클리어]");
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  clearStageButton =
      eng::Ref<eng::Button>(&CreateButtonInRow(row, "즉시 클리어", 600.f, 100.f, {0.9f, 0.6f, 0.2f, 1.f}));
}

// ---- Wiring

void XXX_CheatPopup::WireOutcomes() {
  // Section 2
  OnClick(applyDiceButton, &XXX_CheatPopup::OnApplyDiceClicked);
  OnClick(resetDiceButton, &XXX_CheatPopup::OnResetDiceClicked);
  // Reads the fixed values DiceManager already holds, so a reopened panel shows the current
  // choice. The face buttons must exist by now, because their colours are updated at once.
  LoadCurrentDiceSettings();
  // Section 3
  FillSlotOptions();
  OnClick(applySlotButton, &XXX_CheatPopup::OnApplySlotClicked);
  OnClick(resetSlotButton, &XXX_CheatPopup::OnResetSlotClicked);
  // Must follow FillSlotOptions: it selects entries by index, and those indexes only mean
  // something once the options are in the dropdowns.
  LoadCurrentSlotSettings();
  // Section 4
  OnClick(attackButton, [](XXX_CheatPopup& p) { p.OnSceneTransitionClicked(E_SlotEventType::Attack); });
  OnClick(stealButton, [](XXX_CheatPopup& p) { p.OnSceneTransitionClicked(E_SlotEventType::Steal); });
  // Section 7
  OnClick(addAllCardsButton, &XXX_CheatPopup::OnAddAllCardsClicked);
  OnClick(clearAllCardsButton, &XXX_CheatPopup::OnClearAllCardsClicked);
  UpdateCollectionStatus();
  // Section 8
  FillBoosterTypes();
  // The text is set without notifying listeners, so the default of 30 minutes is in place before
  // the user touches the field.
  if (eng::InputField* f = boosterDurationInput.TryGet()) {
    f->SetContentType(eng::InputField::ContentType::IntegerNumber);
    f->SetTextWithoutNotify("30");
  }
  OnClick(activateBoosterButton, &XXX_CheatPopup::OnActivateBoosterClicked);
  OnClick(deactivateBoosterButton, &XXX_CheatPopup::OnDeactivateBoosterClicked);
  // The dropdown listeners capture this reference rather than the raw pointer, and test it on each
  // call, so a callback that fires after the popup is gone does nothing.
  eng::Ref<XXX_CheatPopup> self(this);
  if (eng::Dropdown* d = boosterTypeDropdown.TryGet())
    d->onValueChanged.AddListener([self](int index) {
      if (XXX_CheatPopup* p = self.TryGet()) p->OnBoosterDropdownChanged(index);
    });
  // Needs the list from FillBoosterTypes, since UpdateBoosterStatus returns without writing
  // anything while boosterTypeList is empty.
  UpdateBoosterStatus();
  // Section 9
  FillEventKeys();
  if (eng::Dropdown* d = eventKeyDropdown.TryGet())
    d->onValueChanged.AddListener([self](int index) {
      if (XXX_CheatPopup* p = self.TryGet()) p->OnEventDropdownChanged(index);
    });
  OnClick(activateEventButton, &XXX_CheatPopup::OnActivateEventClicked);
  UpdateEventStatus();
  // Sections 10 to 12
  OnClick(resetDataButton, &XXX_CheatPopup::OnResetDataClicked);
  // The reset and unlock buttons are wired here, although their builders and handlers sit with the
  // player data sections.
  OnClick(unlockAllContentButton, &XXX_CheatPopup::OnUnlockAllContentClicked);
  OnClick(clearStageButton, &XXX_CheatPopup::OnClearStageClicked);
}

// ---- Dice

void XXX_CheatPopup::LoadCurrentDiceSettings() {
  // Copies the fixed pair from DiceManager into the two selections and recolours the buttons. With
  // no manager the selections stay as they are; an exception is logged as a warning and does not
  // stop the wiring.
  try {
    if (DiceManager* dice = DiceManager::Instance()) {
      std::tie(selectedDice1, selectedDice2) = dice->GetFixedDiceValues();
      UpdateDiceButtonStates();
    }
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Cheat] DiceManager not available: ") + e.what());
  }
}

// Works as a toggle: clicking 4 while 4 is selected gives 0, which stands for random, and clicking
// 5 instead moves the selection to 5. Only the panel changes here; DiceManager learns of it in
// OnApplyDiceClicked.
void XXX_CheatPopup::OnDice1ButtonClicked(int value) {
  selectedDice1 = value == selectedDice1 ? 0 : value;
  UpdateDiceButtonStates();
}

// Same toggle as for the first die, kept separate so that one die can be fixed while the other
// stays random.
void XXX_CheatPopup::OnDice2ButtonClicked(int value) {
  selectedDice2 = value == selectedDice2 ? 0 : value;
  UpdateDiceButtonStates();
}

// Repaints both rows from the two selections, so callers change a selection first and then call
// this.
void XXX_CheatPopup::UpdateDiceButtonStates() {
  for (int die = 1; die <= 2; ++die) {
    const auto& buttons = die == 1 ? dice1Buttons : dice2Buttons;
    const int chosen = die == 1 ? selectedDice1 : selectedDice2;
    // Index i stands for face i + 1. A selection of 0 matches no index, which leaves the whole row
    // in the plain colour. Missing buttons or images are skipped.
    for (size_t i = 0; i < buttons.size(); ++i)
      if (eng::Button* b = buttons[i].TryGet())
        if (eng::Image* image = b->GetGameObject().GetComponent<eng::Image>())
          image->SetColor(static_cast<int>(i) + 1 == chosen ? DICE_CHOSEN : DICE_PLAIN);
  }
}

void XXX_CheatPopup::OnApplyDiceClicked() {
  Guard("[Cheat] Error applying dice: ", [&] {
    DiceManager* dice = DiceManager::Instance();
    if (!dice) {
      ShowToast("주사위 매니저를 찾을 수 없습니다!");
      return;
    }
    // The selections are passed on unchanged, including 0 for a die that should stay random.
    dice->SetFixedDiceValues(selectedDice1, selectedDice2);
    // The toast has three forms: both dice fixed, both random, or a mix. Selections of 4 and 0
    // take the last one, which prints the number 4 and the word for random.
    if (selectedDice1 >= 1 && selectedDice2 >= 1)
      ShowToast(fmt::format("주사위 고정: {}, {}", selectedDice1, selectedDice2));
    else if (selectedDice1 < 1 && selectedDice2 < 1)
      ShowToast("주사위를 랜덤으로 설정");
    else
      ShowToast(fmt::format("주사위 설정: {}, {}", selectedDice1 >= 1 ? std::to_string(selectedDice1) : "랜덤",
                            selectedDice2 >= 1 ? std::to_string(selectedDice2) : "랜덤"));
  });
}

void XXX_CheatPopup::OnResetDiceClicked() {
  Guard("[Cheat] Error resetting dice: ", [&] {
    DiceManager* dice = DiceManager::Instance();
    if (!dice) {
      ShowToast("주사위 매니저를 찾을 수 없습니다!");
      return;
    }
    // Comes after the manager check, so when there is no manager the panel keeps its selection
    // instead of showing a reset that did not happen.
    selectedDice1 = selectedDice2 = 0;
    UpdateDiceButtonStates();
    dice->SetFixedDiceValues(0, 0);
    ShowToast("주사위를 랜덤으로 초기화");
  });
}

// ---- Slot symbols

std::vector<std::shared_ptr<const GameData::SlotSymbolData>> XXX_CheatPopup::OrderedSymbols() {
  // Collects the non-null symbol rows sorted by symbol value; a missing table gives an empty list.
  // FillSlotOptions, GetSymbolValueFromIndex and FindSymbolIndex all rebuild this list, so the
  // filter and the order here decide which symbol a dropdown entry means.
  std::vector<std::shared_ptr<const GameData::SlotSymbolData>> rows;
  if (const auto& list = GameData::SlotSymbolData::Rows())
    for (const auto& row : *list)
      if (row) rows.push_back(row);
  // The stable sort keeps rows with an equal symbol in table order, so repeated calls on an
  // unchanged table give the same positions.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->symbol < b->symbol; });
  return rows;
}

// Entry 0 is random, so the symbol at position i of OrderedSymbols becomes entry i + 1. The two
// lookup methods below depend on that offset of one.
void XXX_CheatPopup::FillSlotOptions() {
  std::vector<std::string> options{"랜덤"};
  // Rows of type Event are shown by their event key, since the type name alone would make them
  // look alike. Other rows use the name of their type.
  for (const auto& row : OrderedSymbols())
    options.push_back(row->evnet_type == E_SlotEventType::Event ? row->event_key : EnumToString(row->evnet_type));
  for (const auto* ref : {&slot1Dropdown, &slot2Dropdown, &slot3Dropdown}) SetEntries(*ref, options);
}

// Turns a dropdown entry into a symbol value. Entry 0 and entries past the end give -1, the value
// for random; entry 3 gives the symbol of rows[2].
int XXX_CheatPopup::GetSymbolValueFromIndex(int dropdownIndex) const {
  const auto rows = OrderedSymbols();
  if (dropdownIndex <= 0 || dropdownIndex > static_cast<int>(rows.size())) return -1;
  return rows[static_cast<size_t>(dropdownIndex - 1)]->symbol;
}

// The inverse of GetSymbolValueFromIndex: a symbol found at rows[2] gives entry 3. If several rows
// share the symbol the first one wins, and -1 means that no row has it.
int XXX_CheatPopup::FindSymbolIndex(int symbolValue) const {
  const auto rows = OrderedSymbols();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]->symbol == symbolValue) return static_cast<int>(i) + 1;
  return -1;
}

void XXX_CheatPopup::LoadCurrentSlotSettings() {
  try {
    // Shows the values SlotManager holds in the three dropdowns. It sets them without
    // notification, so loading does not count as a user's choice.
    SlotManager* slot = SlotManager::Instance();
    if (!slot) return;
    const std::array<int, 3> values = slot->GetFixedSlotValues();
    const std::array<eng::Dropdown*, 3> dropdowns{slot1Dropdown.TryGet(), slot2Dropdown.TryGet(),
                                                  slot3Dropdown.TryGet()};
    for (size_t i = 0; i < 3; ++i) {
      if (!dropdowns[i]) continue;
      // A negative value means random and selects entry 0. A symbol that is no longer in the table
      // leaves the dropdown at its present entry.
      if (values[i] < 0) {
        dropdowns[i]->SetValueWithoutNotify(0);
      } else if (const int index = FindSymbolIndex(values[i]); index >= 0) {
        dropdowns[i]->SetValueWithoutNotify(index);
      }
    }
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Cheat] SlotManager not available: ") + e.what());
  }
}

void XXX_CheatPopup::OnApplySlotClicked() {
  Guard("[Cheat] Error applying slot: ", [&] {
    SlotManager* slot = SlotManager::Instance();
    if (!slot) {
      ShowToast("슬롯 매니저를 찾을 수 없습니다!");
      return;
    }
    // A dropdown that no longer exists counts as entry 0, so its slot becomes random.
    auto indexOf = [](const eng::Ref<eng::Dropdown>& d) { return d.TryGet() ? d.TryGet()->Value() : 0; };
    const int v1 = GetSymbolValueFromIndex(indexOf(slot1Dropdown));
    const int v2 = GetSymbolValueFromIndex(indexOf(slot2Dropdown));
    const int v3 = GetSymbolValueFromIndex(indexOf(slot3Dropdown));
    slot->SetFixedSlotValues(v1, v2, v3);
    // The symbols are named only when all three are fixed. One negative value is enough for the
    // random message, while SetFixedSlotValues has already received the three values as chosen.
    if (v1 < 0 || v2 < 0 || v3 < 0)
      ShowToast("슬롯을 랜덤으로 설정");
    else
      ShowToast(fmt::format("슬롯 고정: {}, {}, {}", v1, v2, v3));
  });
}

void XXX_CheatPopup::OnResetSlotClicked() {
  Guard("[Cheat] Error resetting slot: ", [&] {
    SlotManager* slot = SlotManager::Instance();
    if (!slot) {
      ShowToast("슬롯 매니저를 찾을 수 없습니다!");
      return;
    }
    // The dropdowns return to entry 0 without notification, and the call below stores -1 three
    // times, the same value that entry 0 yields on apply.
    for (const auto* ref : {&slot1Dropdown, &slot2Dropdown, &slot3Dropdown})
      if (eng::Dropdown* d = ref->TryGet()) d->SetValueWithoutNotify(0);
    slot->SetFixedSlotValues(-1, -1, -1);
    ShowToast("슬롯을 랜덤으로 초기화");
  });
}

// ---- Raid jumps

void XXX_CheatPopup::OnSceneTransitionClicked(E_SlotEventType eventType) {
  // The click handler cannot wait for the task, so it lets it run on its own. For that reason the
  // coroutine catches and reports its exceptions itself.
  HandleDirectSceneTransition(eventType).Forget();
}

// Prepares the bots, picks a target and then pushes the matching raid scene. An event type other
// than Attack or Steal ends after the bot initialisation, with no scene and no toast.
eng::Task<void> XXX_CheatPopup::HandleDirectSceneTransition(E_SlotEventType eventType) {
  // The popup can be destroyed while the coroutine is suspended, so after the first wait it is
  // reached only through this reference, never through the bare this pointer.
  eng::Ref<XXX_CheatPopup> self(this);
  std::string error;
  try {
    co_await BotHelper::Initialize();
    if (eventType == E_SlotEventType::Attack || eventType == E_SlotEventType::Steal) {
      const bool attack = eventType == E_SlotEventType::Attack;
      // The bot is optional. When there is one, its id is stored as target before the scene is
      // pushed; when there is none, the scene is pushed all the same with the target left
      // untouched.
      const std::optional<BotUserData> bot = co_await BotHelper::GetArchenemyBot();
      if (bot) {
        if (attack)
          BotHelper::SetAttackBot(bot->Id);
        else
          BotHelper::SetStealBot(bot->Id);
      }
      SceneStackManager::Instance()->PushSceneWithOverlay(attack ? "2_UserAttackScene" : "3_UserStealScene",
                                                          attack ? "Transition_Title_Attack" : "Transition_Title_Steal",
                                                          true);
      if (XXX_CheatPopup* p = self.TryGet()) p->ShowToast(attack ? "공격 씬으로 이동 중..." : "도둑 씬으로 이동 중...");
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  // The catch block only keeps the message. The log entry is written even if the popup has gone,
  // while the toast needs a living popup.
  if (!error.empty()) {
    eng::Log::Error("[Cheat] Error in HandleDirectSceneTransition: " + error);
    if (XXX_CheatPopup* p = self.TryGet()) p->ShowToast("오류: " + error);
  }
}

// ---- Card collection

void XXX_CheatPopup::UpdateCollectionStatus() {
  // Writes owned cards, season size and duplicates into the status line. The owned and duplicate
  // counts come from Event_CollectionUtils, the season size from the table.
  eng::Text* text = collectionStatusText.TryGet();
  if (!text) return;
  try {
    const int owned = Event_CollectionUtils::GetCardCount();
    const int duplicates = Event_CollectionUtils::GetDuplicatedCardCount();
    const int season = Event_CollectionUtils::GetCurrentSeason();
    // Counts the table rows of the current season. This is the total after the slash, so 12 owned
    // cards in a season of 60 rows read as 12/60.
    size_t cards = 0;
    if (const auto& rows = GameData::CollectionEventData::Rows())
      for (const auto& row : *rows)
        if (row && row->season == season) ++cards;
    // A season without rows is shown as no active collection event, which also covers a missing
    // table.
    if (cards > 0)
      text->SetText(fmt::format("Season {}: <color=#4ECDC4>{}/{}</color> cards | ", season, owned, cards) +
                    fmt::format("<color=#FFE66D>{}</color> duplicates", duplicates));
    else
      text->SetText("<color=#FF6B6B>No collection event active</color>");
  } catch (const std::exception& e) {
    text->SetText(ErrorStatus(e));
  }
}

void XXX_CheatPopup::OnAddAllCardsClicked() {
  Guard("[Cheat] Error adding all cards: ", [&] {
    Event_CollectionUtils::AddAllCards();
    // Read after the cards were added, so the log and the toast give the total now owned, not the
    // number newly added.
    const int n = Event_CollectionUtils::GetCardCount();
    eng::Log::Info("[Cheat] Added all {} cards to collection", n);
    ShowToast(fmt::format("모든 카드 {}개 추가됨!", n));
    UpdateCollectionStatus();
  });
}

void XXX_CheatPopup::OnClearAllCardsClicked() {
  Guard("[Cheat] Error clearing all cards: ", [&] {
    // The status line is refreshed after the clearing, because it reads its counts afresh and
    // would otherwise keep showing the old ones.
    Event_CollectionUtils::ClearAllCards();
    eng::Log::Info("[Cheat] Cleared all cards from collection");
    ShowToast("모든 카드 삭제됨!");
    UpdateCollectionStatus();
  });
}

// ---- Boosters

void XXX_CheatPopup::FillBoosterTypes() {
  // Fills the type list and the dropdown in the same order, so that a dropdown index can be used
  // directly as an index into boosterTypeList.
  boosterTypeList.clear();
  std::vector<std::string> names;
  for (const auto& entry : EnumEntries<E_BoostType>()) {
    boosterTypeList.push_back(entry.value);
    names.emplace_back(entry.name);
  }
  // Sorts positions instead of the values themselves, so the names can follow. Values 3, 1, 2 give
  // the order 1, 2, 0, and reading both lists in that order keeps each name with its type.
  std::vector<size_t> order(boosterTypeList.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return boosterTypeList[a] < boosterTypeList[b]; });
  std::vector<E_BoostType> types;
  std::vector<std::string> sortedNames;
  for (size_t i : order) {
    types.push_back(boosterTypeList[i]);
    sortedNames.push_back(names[i]);
  }
  // Replaced only after the loop, since both the comparison and the loop still read the list in
  // its original order.
  boosterTypeList = types;
  SetEntries(boosterTypeDropdown, sortedNames);
}

void XXX_CheatPopup::UpdateBoosterStatus() {
  eng::Text* text = boosterStatusText.TryGet();
  eng::Dropdown* d = boosterTypeDropdown.TryGet();
  // Leaves the present text alone if a widget is gone or the list is empty. The index test below
  // does the same for a selection outside the list.
  if (!text || !d || boosterTypeList.empty()) return;
  const int index = d->Value();
  if (index < 0 || index >= static_cast<int>(boosterTypeList.size())) return;
  try {
    const E_BoostType type = boosterTypeList[static_cast<size_t>(index)];
    if (BoosterHelper::IsBoosterActive(type))
      text->SetText(
          fmt::format("<color=#4ECDC4>Active</color> - {} min left", BoosterHelper::GetRemainingMinutes(type)));
    else
      text->SetText("<color=#AAAAAA>Not Active</color>");
  } catch (const std::exception& e) {
    text->SetText(ErrorStatus(e));
  }
}

void XXX_CheatPopup::OnBoosterDropdownChanged(int) { UpdateBoosterStatus(); }

void XXX_CheatPopup::OnActivateBoosterClicked() {
  Guard("[Cheat] Error activating booster: ", [&] {
    eng::Dropdown* d = boosterTypeDropdown.TryGet();
    // The index is checked against the list before it is used, and a missing or out of range
    // selection ends the handler without a toast.
    if (!d || d->Value() < 0 || d->Value() >= static_cast<int>(boosterTypeList.size())) return;
    const E_BoostType type = boosterTypeList[static_cast<size_t>(d->Value())];
    // Gives no value if the field is gone or its text does not parse as a 32-bit integer. Zero and
    // negative numbers do parse, so they are refused separately below with their own message.
    const std::optional<int> minutes =
        boosterDurationInput.TryGet() ? CheatInput::ParseInt32(boosterDurationInput.TryGet()->GetText()) : std::nullopt;
    if (!minutes) {
      ShowToast("잘못된 지속 시간입니다!");
      return;
    }
    if (*minutes <= 0) {
      ShowToast("지속 시간은 0보다 커야 합니다!");
      return;
    }
    BoosterHelper::ActivateBooster(type, *minutes);
    const std::string name = EnumToString(type);
    eng::Log::Info("[Cheat] Booster activated: {} for {} minutes", name, *minutes);
    ShowToast(fmt::format("부스터 활성화:\n{} ({}분)", name, *minutes));
    UpdateBoosterStatus();
  });
}

void XXX_CheatPopup::OnDeactivateBoosterClicked() {
  Guard("[Cheat] Error deactivating booster: ", [&] {
    eng::Dropdown* d = boosterTypeDropdown.TryGet();
    if (!d || d->Value() < 0 || d->Value() >= static_cast<int>(boosterTypeList.size())) return;
    const E_BoostType type = boosterTypeList[static_cast<size_t>(d->Value())];
    // An inactive booster is answered with a toast and no call to DeactivateBooster, so the log
    // reports only boosters that were running.
    if (!BoosterHelper::IsBoosterActive(type)) {
      ShowToast("부스터가 활성화되어 있지 않습니다!");
      return;
    }
    BoosterHelper::DeactivateBooster(type);
    const std::string name = EnumToString(type);
    eng::Log::Info("[Cheat] Booster deactivated: {}", name);
    ShowToast("부스터 비활성화:\n" + name);
    UpdateBoosterStatus();
  });
}

// ---- Events

void XXX_CheatPopup::FillEventKeys() {
  // Builds the key list and the display entries side by side. The keys are kept apart because the
  // entries carry colour tags, type and order, and could not be used for a lookup.
  eventKeyList.clear();
  std::vector<std::string> entries;
  if (const auto& rows = GameData::EventData::Rows())
    for (const auto& row : *rows)
      if (row && !row->event_key.empty()) {
        eventKeyList.push_back(row->event_key);
        entries.push_back(fmt::format("<color=#4DFFFF>{}</color>  <color=#AAAAAA>({}, Order: {})</color>",
                                      row->event_key, EnumToString(row->event_type), row->order));
      }
  // With no usable row both lists get one placeholder, so index 0 stays valid and the handlers
  // recognise the case by the sentinel key.
  if (eventKeyList.empty()) {
    eventKeyList.push_back(kNoEvents);
    entries.push_back("사용 가능한 이벤트 없음");
  }
  SetEntries(eventKeyDropdown, entries);
}

void XXX_CheatPopup::UpdateEventStatus() {
  eng::Text* text = eventStatusText.TryGet();
  eng::Dropdown* d = eventKeyDropdown.TryGet();
  if (!text || !d) return;
  const int index = d->Value();
  if (index < 0 || index >= static_cast<int>(eventKeyList.size())) return;
  const std::string& key = eventKeyList[static_cast<size_t>(index)];
  // Tested before the status lookup so that the placeholder is not passed to EventHelper as if it
  // were an event key.
  if (key == kNoEvents) {
    text->SetText("<color=#FF6B6B>No events available</color>");
    return;
  }
  try {
    const E_EventStatus status = EventHelper::GetEventStatus(key);
    text->SetText(fmt::format("Status: <color={}>{}</color>", StatusColor(status), EnumToString(status)));
  } catch (const std::exception& e) {
    text->SetText(ErrorStatus(e));
  }
}

void XXX_CheatPopup::OnEventDropdownChanged(int) { UpdateEventStatus(); }

void XXX_CheatPopup::OnActivateEventClicked() {
  Guard("[Cheat] Error activating event: ", [&] {
    eng::Dropdown* d = eventKeyDropdown.TryGet();
    if (!d) return;
    const int index = d->Value();
    if (index < 0 || index >= static_cast<int>(eventKeyList.size())) return;
    // The key is copied, so the rest of the handler does not depend on the list staying unchanged.
    const std::string key = eventKeyList[static_cast<size_t>(index)];
    if (key == kNoEvents) {
      ShowToast("사용 가능한 이벤트가 없습니다!");
      return;
    }
    // Takes the first row with the key. The shared pointer keeps that row alive for the rest of
    // the handler, even if the table lets go of it.
    std::shared_ptr<GameData::EventData> row;
    if (const auto& rows = GameData::EventData::Rows())
      for (const auto& r : *rows)
        if (r && r->event_key == key) {
          row = r;
          break;
        }
    if (!row) {
      ShowToast("이벤트 데이터를 찾을 수 없습니다!");
      return;
    }
    UserDataSystem& uds = UserDataSystem::Current();
    UserData& record = uds.GetUD();
    // The running event is completed only when the new one can start.
    std::string refusal;
    if (!row->enable)
      refusal = "event " + key + " is disabled";
    else if (row->event_period < 1)
      refusal = fmt::format("event {} has the period {} (at least 1 day)", key, row->event_period);
    else {
      // Works out the id the next instance would get: a key without a stored version gives key_v1,
      // a stored version of 3 gives key_v4. An existing record with that id refuses the
      // activation.
      auto version = record.EventVersionMap.find(key);
      const std::string nextId =
          fmt::format("{}_v{}", key, version == record.EventVersionMap.end() ? 1 : version->second + 1);
      if (record.EventRecordMap.count(nextId) != 0) refusal = "the instance " + nextId + " exists already";
    }
    if (!refusal.empty()) {
      eng::Log::Warning("[Cheat] Event not activated: " + refusal);
      ShowToast("오류: " + refusal);
      return;
    }
    // Progress is kept per event type, so only a running event of the same type has to give way.
    // Events of other types carry on.
    auto progress = record.EventProgressMap.find(row->event_type);
    if (progress != record.EventProgressMap.end() && !progress->second.IsCompleted &&
        !progress->second.EventKey.empty()) {
      // A copy, because the key is still needed for the calls below, which may change the progress
      // entry it came from.
      const std::string running = progress->second.EventKey;
      eng::Log::Info("[Cheat] Completing existing event: " + running);
      if (EventRecord* instance = EventHelper::GetEventRecord(running)) {
        // Both dates go into the past, the end two days back and the grace period one day back.
        // The grace period still ends after the event itself, and neither is open any more when
        // CompleteEvent runs.
        const eng::DateTime now = TimeSystem::GetCurTime();
        instance->EndDate = now.AddDays(-2);
        instance->GracePeriodEnd = now.AddDays(-1);
      }
      EventHelper::CompleteEvent(running, false);
    }
    EventHelper::StartEvent(key);
    eng::Log::Info("[Cheat] Event activated: " + key);
    ShowToast("이벤트 활성화:\n" + key);
    // Refreshes the line after the start, so it shows the new status without a change of
    // selection. The record is saved last, with the completion and the start both in it.
    UpdateEventStatus();
    uds.Save(false);
  });
}

// ---- Stage clear

void XXX_CheatPopup::OnClearStageClicked() {
  Guard("[Cheat] Error clearing stage: ", [&] {
    // Without a StageManager there is no stage to end, so the popup stays open and only a toast
    // appears. On success the popup closes last, after the toast has been requested.
    StageManager* stage = StageManager::Instance();
    if (!stage) {
      ShowToast("스테이지 매니저를 찾을 수 없습니다!");
      return;
    }
    stage->EndGame();
    eng::Log::Info("[Cheat] Stage cleared immediately!");
    ShowToast("스테이지가 즉시 클리어되었습니다!");
    ClosePopup();
  });
}
