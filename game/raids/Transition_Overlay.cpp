/*
 * Shows who is about to be raided and plays a short intro clip. `Build` assembles the overlay
 * while it is inactive; activating it runs `Awake`, which starts two independent paths. One loads
 * the target bot and fills in the avatar and nickname. The other prepares the clip, waits for the
 * show animation to send "PlayVideo", then plays the clip and slides its view in. `isVideoPlaying`
 * is set in `Awake` and cleared at the clip's loop point, so it is already true while the clip is
 * still being prepared.
 */
#include "game/raids/Transition_Overlay.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BotUserData.h"
#include "game/core/EnumTable.h"
#include "game/core/ScriptLocalization.h"
#include "game/raids/BotHelper.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/FitText.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace {

std::string Describe(const std::optional<BotUserData>& bot) {
  return bot ? fmt::format("{0} (Avatar: {1})", bot->Nickname, bot->AvatarIdx) : "null";
}

}  // namespace

void Transition_Overlay::Awake() {
  PopupRoot::Awake();
  Load();
  eng::VideoPlayer* player = videoPlayer.TryGet();
  // Needs both the flag and a clip, since only a clip's loop point ever clears it; without one,
  // anyone waiting on it would wait forever.
  isVideoPlaying = useVideo && player && player->Clip().has_value();
  // Moved out of sight even when there is no clip; only the slide in `PlayVideoAsync` brings it
  // back to y = 0.
  if (eng::RectTransform* view = videoPlayerViewRect.TryGet()) view->SetAnchoredPosition({0.f, PARKED_Y});
  if (!player || !player->Clip().has_value()) return;
  // The callbacks hold this reference instead of `this`, so a call after the overlay is destroyed
  // does nothing.
  eng::Ref<Transition_Overlay> self(this);
  player->AddLoopPointReached([self](eng::VideoPlayer& source) {
    if (auto* overlay = self.TryGet()) overlay->OnVideoEnd(source);
  });
  player->AddPrepareCompleted([self](eng::VideoPlayer& source) {
    if (auto* overlay = self.TryGet()) overlay->OnVideoPrepared(source);
  });
  // Subscribed first: a clip that needs no preparation frames reports at once.
  player->Prepare();
}

// The name must match the one `Build` passes to `AddShowHide`; other events go on to the base
// class.
void Transition_Overlay::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "PlayVideo")
    PlayVideo();
  else
    PopupRoot::OnAnimationEvent(event);
}

void Transition_Overlay::OnVideoPrepared(eng::VideoPlayer& source) { source.GetGameObject().SetActive(true); }

// Later loops change nothing: the flag is not raised again after `Awake`.
void Transition_Overlay::OnVideoEnd(eng::VideoPlayer&) { isVideoPlaying = false; }

void Transition_Overlay::Load() { LoadAsync().Forget(); }

eng::Task<void> Transition_Overlay::LoadAsync() {
  // Taken before the first wait: the overlay may be destroyed during a `co_await`, so it is tested
  // after each one before a member is touched.
  eng::Ref<Transition_Overlay> self(this);
  try {
    // Cleared first, so a failed load leaves no earlier picture showing.
    if (eng::Image* image = profileImage.TryGet()) image->SetSprite(nullptr);
    co_await BotHelper::Initialize();
    if (!self.TryGet()) co_return;
    const std::optional<BotUserData> attackBot = BotHelper::GetAttackBot();
    const std::optional<BotUserData> stealBot = BotHelper::GetStealBot();
    const bool attack = mode == E_GameMode::AttackPlayer;
    std::optional<BotUserData> target = attack ? attackBot : stealBot;
    eng::Log::Info("[Transition_Overlay] Load - Mode: {0}, AttackBot: {1}, StealBot: {2}", EnumToString(mode),
                   Describe(attackBot), Describe(stealBot));
    eng::Log::Info("[Transition_Overlay] Selected targetBot: " + Describe(target));
    if (!target) {
      eng::Log::Info("[Transition_Overlay] No preset bot found, getting random archenemy bot");
      target = co_await BotHelper::GetArchenemyBot();
      if (!self.TryGet()) co_return;
      if (!target) {
        eng::Log::Error("[Transition_Overlay] Failed to get bot");
        co_return;
      }
      // Stored under the raid's own mode, so the raid's HUD, which reads the same slot first,
      // shows this bot instead of picking another.
      if (attack)
        BotHelper::SetAttackBot(target->Id);
      else
        BotHelper::SetStealBot(target->Id);
      eng::Log::Info("[Transition_Overlay] Set bot for mode {0}: {1}", EnumToString(mode), target->Nickname);
    }
    eng::Log::Info("[Transition_Overlay] Using bot: {0} (AvatarIdx: {1})", target->Nickname, target->AvatarIdx);
    // Done before the widgets are looked up, so the bot is recorded even when the text or the
    // image is missing.
    BotHelper::SetTransitionBot(target->Id);
    if (eng::Text* text = nameText.TryGet(); text && useNameText) {
      text->SetRichTextEnabled(false);  // a nickname is shown as typed
      text->SetText(target->Nickname);
    }
    eng::Image* image = profileImage.TryGet();
    if (!image) {
      eng::Log::Warning("[Transition_Overlay] profileImage is null!");
      co_return;
    }
    const std::string name = fmt::format("Avatar_{0}", target->AvatarIdx);
    AtlasManager* atlases = AtlasManager::GetInstance();
    // No atlas manager counts as no sprite; the image then stays cleared and only a warning is
    // logged.
    if (eng::SpritePtr sprite = atlases ? atlases->GetSprite(E_AtlasType::Avatar, name) : nullptr) {
      image->SetSprite(sprite);
      eng::Log::Info("[Transition_Overlay] Avatar set: " + name);
    } else {
      eng::Log::Warning("[Transition_Overlay] Failed to get avatar sprite for " + name);
    }
  } catch (...) {
    // Nobody awaits this task, so a failure has to be reported here.
    eng::LogFailure("[Transition_Overlay] Load failed: ");
  }
}

void Transition_Overlay::PlayVideo() { PlayVideoAsync().Forget(); }

eng::Task<void> Transition_Overlay::PlayVideoAsync() {
  eng::Ref<eng::VideoPlayer> player = videoPlayer;
  if (!player.TryGet()) co_return;
  try {
    const eng::CancellationToken token = DestroyToken();
    // Also true once the player is gone, so the wait ends rather than hanging; the check after the
    // delay then stops the method.
    std::function<bool()> prepared = [player] { return !player.TryGet() || player.TryGet()->IsPrepared(); };
    co_await eng::WaitUntil(std::move(prepared), token);
    co_await eng::Delay(PLAY_DELAY_SECONDS, token);
    eng::VideoPlayer* p = player.TryGet();
    if (!p) co_return;
    p->Play();
    p->SetWaitForFirstFrame(true);
    if (eng::RectTransform* view = videoPlayerViewRect.TryGet()) {
      eng::Ref<eng::RectTransform> ref(view);
      // Only y is animated, from -2000 to 0, and x is read anew at each step. The link ties the
      // tween to the view's object, and the reference covers a view that is already gone.
      eng::Tweens::To([ref] { return ref.TryGet() ? ref.TryGet()->AnchoredPosition().y : 0.f; },
                      [ref](float y) {
                        if (eng::RectTransform* r = ref.TryGet()) r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                      },
                      0.f, SLIDE_IN_SECONDS)
          .SetLink(view->GetGameObject());
    }
  } catch (...) {
    eng::LogFailure("[Transition_Overlay] PlayVideo failed: ");
  }
}

eng::GameObject& Transition_Overlay::Build(const std::string& key, E_GameMode overlayMode, eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent, false, false);
  root.SetActive(false);  // wakes up once its references are set
  PopupPrefabs::AddShowHide(root, PopupPrefabs::SHOW_SECONDS, PopupPrefabs::HIDE_SECONDS, "PlayVideo", "HideAnimDone");
  // The raid's title over its emblem, then the target: avatar in its frame and nickname on a plate.
  const bool attack = overlayMode == E_GameMode::AttackPlayer;
  eng::Transform& t = root.GetTransform();
  eng::Image& emblem = PopupPrefabs::AddImage(t, "Emblem", {0.f, 420.f}, {640.f, 480.f});
  ArtKeys::Dress(emblem, attack ? "Raid_Intro_Attack" : "Raid_Intro_Steal");
  emblem.SetRaycastTarget(false);
  eng::Image& titlePlate = PopupPrefabs::AddImage(t, "TitlePlate", {0.f, 700.f}, {620.f, 150.f});
  titlePlate.SetColor(eng::Color(0.18f, 0.29f, 0.54f, 1.f));
  ArtKeys::Dress(titlePlate, "Raid_Header");
  titlePlate.SetRaycastTarget(false);
  eng::Text& title = PopupPrefabs::AddText(titlePlate.GetTransform(), "Title", {0.f, 0.f}, {560.f, 120.f});
  title.SetFontSize(96);
  title.SetColor(eng::Color::White());
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetText(attack ? ScriptLocalization::Popup::Popup_Attack_Title() : ScriptLocalization::Popup::Popup_Steal_Title());
  FitText::Add(title);
  eng::Image& avatar = PopupPrefabs::AddImage(t, "ProfileImage", {0.f, 0.f}, {280.f, 280.f});
  // The frame shares the avatar's centre and is 80 larger, which leaves a border of 40 on each
  // side.
  eng::Image& frame = PopupPrefabs::AddImage(t, "AvatarFrame", {0.f, 0.f}, {360.f, 360.f});
  ArtKeys::Dress(frame, "Raid_AvatarFrame");
  frame.SetRaycastTarget(false);
  eng::Image& plate = PopupPrefabs::AddImage(t, "NamePlate", {0.f, -250.f}, {720.f, 140.f});
  plate.SetColor(eng::Color(0.18f, 0.29f, 0.54f, 1.f));
  ArtKeys::Dress(plate, "Raid_Header");
  plate.SetRaycastTarget(false);
  eng::Text& name = PopupPrefabs::AddText(t, "NameText", {0.f, -250.f}, {640.f, 110.f});
  name.SetFontSize(64);
  name.SetColor(eng::Color::White());
  name.SetAlignment(eng::TextAnchor::MiddleCenter);
  name.SetRichTextEnabled(false);  // a nickname is shown as typed
  FitText::Add(name);
  eng::RectTransform& view = eng::RectTransform::Create("VideoView", &root.GetTransform());
  view.SetSizeDelta({720.f, 405.f});
  auto& player = view.GetGameObject().AddComponent<eng::VideoPlayer>();
  // The clip's name comes from the key, for example "Transition_Title_Steal_Intro".
  player.SetClip({key + "_Intro", INTRO_VIDEO_SECONDS});
  auto& overlay = root.AddComponent<Transition_Overlay>();
  overlay.captureScreen = false;
  // `Awake` starts loading at once and picks the bot by `mode`, so this and the references have to
  // be set before the activation below.
  overlay.mode = overlayMode;
  overlay.profileImage = &avatar;
  overlay.nameText = &name;
  overlay.useNameText = true;
  overlay.useVideo = true;
  overlay.videoPlayer = &player;
  overlay.videoPlayerViewRect = &view;
  root.SetActive(true);
  return root;
}
