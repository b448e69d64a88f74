/*
 * Shows a target's name and picture and follows an intro video. Build assembles the object and
 * gives the player its clip; Awake finds the player and starts it, and the loop-point handler
 * clears isVideoPlaying.
 */
#include "game/ui/Transition_Overlay.h"

#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupPrefabs.h"

void Transition_Overlay::Awake() {
  PopupRoot::Awake();
  video = GetGameObject().GetComponentInChildren<eng::VideoPlayer>(true);
  eng::VideoPlayer* player = video.TryGet();
  // A player without a clip counts as no video, so nobody waits for an end that cannot come.
  isVideoPlaying = player && player->Clip().has_value();
  if (!isVideoPlaying) return;
  eng::Ref<Transition_Overlay> self(this);
  player->AddLoopPointReached([self](eng::VideoPlayer&) {
    if (auto* overlay = self.TryGet()) overlay->isVideoPlaying = false;
  });
  player->Play();
}

void Transition_Overlay::SetTarget(const std::string& targetName) {
  if (auto* text = targetNameText.TryGet()) text->SetText(targetName);
}

eng::GameObject& Transition_Overlay::Build(const std::string& key, eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent);
  eng::Image& avatar = PopupPrefabs::AddImage(root.GetTransform(), "TargetAvatar", {0.f, 200.f}, {300.f, 300.f});
  eng::Text& name = PopupPrefabs::AddText(root.GetTransform(), "TargetName", {0.f, -50.f}, {700.f, 100.f});
  auto& player = root.AddComponent<eng::VideoPlayer>();
  // The clip is set before the overlay is added, because the overlay's Awake decides from it
  // whether a video plays.
  player.SetClip({key + "_Intro", INTRO_VIDEO_SECONDS});
  auto& overlay = root.AddComponent<Transition_Overlay>();
  overlay.captureScreen = false;
  overlay.targetAvatar = &avatar;
  overlay.targetNameText = &name;
  return root;
}
