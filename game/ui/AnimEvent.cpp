/*
 * Routes animation events by function name to a sound, a stored callback or hiding the object.
 */
#include "game/ui/AnimEvent.h"

#include "engine/core/GameObject.h"
#include "game/ui/SoundManager.h"

void AnimEvent::PlaySfx(const std::string& addrName) {
  if (auto* sound = SoundManager::Instance()) sound->PlaySfxOneTime(addrName, 1.0f);
}

void AnimEvent::SetCb(const std::string& cbName, std::function<void()> cb) { cbMap[cbName] = std::move(cb); }

// An entry holding an empty function counts as missing, since calling it would throw
// std::bad_function_call.
void AnimEvent::CallCb(const std::string& cbName) {
  auto it = cbMap.find(cbName);
  if (it == cbMap.end() || !it->second) return;
  auto cb = it->second;  // the callback may replace itself
  cb();
}

void AnimEvent::Hide() { GetGameObject().SetActive(false); }

// Names must match exactly, case included; an unknown one is ignored.
void AnimEvent::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "PlaySfx")
    PlaySfx(event.stringParameter);
  else if (event.functionName == "CallCb")
    CallCb(event.stringParameter);
  else if (event.functionName == "Hide")
    Hide();
}
