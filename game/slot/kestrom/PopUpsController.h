#pragma once
// A package popup window (the base of the package's windows). ShowWindow shows it, plays its open
// sound and raises OpenEvent; closing raises CloseEvent, plays its close sound 0.2 s later through
// the sound service and destroys the window. A window closes once.
#include "engine/core/Component.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SoundMaster.h"

#include <functional>
#include <string>

namespace Kestrom {

class PopUpsController : public eng::Component {
 public:
  // How long after a close its sound plays.
  static constexpr float CLOSE_SOUND_DELAY = 0.2f;

  ENG_CLONEABLE(PopUpsController)
  PopUpsController() = default;
  // A copy takes the settings, not the listeners.
  PopUpsController(const PopUpsController& other)
      : eng::Component(other),
        description(other.description),
        openClip(other.openClip),
        playOpen(other.playOpen),
        closeClip(other.closeClip),
        playClose(other.playClose) {}

  std::string description;
  Notification<> OpenEvent;
  Notification<> CloseEvent;
  SoundMaster::Clip openClip;
  bool playOpen = true;
  SoundMaster::Clip closeClip;
  bool playClose = true;
  // The window has been shown / its close has begun.
  bool open = false;
  bool close = false;

  bool IsVisible() const { return isVisible_; }

  void ShowWindow() { ShowWindow(playOpen); }
  void ShowWindow(bool playSound);
  void CloseWindow() { Close(playClose); }
  // After `delay` seconds (a tween bound to the window) the callback runs, then the window closes;
  // the callback runs even when the window was closed meanwhile.
  void CloseWindow(float delay, std::function<void()> completeCallBack);
  // Derived windows redraw themselves.
  virtual void RefreshWindow() {}

 protected:
  void Close(bool playSound);

 private:
  bool isVisible_ = false;
};

}  // namespace Kestrom
