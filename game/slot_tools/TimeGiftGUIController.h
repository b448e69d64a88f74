#pragma once
// The timed gift's display: the countdown as "MM:SS" (minutes and seconds only) in its timer group
// while no gift is ready, the gift button while one is; the button collects it and flies the won
// amount across the canvas above. It waits, a frame at a time, for the gift controller, then
// follows it until destroyed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/GUIFlyer.h"

namespace Kestrom {

class TimeGiftController;

class TimeGiftGUIController : public eng::Component {
 public:
  eng::Ref<eng::Button> giftButton;
  eng::Ref<eng::GameObject> timerGroup;
  eng::Ref<eng::Text> timerText;
  eng::Ref<GUIFlyer> guiFlyerTemplate;

  void ApplyReward();
  void RefreshTimerText(int days, int hours, int minutes, float seconds);
  void TimePassedEventHandler(bool haveGift);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> WaitForController(eng::CancellationToken token);

  eng::Ref<TimeGiftController> controller_;
  int tickId_ = 0, giftId_ = 0;
};

}  // namespace Kestrom
