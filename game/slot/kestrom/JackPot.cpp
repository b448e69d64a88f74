/*
 * Keeps a jackpot amount that grows at each EndSpinEvent of its slot, finds the winning symbols
 * and runs the win show. Changes of the amount after loading go through SetCount, which applies
 * the lower bound, stores the value and then notifies the displays and the game-wide event.
 * SearchWin fills WinSymbols, and the symbol effects work on that list until the next search or
 * ResetWin empties it. WinShow and WinCancel form a pair for the window, the win object, the lamps
 * and the fountains.
 */
#include "game/slot/kestrom/JackPot.h"

#include "engine/core/Log.h"
#include "engine/time/FormatError.h"
#include "engine/time/NumberFormat.h"
#include "game/slot/kestrom/GameEvents.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/ParallelTween.h"
#include "game/slot/kestrom/PlayerPrefsExtension.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/TweenExt.h"
#include "game/slot/kestrom/WarningMessController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestrom {

// The list is written by hand: a new setting must be added here or copies lose it, and a new
// reference to a scene object belongs in RemapReferences as well.
JackPot::JackPot(const JackPot& other)
    : eng::Component(other),
      jpName(other.jpName),
      slot(other.slot),
      lamps(other.lamps),
      coinsFountains(other.coinsFountains),
      winRenderers(other.winRenderers),
      jp_symbol_id(other.jp_symbol_id),
      startAmount(other.startAmount),
      incType(other.incType),
      incValue(other.incValue),
      symbolsCount(other.symbolsCount),
      titleText(other.titleText),
      titleTextMesh(other.titleTextMesh),
      amountText(other.amountText),
      amountTextMesh(other.amountTextMesh),
      coinsFormat(other.coinsFormat),
      jackPotWinPuPrefab(other.jackPotWinPuPrefab),
      jackPotWinPrefab(other.jackPotWinPrefab) {}

void JackPot::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(slot);
  for (auto& l : lamps) remap.Remap(l);
  for (auto& f : coinsFountains) remap.Remap(f);
  for (auto& r : winRenderers) remap.Remap(r);
  remap.Remap(titleText);
  remap.Remap(titleTextMesh);
  remap.Remap(amountText);
  remap.Remap(amountTextMesh);
}

// ---------------------------------------------------------------- properties

bool JackPot::SaveData() const {
  // Without a slot or its controls the answer is false, and the amount then lives in memory only.
  const SlotController* s = slot.TryGet();
  const SlotControls* c = s ? s->controls.TryGet() : nullptr;
  return c && c->SaveData();
}

std::string JackPot::MachineID() const {
  const SlotController* s = slot.TryGet();
  return s ? s->machineID : std::string();
}

std::string JackPot::SaveKey() const {
  // GetJPAmount builds the same key from its arguments but has no fallback to the object's name,
  // so for a jackpot with an empty jpName its caller must pass the object's name. Changing any
  // part of the key leaves amounts stored earlier unread.
  return MachineID() + KEY_PART + (jpName.empty() ? GetGameObject().Name() : jpName);
}

GuiController* JackPot::MGUI() { return GuiController::Instance(); }

int64_t JackPot::Saturated(int64_t a, int64_t b) {
  constexpr int64_t hi = std::numeric_limits<int64_t>::max(), lo = std::numeric_limits<int64_t>::min();
  // The test runs before the addition because signed overflow is undefined. For a = hi - 5 and b =
  // 10, a exceeds hi - 10, so the result is hi.
  if (b > 0 && a > hi - b) return hi;
  if (b < 0 && a < lo - b) return lo;
  return a + b;
}

std::string JackPot::FormatAmount(int64_t amount, const std::string& format) {
  try {
    return eng::FormatNumber(amount, format);
  } catch (const eng::FormatError& e) {
    eng::Log::Warning(std::string("jackpot amount format: ") + e.what());
    return std::to_string(amount);
  }
}

// ---------------------------------------------------------------- life

void JackPot::Start() {
  Validate();
  Load();
  const eng::Ref<JackPot> self(this);
  changeId_ = ChangeEvent.Add([self](int64_t a) {
    if (JackPot* j = self.TryGet()) j->RefreshOutput(a);
  });
  loadId_ = LoadEvent.Add([self](int64_t a) {
    if (JackPot* j = self.TryGet()) j->RefreshOutput(a);
  });
  // Load has already fired LoadEvent before the handlers above were added, so the first display
  // needs this direct call.
  RefreshOutput(amount_);
  if (SlotController* s = slot.TryGet()) {
    // The slot field is public and may be reassigned; this remembers which slot the subscription
    // id belongs to, for Unsubscribe.
    subscribedSlot_ = s;
    endSpinId_ = s->EndSpinEvent.Add([self] {
      if (JackPot* j = self.TryGet()) j->Increase();
    });
  }
}

void JackPot::OnDestroy() {
  Unsubscribe();
  WinCancel();
}

void JackPot::Unsubscribe() {
  if (SlotController* s = subscribedSlot_.TryGet()) s->EndSpinEvent.Remove(endSpinId_);
  subscribedSlot_.Reset();
  endSpinId_ = 0;
  ChangeEvent.Remove(changeId_);
  LoadEvent.Remove(loadId_);
}

void JackPot::Validate() {
  incValue = std::max<int64_t>(incValue, 0);
  symbolsCount = std::max(symbolsCount, 1);
}

// ---------------------------------------------------------------- amount

void JackPot::Load() {
  if (SaveData()) {
    const std::string key = SaveKey();
    eng::Log::Info("Load jp: " + key);
    const int64_t stored = PlayerPrefsExtension::GetLong(key, startAmount);
    // A start amount raised after saving wins over the stored one: with 1200 stored and a start of
    // 5000 the amount becomes 5000, and the next line writes that back.
    amount_ = std::max(startAmount, stored);
    if (stored < startAmount) PlayerPrefsExtension::SetLong(key, amount_);
  } else {
    amount_ = startAmount;
  }
  LoadEvent.Invoke(amount_);
}

void JackPot::RefreshOutput(int64_t newAmount) {
  if (!IsAlive()) return;
  const std::string text = FormatAmount(newAmount, coinsFormat);
  if (eng::Text* t = amountText.TryGet()) t->SetText(text);
  if (eng::WorldText* t = amountTextMesh.TryGet()) t->SetText(text);
}

void JackPot::Increase() {
  int64_t increment = 0;
  if (incType == JackPotIncType::Const) {
    increment = incValue;
  } else {
    // A percentage of the start amount, so growth is linear either way.
    const double step = static_cast<double>(startAmount) * static_cast<double>(incValue) / 100.0;
    // Just under the int64 maximum of about 9.22e18, so the cast from double stays in range. The
    // cast drops fractions: a start of 10000 at 5 percent adds 500 per spin, but a start of 50 at
    // 1 percent gives 0.5 and adds nothing.
    constexpr double limit = 9.2e18;
    increment = std::isfinite(step) ? static_cast<int64_t>(std::clamp(step, -limit, limit)) : 0;
  }
  SetCount(Saturated(amount_, increment));
}

void JackPot::SetCount(int64_t count) {
  const int64_t newAmount = std::max(startAmount, count);
  // An unchanged amount is neither stored nor announced, for example when a reduction is held at
  // the start amount already reached.
  if (newAmount == amount_) return;
  amount_ = newAmount;
  if (SaveData()) PlayerPrefsExtension::SetLong(SaveKey(), amount_);
  ChangeEvent.Invoke(amount_);
  GameEvents::ChangeJackpotEvent().Invoke(MachineID(), jpName, amount_);
}

int64_t JackPot::GetJPAmount(const std::string& machine_id, const std::string& jp_name, int64_t defaultValue) {
  const std::string key = machine_id + KEY_PART + jp_name;
  eng::Log::Info("get jp: " + key);
  return std::max(defaultValue, PlayerPrefsExtension::GetLong(key, defaultValue));
}

// ---------------------------------------------------------------- win search

void JackPot::SearchWin() {
  // Cleared before the active check, so a disabled jackpot reports no win instead of keeping the
  // previous one.
  WinSymbols.clear();
  sD.clear();
  if (!IsActiveAndEnabled()) return;
  if (const SlotController* s = slot.TryGet()) {
    for (const auto& reelRef : s->slotGroupsBeh) {
      const SlotGroupBehavior* reel = reelRef.TryGet();
      if (!reel) continue;
      for (const auto& probe : reel->rayCasters) {
        const RayCaster* rc = probe.TryGet();
        SlotSymbol* symbol = rc ? rc->GetSymbol() : nullptr;
        if (!symbol) continue;
        // A linear search in a vector keeps the icons in the order they were met, reel by reel. If
        // two icons both reach the required count, the one seen first wins.
        auto it = std::find_if(sD.begin(), sD.end(), [id = symbol->IconID](const auto& e) { return e.first == id; });
        if (it == sD.end()) it = sD.insert(sD.end(), {symbol->IconID, {}});
        it->second.emplace_back(symbol);
      }
    }
  }
  const auto count = static_cast<size_t>(symbolsCount);
  for (const auto& [id, symbols] : sD) {
    if (jp_symbol_id != -1 && id != jp_symbol_id) continue;
    // With symbolsCount 3 and visible icons 5, 2, 5, 5, the group for 5 has three entries and
    // becomes the win. A fourth 5 would make the count differ, and there would be no win.
    if (symbols.size() == count) {
      WinSymbols = symbols;
      return;
    }
  }
}

// ---------------------------------------------------------------- win display

void JackPot::WinShow() {
  // Ends a show still running, so its window and win object are not left behind when the
  // references below are overwritten.
  WinCancel();
  if (const eng::GameObject* prefab = jackPotWinPrefab.TryGet()) {
    eng::GameObject& go = eng::GameObject::Instantiate(*prefab, &GetTransform());
    go.SetActive(true);
    jackPotWinGO = &go;
  }
  if (!jackPotWinPuPrefab.empty())
    if (GuiController* gui = MGUI())
      jackPotWinPu = gui->ShowMessage(jackPotWinPuPrefab, "", std::to_string(amount_), 5.f, nullptr);
  for (const auto& ref : lamps)
    if (LampController* lamp = ref.TryGet()) lamp->LightOn();
  for (const auto& ref : coinsFountains)
    if (CoinsFountain* fountain = ref.TryGet()) fountain->Play();
}

// Can be called with no show running, as WinShow and OnDestroy may do: each reference is tested
// before use and reset afterwards.
void JackPot::WinCancel() {
  if (WarningMessController* pu = jackPotWinPu.TryGet()) pu->CloseWindow();
  jackPotWinPu.Reset();
  if (jackPotWinGO) eng::Destroy(jackPotWinGO);
  jackPotWinGO.Reset();
  for (const auto& ref : lamps)
    if (LampController* lamp = ref.TryGet()) lamp->LightOff();
  for (const auto& ref : coinsFountains)
    if (CoinsFountain* fountain = ref.TryGet()) fountain->Stop();
}

void JackPot::waitAction(eng::GameObject* g, float time, std::function<void()> next) {
  TweenExt::DelayAction(g, time, std::move(next));
}

void JackPot::WinSymbolsPlay(const std::string& winTag, float winShowTime, std::function<void()> completeCallBack) {
  // With no win the callback runs at once, so a sequence waiting for it goes on.
  if (WinSymbols.empty()) {
    if (completeCallBack) completeCallBack();
    return;
  }
  ParallelTween group;
  for (const auto& ref : WinSymbols) {
    group.Add([ref, winTag, winShowTime](std::function<void()> next) {
      SlotSymbol* symbol = ref.TryGet();
      if (!symbol) {
        // A symbol that has gone reports completion immediately; otherwise the group would wait
        // for it and the final callback would not come.
        next();
        return;
      }
      symbol->ShowWinPrefab(winTag);
      waitAction(&symbol->GetGameObject(), winShowTime, std::move(next));
    });
  }
  group.Start([completeCallBack = std::move(completeCallBack)] {
    if (completeCallBack) completeCallBack();
  });
}

// Works from WinSymbols, so it has to run before ResetWin or a new SearchWin empties the list;
// after that the win objects can no longer be reached from here.
void JackPot::WinSymbolsPlayCancel() {
  for (const auto& ref : WinSymbols)
    if (SlotSymbol* symbol = ref.TryGet()) symbol->DestroyWinObject();
}

void JackPot::ShowWinSymbolsParticles(bool activate) {
  const SlotController* s = slot.TryGet();
  // Null when the slot or its star particles are missing; the symbols are still called, with that
  // null.
  eng::GameObject* particles = s ? s->particlesStars.TryGet() : nullptr;
  for (const auto& ref : WinSymbols)
    if (SlotSymbol* symbol = ref.TryGet()) symbol->ShowParticles(activate, particles);
}

}  // namespace Kestrom
