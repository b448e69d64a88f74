/*
 * Connects a slot machine's events to sounds, message windows and mini games. Start launches a
 * routine that waits for a SlotController, adds nine listeners to it and keeps their ids, and
 * OnDestroy takes the same listeners off again. The fortune wheel has its own path: CreateWheel
 * adds a listener for its result, and that listener pays the coins to the player. Player, sound
 * and GUI objects are looked up at each use and may be missing, in which case that reaction is
 * left out.
 */
#include "game/slot_tools/SlotEventsRealistic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/TweenExt.h"
#include "game/slot/kestrom/WinController.h"
#include "game/slot_tools/IFortuneWheel.h"

#include <cmath>
#include <string>

namespace Kestrom {

namespace {
constexpr float kMessageTime = 3.f;
}  // namespace

SlotPlayer* SlotEventsRealistic::MPlayer() { return SlotPlayer::Instance(); }
SoundMaster* SlotEventsRealistic::MSound() { return SoundMaster::Instance(); }
GuiController* SlotEventsRealistic::MGUI() { return GuiController::Instance(); }

// The routine runs on its own after Start returns; the destroy token is what ends its wait when
// this component goes away first.
void SlotEventsRealistic::Start() { StartRoutine(DestroyToken()).Forget(); }

eng::Task<void> SlotEventsRealistic::StartRoutine(eng::CancellationToken token) {
  // A controller assigned beforehand skips the search. Otherwise the scene is searched once a
  // frame, and the second test inside the loop saves a frame's wait when the search succeeds.
  while (!slotController) {
    slotController = eng::GameObject::FindObjectOfType<SlotController>();
    if (!slotController) co_await eng::NextFrame(token);
  }
  SlotController& slot = *slotController;
  // Both are looked up from the controller's object downwards, and the result replaces whatever
  // the fields held before.
  winController = slot.GetGameObject().GetComponentInChildren<WinController>();
  slotControls = slot.GetGameObject().GetComponentInChildren<SlotControls>();
  const eng::Ref<SlotEventsRealistic> self(this);
  // Turns a member function into a listener that forwards whatever arguments the event passes.
  // WinCoinsEvent, for example, ends in WinCoinsHandler(double). The reference is tested at each
  // call, so an event raised after this component is destroyed is ignored.
  auto call = [self](auto member) {
    return [self, member](auto... args) {
      if (SlotEventsRealistic* e = self.TryGet()) (e->*member)(args...);
    };
  };
  // Each slot in ids_ belongs to one event, and OnDestroy relies on the same pairing.
  // StartSpinEvent has two listeners, kept in slots 5 and 7, so a change here needs the matching
  // change there.
  ids_[0] = slot.WinCoinsEvent.Add(call(&SlotEventsRealistic::WinCoinsHandler));
  ids_[1] = slot.FreeSpinWinEvent.Add(call(&SlotEventsRealistic::WinSpinsHandler));
  ids_[2] = slot.AnyWinEvent.Add(call(&SlotEventsRealistic::AnyWinEventhandler));
  ids_[3] = slot.CoinsWinShowEvent.Add(call(&SlotEventsRealistic::WinCoinsShowHandler));
  ids_[4] = slot.FreeSpinsWinShowEvent.Add(call(&SlotEventsRealistic::WinSpinsShowHandler));
  ids_[5] = slot.StartSpinEvent.Add(call(&SlotEventsRealistic::ShowFreeSpinsText));
  ids_[6] = slot.LooseEvent.Add(call(&SlotEventsRealistic::LooseEventhandler));
  ids_[7] = slot.StartSpinEvent.Add(call(&SlotEventsRealistic::StartSpinEventHandler));
  ids_[8] = slot.EndSpinEvent.Add(call(&SlotEventsRealistic::EndSpinEventHandler));
  StartAdd();
}

void SlotEventsRealistic::OnDestroy() {
  // Done before the early return below, since the wheel's listener must go even when the slot
  // controller no longer exists. An id of 0 means no wheel was created.
  if (Instantiator && wheelResultId_) Instantiator->SpinResultEvent().Remove(wheelResultId_);
  SlotController* slot = slotController.TryGet();
  // Also the way out when the component is destroyed while still waiting for a controller, before
  // any listener was added.
  if (!slot) return;
  slot->WinCoinsEvent.Remove(ids_[0]);
  slot->FreeSpinWinEvent.Remove(ids_[1]);
  slot->AnyWinEvent.Remove(ids_[2]);
  slot->CoinsWinShowEvent.Remove(ids_[3]);
  slot->FreeSpinsWinShowEvent.Remove(ids_[4]);
  slot->StartSpinEvent.Remove(ids_[5]);
  slot->LooseEvent.Remove(ids_[6]);
  slot->StartSpinEvent.Remove(ids_[7]);
  slot->EndSpinEvent.Remove(ids_[8]);
}

void SlotEventsRealistic::Play(const SoundMaster::Clip& clip) {
  if (SoundMaster* s = MSound(); s && clip) s->PlayClip(0, clip);
}

void SlotEventsRealistic::StartSpinEventHandler() {
  SoundMaster* s = MSound();
  if (!s) return;
  // Everything is stopped before the spin sound starts; in the other order the spin sound would be
  // stopped too.
  s->StopAllClip(false);
  if (spinSound) s->PlayClip(0, true, spinSound);
}

void SlotEventsRealistic::EndSpinEventHandler() {
  if (SoundMaster* s = MSound(); s && spinSound) s->StopClips(spinSound);
}

void SlotEventsRealistic::ShowFreeSpinsText() {
  const SlotController* slot = slotController.TryGet();
  eng::WorldText* free = freeSpinsCountText.TryGet();
  if (!slot || !slot->IsFreeSpin || !free) return;
  free->GetGameObject().SetActive(true);
  if (eng::WorldText* total = totalBetAmountText.TryGet()) total->GetGameObject().SetActive(false);
  // The delayed action captures the two texts rather than this component, and tests each again
  // because either may be destroyed during the 2.5 seconds.
  const eng::Ref<eng::WorldText> freeRef = freeSpinsCountText, totalRef = totalBetAmountText;
  TweenExt::DelayAction(&GetGameObject(), 2.5f, [freeRef, totalRef] {
    if (eng::WorldText* f = freeRef.TryGet()) f->GetGameObject().SetActive(false);
    if (eng::WorldText* t = totalRef.TryGet()) t->GetGameObject().SetActive(true);
  });
}

void SlotEventsRealistic::WinCoinsShowHandler(double coins) {
  // Rounded before the comparison, so 199.6 coins count as 200 and reach a minWin of 200.
  const auto n = static_cast<int64_t>(std::llround(coins));
  GuiController* gui = MGUI();
  if (!gui) return;
  // A win of 250 with minWin 200 gets the big-win window. If that window is switched off or has no
  // template, the same win falls through to the ordinary message, which needs a positive amount
  // and a template of its own.
  if (useBigWinCongratulation && n >= minWin && !bigWinMessageTemplate.empty())
    gui->ShowMessage(bigWinMessageTemplate, "", std::to_string(n), kMessageTime, nullptr);
  else if (n > 0 && !winCoinsMessage.empty())
    gui->ShowMessage(winCoinsMessage, "YOUR WIN", std::to_string(n) + " COINS", kMessageTime, nullptr);
}

void SlotEventsRealistic::WinSpinsHandler(int spins) {
  const SlotControls* c = slotControls.TryGet();
  // True only when the spins are won while the controls hold no free spin, that is when they begin
  // a free game; spins won during one set it back to false.
  startFreeGame = spins > 0 && c && !c->HasFreeSpin();
}

void SlotEventsRealistic::WinSpinsShowHandler(int spins) {
  if (GuiController* gui = MGUI(); gui && !winSpinsMessage.empty())
    gui->ShowMessage(winSpinsMessage, "", std::to_string(spins), kMessageTime, nullptr);
}

void SlotEventsRealistic::ShowChestMiniGame() {
  if (GuiController* gui = MGUI()) gui->ShowPopUp(chestsTemplate);
}

IFortuneWheel* SlotEventsRealistic::CreateWheel(bool autoStart) {
  // The sound plays even if no wheel can be created afterwards.
  Play(bonusSound);
  if (!Instantiator) return nullptr;
  IFortuneWheel* wheel = Instantiator->Create(autoStart);
  if (!wheel) return nullptr;
  wheel->SetBlocked(autoStart, autoStart);
  // Removed first, so that a second wheel pays each result once.
  Instantiator->SpinResultEvent().Remove(wheelResultId_);
  const eng::Ref<SlotEventsRealistic> self(this);
  wheelResultId_ = Instantiator->SpinResultEvent().Add([self](int64_t coins, bool isBigWin) {
    if (SlotEventsRealistic* e = self.TryGet()) e->FortuneWheelWinHandler(coins, isBigWin);
  });
  return wheel;
}

void SlotEventsRealistic::ShowFortuneWheel() {
  IFortuneWheel* wheel = CreateWheel(autoStartMiniGame);
  if (!wheel) return;
  // Only this overload hands the wheel's object to the controller; the one with an argument and
  // Bonus_5 leave ActivityObject as it is.
  if (SlotController* slot = slotController.TryGet()) slot->ActivityObject = &wheel->WheelObject();
}

void SlotEventsRealistic::ShowFortuneWheel(bool autoStart) { CreateWheel(autoStart); }

// Adds the wheel's result to the player's coins as it comes, whether or not it is a big win.
void SlotEventsRealistic::FortuneWheelWinHandler(int64_t coins, bool /*isBigWin*/) {
  if (SlotPlayer* p = MPlayer()) p->AddCoins(coins);
}

void SlotEventsRealistic::ShowXPMessage(const std::string& templateKey) {
  GuiController* gui = MGUI();
  if (!gui) return;
  // Both texts name the 100 points that the Scatter_5 methods add, so the amount has to be changed
  // in all of these places together.
  if (!templateKey.empty())
    gui->ShowMessage(templateKey, "", "100", kMessageTime, nullptr);
  else
    gui->ShowMessage("Congratulation!!!", "You have won 100 level experience points!", kMessageTime, nullptr);
}

void SlotEventsRealistic::Scatter_5() {
  eng::Log::Info("-------------- Scatter 5 win --------------------");
  if (SlotPlayer* p = MPlayer()) p->AddLevelProgress(100);
  ShowXPMessage(winXPMessage);
  Play(winCoinsSound);
}

void SlotEventsRealistic::Scatter_4() {
  eng::Log::Info("-------------- Scatter 4 win --------------------");
  ShowChestMiniGame();
}

void SlotEventsRealistic::Bonus_5() {
  eng::Log::Info("-------------- Bonus 5 win --------------------");
  CreateWheel(autoStartMiniGame);
}

void SlotEventsRealistic::LineEvent_AAA() { eng::Log::Info("-------------- AAA win --------------------"); }

}  // namespace Kestrom
