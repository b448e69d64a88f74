// The cheat panel's player-data and clock sections: star count, items, game clock, data reset
// and unlock all.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cheats/CheatInput.h"
#include "game/cheats/XXX_CheatPopup.h"
#include "game/core/EnumTable.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/raids/BotHelper.h"
#include "game/slot/SlotManager.h"
#include "game/stage/DiceManager.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace {

// Shared by the star, hour and day rows for their minus and plus buttons.
const eng::Color kMinus{0.8f, 0.3f, 0.3f, 1.f};
const eng::Color kPlus{0.3f, 0.7f, 0.3f, 1.f};

// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than the tail.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The input as a signed amount for the button: negated for "-"; none for a failed input or a
// negation beyond 32 bits.
std::optional<int> SignedInput(const eng::Ref<eng::InputField>& field, bool isAdd) {
  eng::InputField* f = field.TryGet();
  if (!f) return std::nullopt;
  const std::optional<int> n = CheatInput::ParseInt32(f->GetText());
  if (!n) return std::nullopt;
  // Widened to 64 bits before the negation, since the negative of the smallest 32-bit number does
  // not fit in 32 bits. An input of 5 gives -5 for the minus button, and -5 gives 5.
  const std::int64_t value = isAdd ? std::int64_t{*n} : -std::int64_t{*n};
  // Only the upper limit needs a test: -2147483648 negated is 2147483648, one too many, while the
  // lowest possible negation, -2147483647, still fits.
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// Returns 64 bits so that the smallest int has a magnitude too. The toasts print the sign from the
// button and the number from here, which avoids a doubled minus.
std::int64_t Magnitude(int n) { return std::llabs(std::int64_t{n}); }

// Limits the field to integers and sets its starting text without notifying listeners. A field
// that does not exist is skipped.
void InitInput(const eng::Ref<eng::InputField>& field, const char* text) {
  if (eng::InputField* f = field.TryGet()) {
    f->SetContentType(eng::InputField::ContentType::IntegerNumber);
    f->SetTextWithoutNotify(text);
  }
}

}  // namespace

// ---- Building

void XXX_CheatPopup::BuildStarCountSection(eng::Transform& content) {
  // Creates the count line and one row with the amount and the two buttons. Both buttons share the
  // input field, and the sign comes from the button that was pressed.
  eng::RectTransform& section = CreateSectionPanel(content, "StarCount Section");
  CreateSectionTitle(section, "[별 개수 치트]");
  eng::RectTransform& countRow = CreateCenterRow(section, "StarCountRow", 80.f);
  starCountText = eng::Ref<eng::Text>(
      &CreateFixedText(countRow, "CurrentStarCount", {800.f, 80.f}, {800.f, 60.f}, 32.f, {1.f, 0.9f, 0.3f, 1.f}));
  eng::RectTransform& inputRow = CreateHorizontalRow(section, "StarCountInputRow", 100.f);
  CreateLabelInRow(inputRow, "수량:", 180.f);
  starCountInput = eng::Ref<eng::InputField>(&CreateInputFieldInRow(inputRow, "1", 200.f, 100.f));
  subStarButton = eng::Ref<eng::Button>(&CreateButtonInRow(inputRow, "-", 120.f, 100.f, kMinus));
  addStarButton = eng::Ref<eng::Button>(&CreateButtonInRow(inputRow, "+", 120.f, 100.f, kPlus));
}

// The dropdown is created empty and filled by FillItemTypes. The amount field receives its
// starting value of 1 in WirePlayerData.
void XXX_CheatPopup::BuildItemSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Item Section");
  CreateSectionTitle(section, "[아이템 치트]");
  eng::RectTransform& dropdownRow = CreateHorizontalRow(section, "DropdownRow", 100.f);
  CreateLabelInRow(dropdownRow, "아이템 종류:", 220.f);
  itemTypeDropdown = eng::Ref<eng::Dropdown>(&CreateDropdownInRow(dropdownRow, 600.f, 100.f));
  eng::RectTransform& amountRow = CreateHorizontalRow(section, "AmountRow", 100.f);
  CreateLabelInRow(amountRow, "수량:", 220.f);
  itemAmountInput = eng::Ref<eng::InputField>(&CreateInputFieldInRow(amountRow, "1000", 450.f, 100.f));
  eng::RectTransform& buttonRow = CreateCenterRow(section, "ButtonRow", 100.f);
  addItemButton =
      eng::Ref<eng::Button>(&CreateButtonInRow(buttonRow, "아이템 추가", 600.f, 100.f, {0.2f, 0.7f, 0.3f, 1.f}));
}

// Hours and days have separate input fields but end in the same handler, OnModifyTime, which picks
// the field and the unit from its flags.
void XXX_CheatPopup::BuildTimeSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Time Section");
  CreateSectionTitle(section, "[시간 치트]");
  eng::RectTransform& timeRow = CreateCenterRow(section, "TimeRow", 80.f);
  currentTimeText = eng::Ref<eng::Text>(
      &CreateFixedText(timeRow, "CurrentTime", {800.f, 80.f}, {800.f, 60.f}, 32.f, {1.f, 1.f, 0.6f, 1.f}));
  eng::RectTransform& hourRow = CreateHorizontalRow(section, "HourRow", 100.f);
  CreateLabelInRow(hourRow, "시간:", 180.f);
  hourInput = eng::Ref<eng::InputField>(&CreateInputFieldInRow(hourRow, "1", 200.f, 100.f));
  subHourButton = eng::Ref<eng::Button>(&CreateButtonInRow(hourRow, "-", 120.f, 100.f, kMinus));
  addHourButton = eng::Ref<eng::Button>(&CreateButtonInRow(hourRow, "+", 120.f, 100.f, kPlus));
  eng::RectTransform& dayRow = CreateHorizontalRow(section, "DayRow", 100.f);
  CreateLabelInRow(dayRow, "일:", 180.f);
  dayInput = eng::Ref<eng::InputField>(&CreateInputFieldInRow(dayRow, "1", 200.f, 100.f));
  subDayButton = eng::Ref<eng::Button>(&CreateButtonInRow(dayRow, "-", 120.f, 100.f, kMinus));
  addDayButton = eng::Ref<eng::Button>(&CreateButtonInRow(dayRow, "+", 120.f, 100.f, kPlus));
}

void XXX_CheatPopup::BuildResetDataSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Reset Data Section");
  CreateSectionTitle(section, "[데이터 리셋]");
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  resetDataButton =
      eng::Ref<eng::Button>(&CreateButtonInRow(row, "모든 데이터 리셋", 600.f, 100.f, {0.9f, 0.2f, 0.2f, 1.f}));
}

void XXX_CheatPopup::BuildUnlockAllSection(eng::Transform& content) {
  eng::RectTransform& section = CreateSectionPanel(content, "Unlock All Content Section");
  CreateSectionTitle(section, "[모든 콘텐츠 잠금 해제]");
  eng::RectTransform& row = CreateCenterRow(section, "ButtonRow", 100.f);
  unlockAllContentButton =
      eng::Ref<eng::Button>(&CreateButtonInRow(row, "모두 잠금 해제", 600.f, 100.f, {0.2f, 0.8f, 0.3f, 1.f}));
}

// ---- Wiring

void XXX_CheatPopup::FillItemTypes() {
  // Fills itemTypeList and the names in one pass, so dropdown index i always refers to
  // itemTypeList[i]. OnAddItemClicked depends on that match.
  itemTypeList.clear();
  std::vector<std::string> names;
  for (const auto& entry : EnumEntries<E_ItemType>()) {
    // Leaves out None and the entries whose names end in _Start or _End, so they cannot be picked
    // as items. The test goes by name, so a new entry with such an ending would be hidden as well.
    if (entry.value == E_ItemType::None || EndsWith(entry.name, "_Start") || EndsWith(entry.name, "_End")) continue;
    itemTypeList.push_back(entry.value);
    names.emplace_back(entry.name);
  }
  SetEntries(itemTypeDropdown, names);
}

void XXX_CheatPopup::WirePlayerData() {
  // Section 1
  InitInput(starCountInput, "1");
  // Both buttons call the same method; the flag is true for adding and false for subtracting.
  OnClick(addStarButton, [](XXX_CheatPopup& p) { p.OnModifyStarCount(true); });
  OnClick(subStarButton, [](XXX_CheatPopup& p) { p.OnModifyStarCount(false); });
  UpdateStarCountDisplay();
  // Section 5
  FillItemTypes();
  InitInput(itemAmountInput, "1");
  OnClick(addItemButton, &XXX_CheatPopup::OnAddItemClicked);
  // Section 6
  InitInput(hourInput, "1");
  InitInput(dayInput, "1");
  // The first flag chooses hours over days, the second adding over subtracting.
  OnClick(addHourButton, [](XXX_CheatPopup& p) { p.OnModifyTime(true, true); });
  OnClick(subHourButton, [](XXX_CheatPopup& p) { p.OnModifyTime(true, false); });
  OnClick(addDayButton, [](XXX_CheatPopup& p) { p.OnModifyTime(false, true); });
  OnClick(subDayButton, [](XXX_CheatPopup& p) { p.OnModifyTime(false, false); });
}

// ---- Star count

void XXX_CheatPopup::UpdateStarCountDisplay() {
  // Reads the count from the user record on each call. A failure is shown in the text itself, so
  // it does not interrupt the wiring, which calls this as well.
  eng::Text* text = starCountText.TryGet();
  if (!text) return;
  try {
    text->SetText(fmt::format("현재 별 개수:\n{}", UserDataSystem::Current().GetUD().StarCount));
  } catch (const std::exception& e) {
    text->SetText(std::string("오류: ") + e.what());
  }
}

void XXX_CheatPopup::OnModifyStarCount(bool isAdd) {
  Guard("[Cheat] Error modifying StarCount: ", [&] {
    const std::optional<int> n = SignedInput(starCountInput, isAdd);
    if (!n) {
      ShowToast("잘못된 수량 입력입니다!");
      return;
    }
    UserDataSystem& uds = UserDataSystem::Current();
    UserData& record = uds.GetUD();
    // The sum is formed in 64 bits and then clamped to the range from 0 to the largest int. A
    // count of 3 with -5 gives -2 and is stored as 0, and adding at the upper limit stays there
    // instead of overflowing.
    const std::int64_t sum = std::int64_t{record.StarCount} + *n;
    record.StarCount = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
    eng::Log::Info("[Cheat] StarCount modified by {}. New value: {}", *n, record.StarCount);
    ShowToast(fmt::format("별 개수 {}{}\n현재: {}", isAdd ? "+" : "-", Magnitude(*n), record.StarCount));
    // The display is refreshed from the changed record, and the save follows once the new count is
    // in place.
    UpdateStarCountDisplay();
    uds.Save(false);
  });
}

// ---- Items

void XXX_CheatPopup::OnAddItemClicked() {
  Guard("[Cheat] Error adding item: ", [&] {
    eng::Dropdown* dropdown = itemTypeDropdown.TryGet();
    if (!dropdown) return;
    const int index = dropdown->Value();
    // Guards the list access below; a selection outside the list ends the handler without a
    // message.
    if (index < 0 || index >= static_cast<int>(itemTypeList.size())) return;
    const E_ItemType type = itemTypeList[static_cast<size_t>(index)];
    const std::optional<int> amount =
        itemAmountInput.TryGet() ? CheatInput::ParseInt32(itemAmountInput.TryGet()->GetText()) : std::nullopt;
    if (!amount) {
      eng::Log::Warning("[Cheat] Invalid amount input");
      ShowToast("잘못된 수량입니다!");
      return;
    }
    const std::string name = EnumToString(type);
    // TryAddItem returns a message when it refuses and nothing when it succeeds, so a filled
    // optional is the failure case here.
    if (const std::optional<std::string> refused = UserDataSystem::Current().TryAddItem(type, LargeNumber(*amount))) {
      // A refused add is not reported as added, and the closing popup does not list it.
      eng::Log::Warning("[Cheat] {} of {} not added: {}", *amount, name, *refused);
      ShowToast("오류: " + *refused);
      return;
    }
    // Reached only after a successful add. The reward is appended to addedRewards, one entry per
    // click, so adding the same item twice gives two entries.
    GameData::RewardData reward;
    reward.type = type;
    reward.amount = *amount;
    addedRewards.push_back(reward);
    eng::Log::Info("[Cheat] Added {} of {}", *amount, name);
    ShowToast(fmt::format("{}개 x {} 추가됨", *amount, name));
  });
}

// ---- Game clock

void XXX_CheatPopup::UpdateCurrentTimeDisplay() {
  if (eng::Text* text = currentTimeText.TryGet())
    text->SetText("Current Time:\n" + TimeSystem::GetCurTime().ToString("yyyy-MM-dd HH:mm:ss"));
}

void XXX_CheatPopup::OnModifyTime(bool isHour, bool isAdd) {
  Guard("[Cheat] Error modifying time: ", [&] {
    // One handler serves the four clock buttons. The sign is already in the amount, so a
    // subtraction is an AddHour or AddDay with a negative number.
    const std::optional<int> n = SignedInput(isHour ? hourInput : dayInput, isAdd);
    if (!n) {
      ShowToast(isHour ? "잘못된 시간 입력입니다!" : "잘못된 일 입력입니다!");
      return;
    }
    const char* unit = isHour ? "시간" : "일";
    // The clock moves only when the date can hold the shift; otherwise the error toast.
    if (isHour)
      TimeSystem::AddHour(*n);
    else
      TimeSystem::AddDay(*n);
    eng::Log::Info("[Cheat] Time modified by {} {}", *n, unit);
    ShowToast(fmt::format("시간 {}{} {}", isAdd ? "+" : "-", Magnitude(*n), unit));
    // The display is refreshed only after a shift has gone through, so it shows the time the clock
    // now returns.
    UpdateCurrentTimeDisplay();
    UserDataSystem::Current().Save(false);
  });
}

// ---- Data reset

void XXX_CheatPopup::OnResetDataClicked() {
  Guard("[Cheat] Error resetting data: ", [&] {
    UserDataSystem& uds = UserDataSystem::Current();
    // The wait must come before the deletion, or a write still under way could put the old file
    // back.
    uds.WaitForFileWrites();
    uds.GetSaveFile().DeleteFile();
    // What other services filled from the old record goes with it.
    eng::Engine& engine = eng::Engine::Get();
    // The fixed values live in a service outside the user record, so deleting the file does not
    // clear them. Zero for both means random, as in OnResetDiceClicked.
    auto& dice = engine.Service<DiceManager::FixedDice>();
    dice.fixedDice1Value = dice.fixedDice2Value = 0;
    engine.Service<SlotManager::FixedSlotValues>() = SlotManager::FixedSlotValues(engine);
    // Assigning a newly built state drops the onboarding progress held in memory, just as the line
    // above does for the fixed slot values.
    OnboardingSequence::GetState() = OnboardingSequence::State(engine);
    {
      // The bot state has its own mutex, so its fields are cleared together under the lock. The
      // block ends the lock before the user data is loaded. Clearing isInitialized goes with
      // emptying the cache, so an empty cache is not taken for a prepared one.
      auto& bots = engine.Service<BotHelper::State>();
      std::lock_guard<std::mutex> lock(bots.lock);
      bots.botIdCache.clear();
      bots.isInitialized = false;
      bots.currentTargetBotId.clear();
      bots.currentAttackBotId.clear();
      bots.currentStealBotId.clear();
      bots.currentTransitionBotId.clear();
      bots.nextBotIndex = 0;
    }
    // Runs after the file is gone and the services are cleared, so the old record is not read
    // back. The save further down then writes the newly loaded record.
    uds.Load();
    eng::Log::Info("[Cheat] All user data reset!");
    ShowToast("모든 데이터 리셋됨!\n게임이 재시작됩니다.");
    uds.Save(true);
    // The restart always runs: a later toast does not cancel it.
    pending_ = TimedStep::Restart;
    // The elapsed time starts again with the new step, so time counted for an earlier one does not
    // shorten it.
    pendingElapsed_ = 0;
  });
}

// ---- Unlock all

void XXX_CheatPopup::OnUnlockAllContentClicked() {
  Guard("[Cheat] Error unlocking all content: ", [&] {
    UserDataSystem& uds = UserDataSystem::Current();
    UserData& record = uds.GetUD();
    record.StarCount = UNLOCK_STAR_COUNT;
    // The tutorial calls come before the direct writes to TutorialProgress, so the values set
    // below are the ones that remain.
    Tutorial::CompleteAll();
    Tutorial::Complete(E_TutorialStep::Onboarding_Complete);
    // These three fields take the onboarding out of its waiting state, with -1 for no step index
    // and None for no current step.
    record.TutorialProgress.IsOnboardingWaitingForUserAction = false;
    record.TutorialProgress.OnboardingStepIndex = -1;
    record.TutorialProgress.CurrentStep = E_TutorialStep::None;
    eng::Log::Info("[Cheat] Onboarding progress completely cleared.");
    // The sequence is stopped before the save, so the record is written once the onboarding no
    // longer runs.
    OnboardingSequence::Stop();
    uds.Save(true);
    eng::Log::Info("[Cheat] All content unlocked! All tutorials completed immediately.");
    ShowToast("모든 콘텐츠 잠금 해제됨!\n별 개수: 100\n튜토리얼: 즉시 완료");
    // The reload does not happen here. It is left as a pending step with its elapsed time at zero,
    // and replaces whatever step was pending before.
    pending_ = TimedStep::UnlockReload;
    pendingElapsed_ = 0;
  });
}
