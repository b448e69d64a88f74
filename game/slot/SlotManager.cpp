// Sections:
//   Building; Set-up and clean-up; Event symbols; Showing and running; While the reels turn;
//   The end of the spin; Raids; Hiding; The outcome.

#include "game/slot/SlotManager.h"

#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/E_ItemType.h"
#include "game/core/EnumTable.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/drops/UIParticleManager.h"
#include "game/events/EventHelper.h"
#include "game/hud/UI_Stage.h"
#include "game/raids/BotHelper.h"
#include "game/slot/AllMatchPopup.h"
#include "game/slot/LuckySlotContainer.h"
#include "game/slot/LuckySlotFrame.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotMachineBuilder.h"
#include "game/stage/DiceManager.h"
#include "game/stage/IStageHud.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageManager.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PlatformHapticPlayer.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <exception>
#include <limits>
#include <regex>
#include <stdexcept>

namespace {

// A negative value marks a reel as not set, so {3, -1, 5} is not a usable result and {3, 0, 5} is.
bool AllSet(const SlotOutcome::Reels& values) {
  return std::all_of(values.begin(), values.end(), [](int v) { return v >= 0; });
}

// Null for a missing object and also for one whose transform is not a RectTransform; callers treat
// both as "nowhere to fly".
eng::RectTransform* RectOf(eng::GameObject* go) {
  return go ? dynamic_cast<eng::RectTransform*>(&go->GetTransform()) : nullptr;
}

// The item type an event key names: a member name (case-sensitive) or a number.
std::optional<E_ItemType> ItemTypeOf(const std::string& key) {
  // Names are tried before numbers, and a number must fill the whole key: "12" is accepted, while
  // "12a" leaves `ptr` short of the end and gives nullopt.
  for (const auto& entry : EnumTable<E_ItemType>::kEntries)
    if (entry.name == key) return entry.value;
  int number = 0;
  const char* end = key.data() + key.size();
  const auto [ptr, ec] = std::from_chars(key.data(), end, number);
  if (!key.empty() && ec == std::errc() && ptr == end) return static_cast<E_ItemType>(number);
  return std::nullopt;
}

// Drops every underscore followed by digits, wherever it stands: "Race_2_Gold_10" becomes
// "Race_Gold". The pattern is compiled once, on first use.
std::string WithoutNumberSuffixes(const std::string& key) {
  static const std::regex numbered("_\\d+");
  return std::regex_replace(key, numbered, "");
}

}  // namespace

// ---------------------------------------------------------------- building

SlotManager& SlotManager::Build() {
  eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
  // Registered once, so building the manager again leaves the existing prefab alone.
  if (!assets.Contains(AllMatchPopup::KEY)) assets.RegisterPrefab(AllMatchPopup::KEY, &AllMatchPopup::Build);
  // `rows` has to stay in scope for the whole method: `table` and the pointers in `sorted` refer
  // into it. A missing table is treated as an empty one.
  const auto rows = GameData::SlotSymbolData::Rows();
  const GameData::SlotSymbolData::List empty;
  const GameData::SlotSymbolData::List& table = rows ? *rows : empty;

  eng::GameObject* backdrop = nullptr;
  DiceManager* dice = DiceManager::Instance();
  if (dice) backdrop = dice->GetDimmed();

  eng::GameObject& container = eng::GameObject::Create(CONTAINER_NAME);
  // Stays inactive until ShowLuckySlot. That activation runs the view's OnEnable, which needs the
  // backdrop set below.
  container.SetActive(false);
  LuckySlotContainer::AddAnimator(container);
  auto& view = container.AddComponent<LuckySlotContainer>();
  view.dimmed = backdrop;

  // Strips of every default symbol, in the machine's icon order (ascending index).
  std::vector<const GameData::SlotSymbolData*> sorted;
  for (const auto& row : table)
    if (row) sorted.push_back(row.get());
  // Rows with equal indexes keep their table order, so the positions used in the strips are the
  // same on every build.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
  std::vector<int> strip;
  // A strip holds positions in the sorted list, not symbol IDs or table indexes. With indexes 10,
  // 20 and 30 where the second row is not a default symbol, the strip is {0, 2}.
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i]->is_default) strip.push_back(static_cast<int>(i));

  Kestrom::SlotMachineBuilder::Settings settings;
  settings.name = MACHINE_NAME;
  settings.reelCount = 3;
  settings.strips.assign(3, strip);
  settings.reelSpacing = REEL_SPACING;
  settings.parent = &container.GetTransform();
  Kestrom::SlotController& machine = Kestrom::SlotMachineBuilder::Build(table, settings);
  // Each tile's icon fills its row but for a thin gap (the reels copy the template when they start).
  // The tiles draw over the reels' drums and under the machine's frame.
  if (eng::GameObject* tile = machine.tilePrefab.TryGet()) {
    tile->GetTransform().SetLocalScale(eng::Vector3(TILE_SCALE));
    if (auto* renderer = tile->GetComponent<eng::SpriteRenderer>())
      renderer->SetSortingOrder(LuckySlotFrame::SYMBOL_ORDER);
  }
  // The machine around the reels: their windows, the frame and the paying row's marker.
  LuckySlotFrame::Build(machine);
  if (backdrop) {
    // In front of the dimming, in the middle of the view of the camera that sees it.
    eng::Vector3 position = backdrop->GetTransform().Position() + eng::Vector3(0.f, 0.f, -1.f);
    if (const eng::Camera* camera = dice ? dice->diceCamera.TryGet() : nullptr) {
      const eng::Transform& eye = camera->GetTransform();
      const eng::Vector3 forward = eye.Forward();
      // The backdrop's depth along the camera's axis, less one unit: a backdrop 10 units deep puts
      // the machine at 9, on the axis itself even if the backdrop lies off to a side.
      const float distance = glm::dot(backdrop->GetTransform().Position() - eye.Position(), forward) - 1.f;
      position = eye.Position() + forward * distance;
      // Moved up or down in the view so that the machine's middle row shows at MACHINE_VIEW_Y of
      // the view's height (the camera's lens may be shifted).
      const eng::Vector3 up = eye.Up();
      // Moves by one unit to learn how much view height a unit is worth. If v0 is 0.5, v1 is 0.6
      // and the wanted height is 0.4, the shift is (0.4 - 0.5) / 0.1 = -1 unit. The shift keeps
      // the depth, so a single step is exact; the test avoids dividing by a view that does not
      // change.
      const float v0 = camera->WorldToViewportPoint(position).y, v1 = camera->WorldToViewportPoint(position + up).y;
      if (std::fabs(v1 - v0) > 1e-6f) position += up * ((MACHINE_VIEW_Y - v0) / (v1 - v0));
    }
    // Without a backdrop none of this is done, and the container keeps its default place, scale
    // and layer.
    container.GetTransform().SetPosition(position);
    container.GetTransform().SetRotation(backdrop->GetTransform().Rotation());
    // Three rows of tiles across about half the dice camera's view.
    container.GetTransform().SetLocalScale(eng::Vector3(MACHINE_SCALE));
    container.SetLayerRecursively(backdrop->Layer());
  }

  // Start reads these three references, so they must be filled in before it runs.
  auto& manager = eng::GameObject::Create(NAME).AddComponent<SlotManager>();
  manager.dimmed = backdrop;
  manager.luckySlotContainer = &container;
  manager.luckySlot = &machine;
  return manager;
}

// ---------------------------------------------------------------- set-up and clean-up

void SlotManager::Start() {
  // Looked up once for HideSlotMachine. Either may stay empty, in which case hiding falls back to
  // switching the object off.
  if (eng::GameObject* d = dimmed.TryGet()) dimmedRenderer = d->GetComponent<eng::SpriteRenderer>();
  if (eng::GameObject* c = luckySlotContainer.TryGet()) slotContainerAnimator = c->GetComponent<eng::Animator>();
  SubscribeController();
}

// Attaches the manager to the machine's own events and to each reel's. The listeners hold a
// reference that is tested on each call rather than a bare `this`, and the returned ids are kept
// because UnsubscribeController needs them. Reels are keyed by their position in slotGroupsBeh, so
// that list must keep its order between the two calls.
void SlotManager::SubscribeController() {
  Kestrom::SlotController* controller = luckySlot.TryGet();
  if (!controller) return;
  eng::Ref<SlotManager> self(this);
  controllerStartId_ = controller->StartSpinEvent.Add([self] {
    if (self) self->OnSlotMachineStart();
  });
  controllerEndId_ = controller->EndSpinEvent.Add([self] {
    if (self) self->OnSlotMachineEnd();
  });
  controllerInitId_ = controller->OnInitializationComplete.Add([self] {
    if (self) self->OnSlotControllerInitialized();
  });
  for (size_t i = 0; i < controller->slotGroupsBeh.size(); ++i) {
    Kestrom::SlotGroupBehavior* reel = controller->slotGroupsBeh[i].TryGet();
    if (!reel) continue;
    const int r = static_cast<int>(i);
    reelStartHandlers[r] = reel->StartMainRotationAction.Add([self, r] {
      if (self) self->StartReelHaptic(r);
    });
    reelSymbolChangeHandlers[r] = reel->SymbolChangeAction.Add([self, r] {
      if (self) self->OnSymbolChange(r);
    });
    reelStopHandlers[r] = reel->EndSpinAction.Add([self, r] {
      if (self) self->OnReelStop(r);
    });
  }
}

// The machine may be destroyed before the manager; then there is nothing to detach from, but the
// manager's own records are still emptied. A reel that was missing at subscription has no entry in
// the maps, hence the lookups before each Remove.
void SlotManager::UnsubscribeController() {
  spinningReels.clear();
  if (Kestrom::SlotController* controller = luckySlot.TryGet()) {
    controller->StartSpinEvent.Remove(controllerStartId_);
    controller->EndSpinEvent.Remove(controllerEndId_);
    controller->OnInitializationComplete.Remove(controllerInitId_);
    for (size_t i = 0; i < controller->slotGroupsBeh.size(); ++i) {
      Kestrom::SlotGroupBehavior* reel = controller->slotGroupsBeh[i].TryGet();
      if (!reel) continue;
      const int r = static_cast<int>(i);
      if (auto it = reelStartHandlers.find(r); it != reelStartHandlers.end())
        reel->StartMainRotationAction.Remove(it->second);
      if (auto it = reelSymbolChangeHandlers.find(r); it != reelSymbolChangeHandlers.end())
        reel->SymbolChangeAction.Remove(it->second);
      if (auto it = reelStopHandlers.find(r); it != reelStopHandlers.end()) reel->EndSpinAction.Remove(it->second);
    }
  }
  reelStartHandlers.clear();
  reelSymbolChangeHandlers.clear();
  reelStopHandlers.clear();
}

void SlotManager::OnSingletonDestroy() { UnsubscribeController(); }

// ---------------------------------------------------------------- event symbols

void SlotManager::OnSlotControllerInitialized() {
  // Done on the machine's initialization event because EnableEventSymbols asks the machine for its
  // icon mappings. An event joins when its row is marked for the slot and it is active now.
  const auto events = GameData::EventData::Rows();
  if (!events) return;
  for (const auto& row : *events)
    if (row && row->include_slot && EventHelper::IsEventActive(row->event_key))
      EnableEventSymbols(row->event_key, true);
}

// Puts an event's symbols on the reels. The checks come first and return before anything is
// changed: an empty key, an event already active, no symbols of that key, or no machine. Then the
// strips are extended, the machine is refreshed once, and the key is recorded as active.
void SlotManager::EnableEventSymbols(const std::string& eventKey, bool addToAllReels) {
  if (eventKey.empty()) {
    eng::Log::Warning("이벤트 키가 비어있습니다!");
    return;
  }
  if (activeEventIDs.count(eventKey)) {
    eng::Log::Warning("이벤트 '" + eventKey + "'는 이미 활성화되어 있습니다!");
    return;
  }
  const auto rows = GameData::SlotSymbolData::Rows();
  // These point into `rows`, which must therefore stay alive until the end of the method.
  std::vector<const GameData::SlotSymbolData*> symbols;
  if (rows)
    for (const auto& row : *rows)
      if (row && row->event_key == eventKey) symbols.push_back(row.get());
  if (symbols.empty()) {
    eng::Log::Warning("이벤트 '" + eventKey + "'에 해당하는 심볼이 없습니다!");
    return;
  }
  Kestrom::SlotController* controller = luckySlot.TryGet();
  if (!controller) {
    eng::Log::Error("[SlotManager] EnableEventSymbols: the slot machine is missing");
    return;
  }
  std::vector<int> ids;
  for (const auto* row : symbols) {
    ids.push_back(row->symbol);
    // The table's symbol ID and the machine's icon index are different numbers, and strips hold
    // the latter. A symbol without a mapping is logged and passed over, and the event's other
    // symbols are still added.
    if (!controller->HasSymbolMapping(row->symbol)) {
      eng::Log::Error("가상 ID {0}에 대한 매핑이 없습니다! 컨트롤러의 아이콘 목록에 심볼이 없습니다.", row->symbol);
      continue;
    }
    // With addToAllReels off, the symbols are checked and the event is marked active, but the
    // strips stay as they are.
    if (!addToAllReels) continue;
    const int icon = controller->GetActualIconIndex(row->symbol);
    for (size_t i = 0; i < controller->slotGroupsBeh.size(); ++i) {
      Kestrom::SlotGroupBehavior* reel = controller->slotGroupsBeh[i].TryGet();
      if (!reel) continue;
      // A reel with no strip yet gets one of its own before anything is appended.
      if (!reel->symbOrder) reel->symbOrder = std::make_shared<std::vector<int>>();
      auto& strip = *reel->symbOrder;
      // An icon is not appended to a strip that already has it, so the event adds at most one stop
      // per symbol to a reel.
      if (std::find(strip.begin(), strip.end(), icon) != strip.end()) continue;
      strip.push_back(icon);
      eng::Log::Info("릴 {0}의 symbOrder에 가상 ID {1} (실제: {2}) 추가", i, row->symbol, icon);
    }
  }
  // Refreshed after all the strips are complete, so the machine does not take up a half-changed
  // set.
  controller->RefreshSlotMachine();
  activeEventIDs.insert(eventKey);
  eng::Log::Info("<color=lime>이벤트 '" + eventKey + "' 심볼 활성화 완료! 심볼 ID: [" +
                 fmt::format("{}", fmt::join(ids, ", ")) + "]</color>");
}

void SlotManager::DisableEventSymbols(const std::string& eventID) {
  if (eventID.empty()) {
    eng::Log::Warning("이벤트 ID가 비어있습니다!");
    return;
  }
  // Accepts just the keys EnableEventSymbols recorded, so strips are not touched for an event that
  // was not switched on.
  if (!activeEventIDs.count(eventID)) {
    eng::Log::Warning("이벤트 '" + eventID + "'는 활성화되어 있지 않습니다!");
    return;
  }
  Kestrom::SlotController* controller = luckySlot.TryGet();
  if (controller)
    if (const auto rows = GameData::SlotSymbolData::Rows())
      for (const auto& row : *rows) {
        if (!row || row->event_key != eventID) continue;
        const int icon = controller->GetActualIconIndex(row->symbol);
        for (size_t i = 0; i < controller->slotGroupsBeh.size(); ++i) {
          Kestrom::SlotGroupBehavior* reel = controller->slotGroupsBeh[i].TryGet();
          if (!reel || !reel->symbOrder) continue;
          auto& strip = *reel->symbOrder;
          // Removing one entry matches EnableEventSymbols, which appends an icon at most once per
          // reel.
          if (auto it = std::find(strip.begin(), strip.end(), icon); it != strip.end()) strip.erase(it);
          eng::Log::Info("릴 {0}의 symbOrder에서 가상 ID {1} (실제: {2}) 제거", i, row->symbol, icon);
        }
      }
  if (controller) controller->RefreshSlotMachine();
  // Done even when the machine is gone, so that the key does not count as active for good.
  activeEventIDs.erase(eventID);
  eng::Log::Info("<color=orange>이벤트 '" + eventID + "' 심볼 비활성화 완료!</color>");
}

// Gives the distinct keys in the order they first appear: rows with "A", "B", "A" and an empty key
// give {"A", "B"}. The search through the result is what keeps that order.
std::vector<std::string> SlotManager::GetAvailableEventIDs() const {
  std::vector<std::string> keys;
  if (const auto rows = GameData::SlotSymbolData::Rows())
    for (const auto& row : *rows)
      if (row && !row->event_key.empty() && std::find(keys.begin(), keys.end(), row->event_key) == keys.end())
        keys.push_back(row->event_key);
  return keys;
}

// ---------------------------------------------------------------- showing and running

void SlotManager::ShowLuckySlot() {
  // Activation is enough: the container's OnEnable plays the show state and brings the dimming
  // back. The reels do not turn until RunLuckySlot.
  if (eng::GameObject* container = luckySlotContainer.TryGet()) container->SetActive(true);
}

// Starts a new run under a new number. Tasks and callbacks of earlier runs compare their number
// with runId_ and drop out, so they cannot act on this one. The watch starts first, so its time
// limit covers the whole run, rewards included.
void SlotManager::RunLuckySlot() {
  const int run = ++runId_;
  running_ = true;
  raidStarted_ = false;
  WatchRun(run).Forget();
  RunAsync(run).Forget();
}

eng::Task<void> SlotManager::RunAsync(int run) {
  try {
    co_await eng::NextFrame();
    // A newer run may have begun, or the time limit struck, during the frame; this one must then
    // leave the machine alone.
    if (run != runId_) co_return;
    const SlotOutcome::Reels ids = DecideSlotSymbols();
    Kestrom::SlotController* controller = luckySlot.TryGet();
    if (!controller) throw std::runtime_error("the slot machine is missing");
    // The result is fixed before the reels turn and the machine is told to land on it. What is
    // paid is read back from the middle row once the spin has ended.
    controller->SetForcedSymbols({ids.begin(), ids.end()}, -1);
    controller->RunSlot();
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[SlotManager] RunLuckySlot Error: ");
    // Hiding also clears running_ and returns the stage to idle, so a failed start does not leave
    // the game waiting for a spin.
    HideSlotMachine();
  }
}

eng::Task<void> SlotManager::WatchRun(int run) {
  co_await eng::Delay(LUCKY_SLOT_TIME_LIMIT);
  // The delay is not cancelled when a run ends; it simply finds running_ false or a newer run
  // number and does nothing.
  if (run == runId_ && running_) EndRunByTimeLimit();
}

void SlotManager::EndRunByTimeLimit() {
  eng::Log::Error("[SlotManager] The Lucky slot did not finish within {0} s: the machine is stopped and hidden",
                  LUCKY_SLOT_TIME_LIMIT);
  // The number must change before the popup is closed below. Closing calls its will-close
  // listener, which was made by Continue for the old number and would otherwise pay the event and
  // carry on with the queue.
  ++runId_;
  if (Kestrom::SlotController* controller = luckySlot.TryGet()) {
    controller->StopRoutines();
    for (const auto& ref : controller->slotGroupsBeh)
      if (Kestrom::SlotGroupBehavior* reel = ref.TryGet()) reel->CancelRotation();
  }
  // Reels cut short may not report their stop, so their haptic records are cleared here instead of
  // in StopReelHaptic.
  spinningReels.clear();
  reelSymbolChangeCounters.clear();
  if (AllMatchPopup* popup = openPopup_.TryGet()) {
    // Cleared first so that the flag does not keep the popup open when it is told to close.
    popup->doNotClose = false;
    popup->OnClickClose();
  }
  openPopup_.Reset();
  slotEventQueue.clear();
  if (SoundManager* sound = SoundManager::Instance()) sound->StopSfx(SFX_SPIN);
  HideSlotMachine();
}

// Wraps a step for later so that it runs just when the manager still exists and the same run is
// current. The number is taken now, not at the call: a callback made in run 4 does nothing once
// runId_ is 5. Callbacks handed to popups, particles or scene changes should go through here.
std::function<void()> SlotManager::Continue(std::function<void(SlotManager&)> then) {
  eng::Ref<SlotManager> self(this);
  const int run = runId_;
  return [self, run, then = std::move(then)] {
    SlotManager* m = self.TryGet();
    if (m && m->runId_ == run) then(*m);
  };
}

// The usual end of a reward flight: it moves the queue on, or hides the machine after the last
// event.
std::function<void()> SlotManager::ContinueEvent(bool isLastEvent) {
  return Continue([isLastEvent](SlotManager& m) { m.OnEventComplete(isLastEvent); });
}

// ---------------------------------------------------------------- while the reels turn

void SlotManager::OnSlotMachineStart() {
  // This sound is ended from outside, by OnSlotMachineEnd or, when the run takes too long, by
  // EndRunByTimeLimit.
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(SFX_SPIN, 1.f, 0.f, true);
}

void SlotManager::StartReelHaptic(int reel) {
  // The counter is reset just when the reel was not yet marked as turning, so a repeated start
  // signal does not disturb the pulse rhythm.
  if (spinningReels.insert(reel).second) reelSymbolChangeCounters[reel] = 0;
}

void SlotManager::OnSymbolChange(int reel) {
  // Symbol changes of a reel that has not started, or has already stopped, give no pulse.
  if (!spinningReels.count(reel)) return;
  int& counter = reelSymbolChangeCounters[reel];
  // Each reel counts for itself. Were SYMBOLS_PER_PULSE 3, the first and second change would be
  // silent and the third would pulse and start again from 0.
  if (++counter >= SYMBOLS_PER_PULSE) {
    PlatformHapticPlayer::PlayHapticFile(HAPTIC_MOVEMENT, HAPTIC_MOVEMENT_INTENSITY);
    counter = 0;
  }
}

void SlotManager::StopReelHaptic(int reel) {
  if (spinningReels.erase(reel)) reelSymbolChangeCounters.erase(reel);
}

void SlotManager::OnReelStop(int reel) {
  // The reel leaves the turning set first, so a late symbol change cannot add a movement pulse
  // after the stop pulse.
  StopReelHaptic(reel);
  PlatformHapticPlayer::PlayHapticFile(HAPTIC_STOP, HAPTIC_STOP_INTENSITY);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfxOneTime(SFX_SELECT, 1.f);
}

// ---------------------------------------------------------------- the end of the spin

void SlotManager::OnSlotMachineEnd() {
  try {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSfx(SFX_SPIN);
    const std::vector<SlotEvent> events = BuildSymbolMap();
    slotEventQueue.clear();
    for (const SlotEvent& e : events) slotEventQueue.push_back(e);
    ProcessSlotEvent();
    // ProcessSlotEvent does not wait for the whole queue, so the tutorial can move on while
    // rewards are still being shown.
    if (OnboardingSequence::IsActive() && OnboardingSequence::IsWaitingForUserAction()) {
      eng::Log::Info("[SlotManager] Onboarding: Calling Next()");
      OnboardingSequence::Next();
    }
  } catch (...) {
    eng::LogFailure("[SlotManager] OnSlotMachineEnd Error: ");
    HideSlotMachine();
  }
}

// Reads the paying row from the machine and lets SlotPayout turn it into events. A missing machine
// throws, which OnSlotMachineEnd catches; a missing table gives no events, and the machine is then
// hidden at once.
std::vector<SlotManager::SlotEvent> SlotManager::BuildSymbolMap() {
  std::vector<SlotEvent> events;
  const Kestrom::SlotController* controller = luckySlot.TryGet();
  if (!controller) throw std::runtime_error("the slot machine is missing");
  const std::vector<int> symbols = controller->GetMiddleRowSymbols();
  // The queued events point into this table: it is held until the next spin.
  rowsHeld_ = GameData::SlotSymbolData::Rows();
  if (rowsHeld_) SlotPayout::BuildSymbolMap(symbols, *rowsHeld_, events);
  return events;
}

// Takes the current run number, so the task started here ends with this run.
void SlotManager::ProcessSlotEvent() { ProcessSlotEventAsync(runId_).Forget(); }

// Pays one event and returns; the next is asked for by OnEventComplete when the event's popup,
// flight or raid is done. With two events, the first is popped with isLastEvent false and its end
// calls back here, and the second is popped with it true and its end hides the machine.
eng::Task<void> SlotManager::ProcessSlotEventAsync(int run) {
  try {
    if (run != runId_) co_return;
    if (slotEventQueue.empty()) {
      HideSlotMachine();
      co_return;
    }
    // Copied because pop_front destroys the queued element. Its row pointer stays good as long as
    // rowsHeld_ holds the table.
    const SlotEvent slotEvent = slotEventQueue.front();
    slotEventQueue.pop_front();
    // Must be asked after the pop, otherwise the event in hand would count as one still to come.
    const bool isLastEvent = slotEventQueue.empty();
    // Three of a kind is announced in a popup first; other counts are paid straight away.
    if (slotEvent.count == 3)
      co_await HandleJackpotEvent(slotEvent, isLastEvent, run);
    else
      HandleNormalEvent(slotEvent, isLastEvent);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[SlotManager] ProcessSlotEvent Error: ");
    HideSlotMachine();
  }
}

void SlotManager::OnEventComplete(bool isLastEvent) {
  if (isLastEvent)
    HideSlotMachine();
  else
    ProcessSlotEvent();
}

// Opens the popup and leaves the payment to its will-close listener. If opening fails, the reason
// is kept for the log and the event is paid without a popup, so the player's reward does not
// depend on it. The event is taken by value because the method goes on after a co_await.
eng::Task<void> SlotManager::HandleJackpotEvent(SlotEvent slotEvent, bool isLastEvent, int run) {
  AllMatchPopup* popup = nullptr;
  std::string failure = "the popup layer is not there";
  if (PopupManager* popups = PopupManager::GetInstance()) {
    try {
      popup = co_await popups->Add<AllMatchPopup>(AllMatchPopup::KEY, E_PopupType::DoNotClose, true, 0);
      if (!popup) failure = "the popup has no AllMatchPopup";
    } catch (const eng::OperationCanceled&) {
      throw;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  // The run ended while the popup was loading. It is closed before a listener is attached, so
  // closing it pays nothing.
  if (run != runId_) {
    if (popup) popup->OnClickClose();
    co_return;
  }
  if (!popup) {
    // The event is paid without its popup.
    eng::Log::Error("[SlotManager] {0} could not be opened: {1}", AllMatchPopup::KEY, failure);
    HandleSlotReward(slotEvent, isLastEvent, nullptr);
    co_return;
  }
  const E_SlotEventType type = slotEvent.row->evnet_type;
  const int multiplier = UserDataSystem::Current().GetUD().DiceResultMultiplier;
  popup->SetSymbol(slotEvent.row->symbol);
  // Computed in the same way as in HandleSlotReward, which works the amount out again when the
  // popup closes. The two must be changed together, or the popup will show a different number from
  // the one paid.
  popup->SetRewards(type,
                    static_cast<int>(std::min<long long>(GetActualRewardAmount(type, multiplier) * slotEvent.count,
                                                         std::numeric_limits<int>::max())));
  // Lets EndRunByTimeLimit find and close the popup if it is still open when the limit strikes.
  openPopup_ = popup;
  // Held as a reference because the icon may be gone by the time the listener runs; the flight
  // then starts without a source rectangle.
  eng::Ref<eng::GameObject> icon(popup->GetIcon());
  // The popup closes itself after its delay, so the listener has to be set right after filling it
  // in. Without it the event would be neither paid nor completed.
  popup->SetOnWillCloseListener(Continue([slotEvent, isLastEvent, icon](SlotManager& m) {
    m.openPopup_.Reset();
    m.HandleSlotReward(slotEvent, isLastEvent, RectOf(icon.TryGet()));
  }));
}

void SlotManager::HandleNormalEvent(const SlotEvent& slotEvent, bool isLastEvent) {
  HandleSlotReward(slotEvent, isLastEvent, nullptr);
}

// Pays one event and starts its flight, from the popup's icon when fromRect is given. Every branch
// must lead to one OnEventComplete, directly or through the callback at the end of the flight or
// curtain. A missing call would stall the queue, and a second one would pay the next event too
// early.
void SlotManager::HandleSlotReward(const SlotEvent& slotEvent, bool isLastEvent, eng::RectTransform* fromRect) {
  const E_SlotEventType type = slotEvent.row->evnet_type;
  const int multiplier = UserDataSystem::Current().GetUD().DiceResultMultiplier;
  const long long amount = GetActualRewardAmount(type, multiplier);

  if (SlotPayout::IsRaid(type)) {
    if (raidStarted_) {
      // Only the first raid of a result starts: the rule, not a fault, so an info line.
      eng::Log::Info("[SlotManager] A second raid in one result is skipped: {0}", EnumName(type));
      OnEventComplete(isLastEvent);
      return;
    }
    // Stays set until the next RunLuckySlot, so it covers every later event of this result.
    raidStarted_ = true;
    HandleSceneTransition(type, isLastEvent, runId_).Forget();
    return;
  }

  // The full count is granted, while the icons are capped: an amount of 50 matched three times
  // pays 150, even if MAX_PARTICLE_COUNT lets fewer icons fly.
  const long long rewardCount = amount * slotEvent.count;
  const int icons = static_cast<int>(std::min<long long>(rewardCount, MAX_PARTICLE_COUNT));
  eng::RectTransform* toRect = RectOf(GetParticleMoveTarget(type));

  if (type == E_SlotEventType::Shield) {
    // Granted before the icons fly: a raid earlier in the result may destroy the manager first.
    const int overflow = UserDataSystem::Current().AddShield(
        static_cast<int>(std::min<long long>(rewardCount, std::numeric_limits<int>::max())));
    eng::Log::Info("[SlotManager] Shield reward: {0}, Overflow dice: {1}", rewardCount, overflow);
    if (!toRect) {
      OnEventComplete(isLastEvent);
      return;
    }
    // The flight takes time, so the callback holds a reference to the target and looks it up again
    // when the shields have landed.
    eng::Ref<eng::RectTransform> target(toRect);
    auto flyOverflow = Continue([overflow, target, isLastEvent](SlotManager& m) {
      m.SpawnOverflowDiceParticle(overflow, target.TryGet(), isLastEvent);
    });
    if (UIParticleManager* particles = UIParticleManager::Instance()) {
      if (fromRect)
        particles->SpawnParticle3D(icons, ICON_SHIELD, EFFECT_3D_PARTICLE, fromRect, toRect, flyOverflow, false);
      else
        particles->SpawnParticle3D(icons, ICON_SHIELD, EFFECT_3D_PARTICLE, toRect, flyOverflow, false);
    } else {
      // Without a particle manager the callback is called at once, so the overflow step still runs
      // and completes the event.
      flyOverflow();
    }
    return;
  }
  if (type == E_SlotEventType::Event) {
    // Granted before the flight starts: a flight that cannot start continues at once, and the
    // next event must not be paid before this one.
    GiveSlotReward(E_SlotEventType::Event, rewardCount);
    if (toRect)
      SpawnEventParticle(icons, fromRect, toRect, isLastEvent);
    else
      OnEventComplete(isLastEvent);
    return;
  }
  // Granted before the flight, so a missing target or an interrupted flight costs the player
  // nothing but the animation.
  GiveSlotReward(type, rewardCount);
  if (!toRect) {
    OnEventComplete(isLastEvent);
    return;
  }
  Spawn3DParticle(type, icons, fromRect, toRect, isLastEvent,
                  static_cast<int>(std::min<long long>(rewardCount, std::numeric_limits<int>::max())));
}

void SlotManager::Spawn3DParticle(E_SlotEventType eventType, int count, eng::RectTransform* fromRect,
                                  eng::RectTransform* toRect, bool isLastEvent, int) {
  const std::string icon = GetParticleIconName(eventType);
  // Dice are the one icon here flown with the turning flag; the icon is compared by name.
  const bool turning = icon == ICON_DICE;
  // Made once for all the ways out, so the event completes whether or not a flight can start.
  auto end = ContinueEvent(isLastEvent);
  UIParticleManager* particles = UIParticleManager::Instance();
  if (!particles) {
    end();
    return;
  }
  if (fromRect)
    particles->SpawnParticle3D(count, icon, EFFECT_3D_PARTICLE, fromRect, toRect, end, turning);
  else
    particles->SpawnParticle3D(count, icon, EFFECT_3D_PARTICLE, toRect, end, turning);
}

// Second half of a shield reward: what did not fit flies on as dice from the shield display to the
// roll button. With no overflow the event completes at once. A missing button, target or particle
// manager is thrown to the handler below, which logs it and completes the event too.
void SlotManager::SpawnOverflowDiceParticle(int overflow, eng::RectTransform* shieldTargetRect, bool isLastEvent) {
  try {
    if (overflow <= 0) {
      OnEventComplete(isLastEvent);
      return;
    }
    IStageHud* hud = StageManager::Instance() ? StageManager::Instance()->GetUI() : nullptr;
    RollDiceButton* button = hud ? hud->GetDiceButton() : nullptr;
    eng::RectTransform* toRect = button ? RectOf(&button->GetGameObject()) : nullptr;
    UIParticleManager* particles = UIParticleManager::Instance();
    if (!toRect || !shieldTargetRect || !particles)
      throw std::runtime_error("the roll button or the shield target is missing");
    particles->SpawnParticle3D(std::min(overflow, MAX_OVERFLOW_DICE_PARTICLES), ICON_DICE, EFFECT_3D_PARTICLE,
                               shieldTargetRect, toRect, ContinueEvent(isLastEvent), true);
  } catch (...) {
    eng::LogFailure("[SlotManager] SpawnOverflowDiceParticle Error: ");
    OnEventComplete(isLastEvent);
  }
}

// Flies the current mini-game's item picture. It needs a running event, an item type named by that
// event's key and a sprite in the atlas. The reward is already granted by then, so when one of
// these is missing the flight is skipped and the queue moves on.
void SlotManager::SpawnEventParticle(int count, eng::RectTransform* fromRect, eng::RectTransform* toRect,
                                     bool isLastEvent) {
  const auto current = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
  if (!current) {
    eng::Log::Warning("현재 진행중인 Event_MiniGame이 없습니다! 파티클을 생성할 수 없습니다.");
    OnEventComplete(isLastEvent);
    return;
  }
  const std::optional<E_ItemType> item = ItemTypeOf(current->event_key);
  if (!item) {
    eng::Log::Warning("event_key '" + current->event_key + "'를 E_ItemType으로 변환할 수 없습니다!");
    OnEventComplete(isLastEvent);
    return;
  }
  AtlasManager* atlas = AtlasManager::GetInstance();
  eng::SpritePtr sprite = atlas ? atlas->GetItemSprite(*item) : nullptr;
  if (!sprite) {
    eng::Log::Warning("아이템 타입 {0}의 Sprite를 찾을 수 없습니다!", EnumName(*item));
    OnEventComplete(isLastEvent);
    return;
  }
  UIParticleManager* particles = UIParticleManager::Instance();
  auto end = ContinueEvent(isLastEvent);
  if (!particles) {
    end();
    return;
  }
  if (fromRect)
    particles->SpawnParticle(count, sprite, EFFECT_2D_PARTICLE, fromRect, toRect, end, false);
  else
    particles->SpawnParticle(count, sprite, EFFECT_2D_PARTICLE, toRect, end, false);
}

void SlotManager::GiveSlotReward(E_SlotEventType eventType, long long count) {
  UserDataSystem& uds = UserDataSystem::Current();
  // Limited to the largest int for the calls that take one: 5,000,000,000 becomes 2,147,483,647.
  // Dice and coins keep the full count as a LargeNumber.
  const int small = static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
  switch (eventType) {
    case E_SlotEventType::Shield:
      uds.AddShield(small);
      break;
    case E_SlotEventType::Dice:
      uds.AddItem(E_ItemType::Dice, LargeNumber(count));
      break;
    case E_SlotEventType::Event:
      GiveEventReward(small);
      break;
    default:
      // Coins are given as multipliers, the same unit AllMatchPopup::SetRewards converts into a
      // coin amount for display. Raids and None fall through without a grant.
      if (SlotPayout::IsCoin(eventType)) uds.AddItem(E_ItemType::Coin_A_Multyply, LargeNumber(count));
      break;
  }
}

// Gives the item whose type is named by the running mini-game's key. With no such event, or a key
// that names no item, it logs a warning and gives nothing; the caller completes the event either
// way.
void SlotManager::GiveEventReward(int multiplier) {
  const auto current = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
  if (!current) {
    eng::Log::Warning("현재 진행중인 Event_MiniGame이 없습니다!");
    return;
  }
  const std::optional<E_ItemType> item = ItemTypeOf(current->event_key);
  if (!item) {
    eng::Log::Warning("event_key '" + current->event_key + "'를 E_ItemType으로 변환할 수 없습니다!");
    return;
  }
  UserDataSystem::Current().AddItem(*item, multiplier);
  eng::Log::Info("<color=cyan>이벤트 아이템 지급: {0} x{1}</color>", EnumName(*item), multiplier);
}

// Finds where the icons land, or null when the stage, its HUD or the widget is missing.
// HandleSlotReward then pays without a flight.
eng::GameObject* SlotManager::GetParticleMoveTarget(E_SlotEventType eventType) const {
  StageManager* sm = StageManager::Instance();
  IStageHud* hud = sm ? sm->GetUI() : nullptr;
  switch (eventType) {
    case E_SlotEventType::Event:
      return GetEventParticleTarget();
    case E_SlotEventType::Shield: {
      eng::Component* ui = sm ? sm->ui.TryGet() : nullptr;
      if (!ui) return nullptr;
      // The stage's own HUD answers directly; the search by name below serves the others.
      if (auto* stageHud = dynamic_cast<UI_Stage*>(ui)) return stageHud->GetShieldContainer();
      // Another HUD: its object of that name.
      eng::Transform* found =
          ComponentExtensions::FindChildByName(&ui->GetGameObject().GetTransform(), SHIELD_CONTAINER_NAME, true);
      return found ? &found->GetGameObject() : nullptr;
    }
    case E_SlotEventType::Dice: {
      RollDiceButton* button = hud ? hud->GetDiceButton() : nullptr;
      return button ? &button->GetGameObject() : nullptr;
    }
    default:
      return hud ? hud->GetCoinText() : nullptr;
  }
}

eng::GameObject* SlotManager::GetEventParticleTarget() const {
  try {
    const auto current = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
    if (!current) {
      eng::Log::Warning("현재 진행중인 Event_MiniGame이 없습니다!");
      return nullptr;
    }
    // Targets are named after the event without its number, so a key "Race_3" looks for
    // "Race_PriorityTarget" among the popups and then for the HUD entry "Race". ItemTypeOf, in
    // contrast, is given the full key.
    const std::string base = WithoutNumberSuffixes(current->event_key);
    // Popups are asked first, so a target shown there wins over the one on the HUD.
    if (PopupManager* popups = PopupManager::GetInstance())
      if (eng::GameObject* priority = popups->FindChildObjectFromAllPopups(base + "_PriorityTarget")) return priority;
    StageManager* sm = StageManager::Instance();
    if (IStageHud* hud = sm ? sm->GetUI() : nullptr)
      if (eng::GameObject* target = hud->GetEventHud(base)) return target;
    eng::Log::Warning("이벤트 '" + base + "'의 파티클 목표를 찾을 수 없습니다!");
    return nullptr;
  } catch (...) {
    eng::LogFailure("GetEventParticleTarget Error: ");
    // An error here costs just the flight: null makes the caller complete the event without one.
    return nullptr;
  }
}

const char* SlotManager::GetParticleIconName(E_SlotEventType eventType) {
  switch (eventType) {
    case E_SlotEventType::Shield:
      return ICON_SHIELD;
    case E_SlotEventType::Dice:
      return ICON_DICE;
    default:
      return ICON_COIN;
  }
}

// ---------------------------------------------------------------- raids

eng::Task<void> SlotManager::HandleSceneTransition(E_SlotEventType eventType, bool isLastEvent, int run) {
  try {
    co_await BotHelper::Initialize();
    const std::optional<BotUserData> bot = co_await BotHelper::GetArchenemyBot();
    // Both awaits above may outlast the run; a late result must not set an opponent or open a
    // scene.
    if (run != runId_) co_return;
    const bool attack = eventType == E_SlotEventType::Attack;
    // The scene is pushed even when no opponent was found.
    if (attack) {
      if (bot) BotHelper::SetAttackBot(bot->Id);
    } else if (bot) {
      BotHelper::SetStealBot(bot->Id);
      eng::Log::Info("[SlotManager] SetStealBot called: {0} (ID: {1}, Avatar: {2})", bot->Nickname, bot->Id,
                     bot->AvatarIdx);
    } else {
      eng::Log::Error("[SlotManager] Failed to get steal bot!");
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBgm(0.5f);
    SceneStackManager* stack = SceneStackManager::Instance();
    if (!stack) throw std::runtime_error("the scene stack is missing");
    // Passed through Continue because the manager may be destroyed, or the run ended, by the time
    // the curtain calls.
    auto onShow = Continue([isLastEvent](SlotManager& m) {
      // The curtain ends the run's time bound: the stage scene goes away behind it.
      m.running_ = false;
      m.OnEventComplete(isLastEvent);
    });
    // Neither callback touches the manager directly, so the music still changes when it is gone.
    // The first moves the queue on and then plays the curtain's music; the second starts the
    // raid's own.
    stack->PushSceneWithOverlay(
        attack ? SCENE_ATTACK : SCENE_STEAL, attack ? TRANSITION_ATTACK : TRANSITION_STEAL, true,
        [onShow] {
          onShow();
          if (SoundManager* sound = SoundManager::Instance()) sound->PlayBgm("bgm_cloud_enter", 0.f, false);
        },
        [attack] {
          if (SoundManager* sound = SoundManager::Instance())
            sound->PlayBgm(attack ? "bgm_shutdown" : "bgm_treasure", 0.f, true);
        });
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[SlotManager] HandleSceneTransition Error: ");
    // A failure from an outdated run must not advance the queue of the current one.
    if (run == runId_) OnEventComplete(isLastEvent);
  }
}

// ---------------------------------------------------------------- hiding

void SlotManager::HideSlotMachine() {
  running_ = false;
  eng::Log::Info("[SlotManager] HideSlotMachine");
  // The hide state ends with an event that switches the container off; without that state the
  // container is switched off here.
  if (eng::Animator* animator = slotContainerAnimator.TryGet(); animator && animator->HasState("Hide"))
    animator->Play("Hide");
  else if (eng::GameObject* container = luckySlotContainer.TryGet())
    container->SetActive(false);
  if (eng::SpriteRenderer* sprite = dimmedRenderer.TryGet()) {
    // The fade runs on after this method, so its callbacks hold references and test them. The
    // sprite is also set as the tween's target, which is how LuckySlotContainer::OnEnable can end
    // the fade if the machine is shown again before it is done.
    eng::Ref<eng::SpriteRenderer> sr(sprite);
    eng::Ref<eng::GameObject> backdrop = dimmed;
    eng::Tweens::Fade([sr] { return sr ? sr->GetColor() : eng::Color::Clear(); },
                      [sr](eng::Color c) {
                        if (sr) sr->SetColor(c);
                      },
                      0.f, DIMMED_FADE_DURATION)
        .SetEase(eng::Ease::InQuad)
        .SetTarget(*sprite)
        .OnComplete([backdrop] {
          if (eng::GameObject* go = backdrop.TryGet()) go->SetActive(false);
        });
  } else if (eng::GameObject* backdrop = dimmed.TryGet()) {
    backdrop->SetActive(false);
  }
  StageManager* sm = StageManager::Instance();
  // A stage that has reached End stays there; going back to Idle would reopen a finished game.
  if (sm && sm->GetState() != E_GameState::End) sm->SetState(E_GameState::Idle);
}

AllMatchPopup* SlotManager::GetOpenPopup() const { return openPopup_.TryGet(); }

// ---------------------------------------------------------------- the outcome

SlotOutcome::Reels SlotManager::DecideSlotSymbols() {
  if (OnboardingSequence::IsActive()) {
    const SlotOutcome::Reels onboarding = OnboardingSequence::GetFixedSlotValues();
    if (AllSet(onboarding)) {
      // Consumed just when all three are set and used, so an incomplete set is left as it is.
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

// This and the generators below go through Outcome(), so they draw from the current table.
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
  // Being const, this asks outcome_ as it stands, without handing it the table first as Outcome()
  // does.
  return outcome_.IsSymbolAvailable(data);
}

// One negative value releases all three reels: (2, -1, 4) is stored, but DecideSlotSymbols rejects
// it through AllSet and draws at random. The values stay in force for every spin until they are
// set again.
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

// Kept by the engine and not by the manager, so the setting outlives a manager that is destroyed
// and built anew.
SlotManager::FixedSlotValues& SlotManager::TesterValues() { return eng::Engine::Get().Service<FixedSlotValues>(); }

SlotOutcome& SlotManager::Outcome() {
  // Handed over before each use, so a table loaded since the last spin is taken up.
  outcome_.SetRows(GameData::SlotSymbolData::Rows());
  return outcome_;
}
