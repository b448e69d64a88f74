/*
 * Runs a popup from showing to destruction, with sounds and events on the way. ShowWindow
 * activates the object before raising OpenEvent and redraws last, so RefreshWindow sees whatever
 * the listeners changed. Both CloseWindow forms end in Close.
 */
#include "game/slot/kestrom/PopUpsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "game/slot/kestrom/TweenExt.h"

#include <exception>
#include <utility>

namespace Kestrom {

void PopUpsController::ShowWindow(bool playSound) {
  GetGameObject().SetActive(true);
  isVisible_ = true;
  open = true;
  if (playSound)
    if (SoundMaster* sound = SoundMaster::Instance())
      if (const SoundMaster::Clip& clip = openClip ? openClip : sound->openWindow) sound->PlayClip(0, clip);
  OpenEvent.Invoke();
  RefreshWindow();
}

void PopUpsController::Close(bool playSound) {
  // The flag is set before CloseEvent is raised, so a listener that closes the window again
  // returns here.
  if (close) return;
  close = true;
  isVisible_ = false;
  if (playSound)
    if (SoundMaster* sound = SoundMaster::Instance())
      if (const SoundMaster::Clip& clip = closeClip ? closeClip : sound->closeWindow)
        sound->PlayClip(CLOSE_SOUND_DELAY, clip);
  // A CloseEvent listener may destroy the window itself, so it is looked up again before being
  // destroyed.
  const eng::Ref<PopUpsController> self(this);
  CloseEvent.Invoke();
  if (PopUpsController* w = self.TryGet()) eng::Destroy(w->GetGameObject());
}

void PopUpsController::CloseWindow(float delay, std::function<void()> completeCallBack) {
  const eng::Ref<PopUpsController> self(this);
  TweenExt::DelayAction(&GetGameObject(), delay, [self, done = std::move(completeCallBack)] {
    if (done) {
      // An exception from the callback is logged here so that the window still closes.
      try {
        done();
      } catch (...) {
        eng::LogFailure("[PopUpsController] 닫기 콜백 실패: ");
      }
    }
    if (PopUpsController* w = self.TryGet()) w->Close(w->playClose);
  });
}

}  // namespace Kestrom
