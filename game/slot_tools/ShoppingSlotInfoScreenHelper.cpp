/*
 * Runs an info board as a small state machine: spin events push screen names into a queue, and one
 * endless coroutine opens and closes screens to match. The member screen holds the name of the
 * current one or "none", and it decides each step of the routine. ShowScreen and CloseOpenedScreen
 * map names to the three Show methods, which all end in ShowAny, where the name changes and the
 * scaling tween starts.
 */
#include "game/slot_tools/ShoppingSlotInfoScreenHelper.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

namespace {

// Sets x and z to 1 as well, so any other scale on the panel or a text is lost. A null object is
// skipped.
void SetScaleY(eng::GameObject* g, float y) {
  if (g) g->GetTransform().SetLocalScale(eng::Vector3(1, y, 1));
}

}  // namespace

void ShoppingSlotInfoScreenHelper::Start() { Routine(DestroyToken()).Forget(); }

void ShoppingSlotInfoScreenHelper::OnDestroy() {
  if (SlotController* c = slotController.TryGet()) {
    c->StartSpinEvent.Remove(startSpinId_);
    c->EndWinCalcEvent.Remove(endWinCalcId_);
  }
}

// Resets the board, opens the info screen after half a second, subscribes to the controller and
// then serves the queue until the component's destroy token cancels a wait.
eng::Task<void> ShoppingSlotInfoScreenHelper::Routine(eng::CancellationToken token) {
  screensToShowStack.clear();
  SetScreensClosed();
  ShowScreen(infoScreen, 0.5f);
  if (eng::WorldText* t = infoText.TryGet()) t->SetText(infoText_1);
  if (SlotController* c = slotController.TryGet()) {
    const eng::Ref<ShoppingSlotInfoScreenHelper> self(this);
    startSpinId_ = c->StartSpinEvent.Add([self] {
      if (ShoppingSlotInfoScreenHelper* h = self.TryGet()) h->StartSpinEventHandler();
    });
    endWinCalcId_ = c->EndWinCalcEvent.Add([self](bool win) {
      if (ShoppingSlotInfoScreenHelper* h = self.TryGet()) h->EndWinCalcEventHandler(win);
    });
  }
  co_await eng::NextFrame(token);
  for (;;) {
    if (screensToShowStack.empty()) {
      co_await eng::NextFrame(token);
    } else if (IsCurrentScreen(screensToShowStack.front())) {
      // The wanted screen is already open, so the request is dropped without waiting and the next
      // one is looked at in the same frame.
      screensToShowStack.pop_front();
    } else if (IsCurrentScreen("none")) {
      // The name is copied because pop_front destroys the string that front refers to.
      const std::string next = screensToShowStack.front();
      screensToShowStack.pop_front();
      ShowScreen(next, 0);
      // Keeps the screen up for at least 0.4 s, of which opening takes 0.1 s, before the next
      // request can close it.
      co_await eng::Delay(0.4, token);
    } else {
      // The request stays in the queue while the open screen closes. With the info screen open and
      // the win screen queued, this pass closes, waits 0.2 s, and the next pass finds "none" and
      // opens the win screen.
      CloseOpenedScreen();
      co_await eng::Delay(0.2, token);
    }
  }
}

// A name that matches none of the three screens opens nothing and leaves the current state as it
// is.
void ShoppingSlotInfoScreenHelper::ShowScreen(const std::string& name, float timeDelay) {
  if (name == infoScreen)
    ShowInfoScreen(true, 0.1f, timeDelay);
  else if (name == winCoinsScreen)
    ShowWinScreen(true, 0.1f, timeDelay);
  else if (name == freeSpinScreen)
    ShowFreeSpinScreen(true, 0.1f, timeDelay);
}

void ShoppingSlotInfoScreenHelper::ShowInfoScreen(bool show, float tweenTime, float delayTime) {
  ShowAny(infoScreen, infoText, show, tweenTime, delayTime);
}
void ShoppingSlotInfoScreenHelper::ShowWinScreen(bool show, float tweenTime, float delayTime) {
  ShowAny(winCoinsScreen, winCoinsText, show, tweenTime, delayTime);
}
void ShoppingSlotInfoScreenHelper::ShowFreeSpinScreen(bool show, float tweenTime, float delayTime) {
  ShowAny(freeSpinScreen, freeSpinsText, show, tweenTime, delayTime);
}

void ShoppingSlotInfoScreenHelper::ShowAny(const std::string& name, const eng::Ref<eng::WorldText>& text, bool show,
                                           float tweenTime, float delayTime) {
  // The state changes at once, before the delay and the tween, so the routine sees the new screen
  // while it is still moving.
  screen = show ? name : "none";
  // The callback keeps references instead of pointers, so a panel or text destroyed during the
  // tween is skipped.
  const eng::Ref<eng::GameObject> panel = infoPanel;
  eng::Ref<eng::GameObject> content;
  if (eng::WorldText* t = text.TryGet()) content = &t->GetGameObject();
  // The tween runs from 1 to 0: a showing screen grows as it falls, a hiding one shrinks with it.
  SimpleTween::Value(&GetGameObject(), 1.f, 0.f, tweenTime)
      .SetDelay(delayTime)
      .SetOnUpdate([panel, content, show](float v) {
        // At v = 0.25 a showing screen stands at 0.75 of its height, a hiding one at 0.25.
        const float y = show ? 1.f - v : v;
        SetScaleY(panel.TryGet(), y);
        SetScaleY(content.TryGet(), y);
      });
}

void ShoppingSlotInfoScreenHelper::CloseOpenedScreen() {
  if (IsCurrentScreen(infoScreen))
    ShowInfoScreen(false, closeTime, 0);
  else if (IsCurrentScreen(winCoinsScreen))
    ShowWinScreen(false, closeTime, 0);
  else if (IsCurrentScreen(freeSpinScreen))
    ShowFreeSpinScreen(false, closeTime, 0);
}

// Closes everything immediately, without a tween, so the routine starts from a known state.
void ShoppingSlotInfoScreenHelper::SetScreensClosed() {
  SetScaleY(infoPanel.TryGet(), 0);
  for (const auto* text : {&winCoinsText, &infoText, &freeSpinsText})
    if (eng::WorldText* t = text->TryGet()) SetScaleY(&t->GetGameObject(), 0);
  screen = "none";
}

void ShoppingSlotInfoScreenHelper::StartSpinEventHandler() {
  const SlotControls* c = slotControls.TryGet();
  // During free spins the free-spin screen is requested and the info text stays unchanged.
  if (c && c->HasFreeSpin()) {
    screensToShowStack.push_back(freeSpinScreen);
    return;
  }
  // The text changes immediately. If the info screen is still open, it shows the new text in place
  // and the request queued below is dropped.
  if (eng::WorldText* t = infoText.TryGet()) t->SetText(infoText_2);
  screensToShowStack.push_back(infoScreen);
}

void ShoppingSlotInfoScreenHelper::EndWinCalcEventHandler(bool /*win*/) {
  screensToShowStack.push_back(winCoinsScreen);
}

}  // namespace Kestrom
