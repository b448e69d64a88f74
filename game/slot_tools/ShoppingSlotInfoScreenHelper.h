#pragma once
// The Shopping theme's info board over the machine: one of three screens (the info text, the
// coins won, the free spins) or none, each the background panel plus its own text, opened and
// closed by scaling both vertically. Requests are queued and the board's routine takes them in
// order: a request for the open screen is dropped, an open other screen is closed first.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/WorldText.h"

#include <deque>
#include <string>

namespace Kestrom {

class SlotControls;
class SlotController;
class WinController;

class ShoppingSlotInfoScreenHelper : public eng::Component {
 public:
  eng::Ref<SlotControls> slotControls;
  eng::Ref<SlotController> slotController;
  eng::Ref<WinController> winController;
  eng::Ref<eng::GameObject> infoPanel;
  eng::Ref<eng::WorldText> infoText, winCoinsText, freeSpinsText;
  std::string infoText_1 = "CLICK TO SPIN TO START!";
  std::string infoText_2 = "GOOD LUCK!";
  float closeTime = 0.1f;
  float openTime = 0.1f;
  std::string screen = "none";
  std::string winCoinsScreen = "wincoinscreen";
  std::string infoScreen = "infoscreen";
  std::string freeSpinScreen = "freespinsscreen";
  std::deque<std::string> screensToShowStack;

  void ShowScreen(const std::string& name, float timeDelay);
  void ShowInfoScreen(bool show, float tweenTime, float delayTime);
  void ShowWinScreen(bool show, float tweenTime, float delayTime);
  void ShowFreeSpinScreen(bool show, float tweenTime, float delayTime);
  void CloseOpenedScreen();
  bool IsCurrentScreen(const std::string& name) const { return screen == name; }
  void SetScreensClosed();
  void StartSpinEventHandler();
  void EndWinCalcEventHandler(bool win);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> Routine(eng::CancellationToken token);
  void ShowAny(const std::string& name, const eng::Ref<eng::WorldText>& text, bool show, float tweenTime,
               float delayTime);

  int startSpinId_ = 0, endWinCalcId_ = 0;
};

}  // namespace Kestrom
