#pragma once
// The Realistic theme's reactions to the machine's events: the spin loop sound, win and loss
// sounds, the coins-won and free-spins-won messages (big wins from minWin in the big-win window),
// the free-spin text swap, and the mini games (fortune wheel, chests) with the pay table's
// public reactions. The Shopping theme changes three of them through the virtual hooks.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/SoundMaster.h"

#include <cstdint>
#include <string>

namespace Kestrom {

class GuiController;
class IFortuneWheel;
class IFortuneWheelInstantiator;
class SlotController;
class SlotControls;
class SlotPlayer;
class WinController;

class SlotEventsRealistic : public eng::Component {
 public:
  eng::Ref<SlotController> slotController;
  // Message-window and popup template keys; empty: none set.
  std::string winCoinsMessage, winSpinsMessage, winXPMessage;
  eng::Ref<eng::WorldText> freeSpinsCountText, totalBetAmountText;
  std::string chestsTemplate;
  IFortuneWheelInstantiator* Instantiator = nullptr;
  bool autoStartMiniGame = true;
  SoundMaster::Clip spinSound, winCoinsSound, anyWinSound, bonusSound, winFreeSpinsSound, looseSound;
  std::string bigWinMessageTemplate;
  bool useBigWinCongratulation = true;
  int64_t minWin = 200;
  eng::Ref<WinController> winController;
  eng::Ref<SlotControls> slotControls;
  bool startFreeGame = false;

  static SlotPlayer* MPlayer();
  static SoundMaster* MSound();
  static GuiController* MGUI();

  void StartSpinEventHandler();
  void EndSpinEventHandler();
  virtual void ShowFreeSpinsText();
  void AnyWinEventhandler() { Play(anyWinSound); }
  void LooseEventhandler() { Play(looseSound); }
  void WinCoinsHandler(double /*coins*/) {}
  void WinCoinsShowHandler(double coins);
  void WinSpinsHandler(int spins);
  void WinSpinsShowHandler(int spins);
  void ShowChestMiniGame();
  void ShowFortuneWheel();
  void ShowFortuneWheel(bool autoStart);
  void FortuneWheelWinHandler(int64_t coins, bool isBigWin);

  virtual void Scatter_5();
  void Scatter_4();
  void Bonus_5();
  void LineEvent_AAA();

 protected:
  void Start() override;
  void OnDestroy() override;
  // Runs once the handlers are added.
  virtual void StartAdd() {}
  void Play(const SoundMaster::Clip& clip);
  void ShowXPMessage(const std::string& templateKey);

 private:
  eng::Task<void> StartRoutine(eng::CancellationToken token);
  // The wheel with its buttons blocked by autoStart and the result listener added once.
  IFortuneWheel* CreateWheel(bool autoStart);

  int ids_[9] = {};
  int wheelResultId_ = 0;
};

}  // namespace Kestrom
