/*
 * Runs the steal raid's HUD: the target's portrait and name, a stepped progress bar and a coin
 * total that counts up. Loading the target and showing progress are independent of each other.
 * `UpdateProgress` leads to `StepAsync`, which plays one step's effects in turn: the bar fills,
 * the box pops, the check appears and the coins count. `currentProgressSuccessCount` holds the
 * last step asked for and `currentCoinAmount` the last total counted to, so the next step knows
 * where to start. `Build` creates the widgets while inactive and fills the references before
 * `Awake` can run.
 */
#include "game/raids/UI_StealPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/BotUserData.h"
#include "game/core/E_TutorialStep.h"
#include "game/data/Balancing.h"
#include "game/raids/BotHelper.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/FitText.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

namespace {

float Frame() { return static_cast<float>(eng::Time::DeltaTime()); }

}  // namespace

void UI_StealPlayer::Awake() { Load(); }

void UI_StealPlayer::Start() {
  UpdateProgressImmediate(0);
  if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete) && OnboardingSequence::IsActive()) {
    eng::Log::Info("[UI_StealPlayer] Onboarding already active, notifying scene return...");
    OnboardingSequence::NotifySceneReturned();
  }
}

void UI_StealPlayer::Load() { LoadAsync().Forget(); }

eng::Task<void> UI_StealPlayer::LoadAsync() {
  // Kept across the waits below and tested after each, since the HUD can be destroyed while the
  // bot loads.
  eng::Ref<UI_StealPlayer> self(this);
  try {
    co_await BotHelper::Initialize();
    if (!self) co_return;
    std::optional<BotUserData> bot = BotHelper::GetStealBot();
    eng::Log::Info("[UI_StealPlayer] Load - GetStealBot returned: " +
                   (bot ? fmt::format("{0} (ID: {1}, Avatar: {2})", bot->Nickname, bot->Id, bot->AvatarIdx)
                        : std::string("null")));
    if (!bot) {
      eng::Log::Warning("[UI_StealPlayer] GetStealBot returned null! Getting new bot...");
      bot = co_await BotHelper::GetArchenemyBot();
      if (!self) co_return;
      if (!bot) {
        eng::Log::Error("[UI_StealPlayer] Failed to get bot");
        co_return;
      }
      BotHelper::SetStealBot(bot->Id);
      eng::Log::Info("[UI_StealPlayer] Fallback - Set new steal bot: {0} (Avatar: {1})", bot->Nickname, bot->AvatarIdx);
    }
    if (eng::Text* text = nameText.TryGet()) {
      text->SetRichTextEnabled(false);  // a nickname is shown as typed
      text->SetText(bot->Nickname);
      eng::Log::Info("[UI_StealPlayer] nameText set to: " + bot->Nickname);
    } else {
      eng::Log::Error("[UI_StealPlayer] nameText is NULL!");
    }
    if (eng::Image* image = profileImage.TryGet()) {
      const std::string name = fmt::format("Avatar_{0}", bot->AvatarIdx);
      AtlasManager* atlases = AtlasManager::GetInstance();
      if (eng::SpritePtr sprite = atlases ? atlases->GetSprite(E_AtlasType::Avatar, name) : nullptr) {
        image->SetSprite(sprite);
        eng::Log::Info("[UI_StealPlayer] profileImage set to " + name);
      } else {
        eng::Log::Error("[UI_StealPlayer] Failed to get avatar sprite for " + name);
      }
    } else {
      eng::Log::Error("[UI_StealPlayer] profileImage is NULL!");
    }
    eng::Log::Info("[UI_StealPlayer] Final bot set: {0} (Avatar: {1})", bot->Nickname, bot->AvatarIdx);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[UI_StealPlayer] Failed to load bot: ") + e.what());
  }
}

void UI_StealPlayer::UpdateProgressImmediate(int successCount) {
  const int count = std::clamp(successCount, 0, 3);
  currentProgressSuccessCount = count;
  // Restarts the counter behind the `UpdateProgress()` without arguments, whose next call then
  // asks for step 1.
  animationProgressCount = 0;
  if (eng::Slider* bar = currentStoleProgress.TryGet())
    bar->SetValue(successCount >= 3 ? 1.f : static_cast<float>(count) * 0.25f);
  UpdateCheckIcons(count, false);
}

// The counter itself may run past the last step, but the value passed on is capped; `StepAsync`
// then sees the step it already shows and returns.
void UI_StealPlayer::UpdateProgress() {
  ++animationProgressCount;
  UpdateProgressAsync(std::clamp(animationProgressCount, 0, MAX_STEP));
}

void UI_StealPlayer::UpdateProgress(int successCount) { UpdateProgressAsync(successCount); }

void UI_StealPlayer::UpdateProgressAsync(int progressCount) { StepAsync(progressCount).Forget(); }

eng::Task<void> UI_StealPlayer::StepAsync(int progressCount) {
  eng::Ref<UI_StealPlayer> self(this);
  const int count = std::clamp(progressCount, 0, MAX_STEP);
  if (count == currentProgressSuccessCount) co_return;
  const int previous = currentProgressSuccessCount;
  // Recorded before the first wait, so a second call for the same step returns above instead of
  // playing the effects twice.
  currentProgressSuccessCount = count;
  if (eng::Slider* bar = currentStoleProgress.TryGet()) {
    eng::Ref<eng::Slider> barRef(bar);
    // Steps before the last add a quarter each, so step 1 fills the bar to 0.25; the last step
    // always fills it completely.
    const float target = count >= MAX_STEP ? 1.f : static_cast<float>(count) * 0.25f;
    // Made before it is awaited: no temporaries in the awaited expression.
    eng::Tween fill = eng::Tweens::To([barRef] { return barRef ? barRef->Value() : 0.f; },
                                      [barRef](float v) {
                                        if (barRef) barRef->SetValue(v);
                                      },
                                      target, BAR_SECONDS);
    fill.SetEase(eng::Ease::OutCubic).SetLink(bar->GetGameObject());
    co_await fill.AwaitCompletion();
    if (!self) co_return;
  }
  // Step n owns the icon at n - 1. Step 0 has none, and a list that is too short skips the pop
  // while the rest goes on.
  if (count >= 1 && static_cast<int>(boxIconList.size()) >= count)
    if (eng::GameObject* icon = boxIconList[count - 1].TryGet()) {
      eng::Task<void> pop = AnimateBoxScale(eng::Ref<eng::Transform>(icon->GetTransform()));
      co_await pop;
      if (!self) co_return;
    }
  if (count == MAX_STEP)
    for (const auto& confetti : confettis)
      if (eng::GameObject* go = confetti.TryGet()) go->SetActive(true);
  UpdateCheckIcons(count, true);
  // The first argument tells whether the last step is reached; the second is the step limited to
  // 3, so a 4 would be passed as 3.
  const LargeNumber target = Balancing::GetStealPlayerRewardAmount(count == MAX_STEP, std::min(count, 3));
  // From step 0 the count starts at zero and ignores a total left by an earlier run; otherwise it
  // goes on from the last one counted to.
  const LargeNumber start = previous == 0 ? LargeNumber::Zero() : currentCoinAmount;
  eng::Task<void> counting = PlayCoinCountAnimation(start, target, COUNT_SECONDS);
  co_await counting;
  if (!self) co_return;
  currentCoinAmount = target;
}

// Shows the first `progressCount` checks and hides the others; for 2, indexes 0 and 1 are on. Only
// icons whose state has to change are touched, so a check already showing does not play its
// entrance again.
void UI_StealPlayer::UpdateCheckIcons(int progressCount, bool withAnimation) {
  for (int i = 0; i < static_cast<int>(checkIconList.size()); ++i) {
    eng::GameObject* icon = checkIconList[i].TryGet();
    if (!icon) continue;
    if (i < progressCount && !icon->ActiveSelf()) {
      icon->SetActive(true);
      if (withAnimation) AnimateCheckIconAppear(eng::Ref<eng::Transform>(icon->GetTransform()));
    } else if (i >= progressCount && icon->ActiveSelf()) {
      icon->SetActive(false);
    }
  }
}

void UI_StealPlayer::AnimateCheckIconAppear(eng::Ref<eng::Transform> checkTransform) {
  eng::Transform* t = checkTransform.TryGet();
  if (!t) return;
  // Read before the scale is zeroed, because both tweens are measured from it: up to 1.2 times,
  // then back to the original.
  const eng::Vector3 scale = t->LocalScale();
  t->SetLocalScale(eng::Vector3(0.f));
  eng::Tweens::NewSequence()
      .Append(eng::Tweens::Scale(*t, scale * 1.2f, 0.25f).SetEase(eng::Ease::OutBack, 2.f))
      .Append(eng::Tweens::Scale(*t, scale, 0.15f).SetEase(eng::Ease::OutElastic, 0.8f))
      .SetLink(t->GetGameObject());
}

// Pops to 1.3 times the size, dips to 0.95 and settles at the original, 0.45 s in all. The task
// ends only then, so the caller's next effect waits for it.
eng::Task<void> UI_StealPlayer::AnimateBoxScale(eng::Ref<eng::Transform> boxTransform) {
  eng::Transform* t = boxTransform.TryGet();
  if (!t) co_return;
  const eng::Vector3 s = t->LocalScale();
  eng::Sequence pop = eng::Tweens::NewSequence();
  pop.Append(eng::Tweens::Scale(*t, s * 1.3f, 0.2f).SetEase(eng::Ease::OutBack, 1.5f))
      .Append(eng::Tweens::Scale(*t, s * 0.95f, 0.1f).SetEase(eng::Ease::InQuad))
      .Append(eng::Tweens::Scale(*t, s, 0.15f).SetEase(eng::Ease::OutBack, 1.2f))
      .SetLink(t->GetGameObject());
  co_await pop.AwaitCompletion();
}

eng::Task<void> UI_StealPlayer::PlayCoinCountAnimation(LargeNumber startValue, LargeNumber targetValue,
                                                       float duration) {
  // A local copy: after a frame's wait the loop tests and uses this instead of the member, so a
  // destroyed text ends the count.
  eng::Ref<eng::Text> text = currentStoleCoinText;
  if (!text) co_return;
  eng::Transform& t = text->GetTransform();
  const eng::Vector3 s = t.LocalScale();
  eng::Tweens::NewSequence()
      .Append(eng::Tweens::Scale(t, s * 1.15f, 0.2f).SetEase(eng::Ease::OutBack, 1.5f))
      .Append(eng::Tweens::Scale(t, s, 0.15f).SetEase(eng::Ease::InOutQuad))
      .SetLink(text->GetGameObject());
  float elapsed = 0.f, nextUpdate = 0.f;
  // A duration of zero or less skips the loop, and with it the division below, and goes straight
  // to the final value.
  while (elapsed < duration) {
    elapsed += Frame();
    // The text is rebuilt at most once per `COUNT_INTERVAL`; `nextUpdate` starts at 0, so the
    // first pass always writes.
    if (elapsed >= nextUpdate) {
      // `u` is the part of the time left. Its fourth power makes the count fast at first and slow
      // at the end: halfway, `u4` is 0.0625, so a count from 0 to 1000 has reached about 937.
      const float u = 1.f - std::clamp(elapsed / duration, 0.f, 1.f);
      const float u4 = u * u * u * u;
      text->SetText(
          AlphabeticNotationExtension::ToAlphabetFrom100B(startValue + (targetValue - startValue) * (1.0 - u4)));
      // A wobble of at most 2% that shrinks with `u4` and stops after 70% of the time.
      if (elapsed < 0.7f * duration)
        text->GetTransform().SetLocalScale(s * (1.f + 0.02f * u4 * std::sin(30.f * elapsed)));
      nextUpdate = elapsed + COUNT_INTERVAL;
    }
    co_await eng::NextFrame();
    if (!text) co_return;
  }
  // The last throttled update may fall short of the end, so the exact target is written here.
  text->SetText(AlphabeticNotationExtension::ToAlphabetFrom100B(targetValue));
  eng::Transform& end = text->GetTransform();
  // Removes whatever scale the wobble left, so that the closing pulse starts and ends at the
  // original size.
  end.SetLocalScale(s);
  eng::Sequence settle = eng::Tweens::NewSequence();
  settle.Append(eng::Tweens::Scale(end, s * 1.08f, 0.1f).SetEase(eng::Ease::OutQuad))
      .Append(eng::Tweens::Scale(end, s, 0.15f).SetEase(eng::Ease::OutBack, 1.2f))
      .SetLink(text->GetGameObject());
  co_await settle.AwaitCompletion();
}

UI_StealPlayer& UI_StealPlayer::Build(eng::Transform& parent) {
  eng::RectTransform& root = eng::RectTransform::Create("UI_StealPlayer", &parent);
  root.Stretch();
  eng::GameObject& go = root.GetGameObject();
  go.SetActive(false);  // wakes up once its references are set

  // The target's panel: avatar in its frame, nickname, and the coins stolen so far by a coin.
  eng::Image& card = PopupPrefabs::AddImage(root, "TargetCard", {0.f, 770.f}, {940.f, 230.f});
  card.SetColor(eng::Color(0.18f, 0.29f, 0.54f, 1.f));
  ArtKeys::Dress(card, "Raid_Header");
  eng::Image& avatar = PopupPrefabs::AddImage(root, "ProfileImage", {-340.f, 770.f}, {148.f, 148.f});
  eng::Image& frame = PopupPrefabs::AddImage(root, "AvatarFrame", {-340.f, 770.f}, {190.f, 190.f});
  ArtKeys::Dress(frame, "Raid_AvatarFrame");
  eng::Text& name = PopupPrefabs::AddText(root, "NameText", {95.f, 815.f}, {590.f, 80.f});
  name.SetFontSize(56);
  name.SetAlignment(eng::TextAnchor::MiddleLeft);
  name.SetRichTextEnabled(false);  // a nickname is shown as typed
  name.SetColor(eng::Color::White());
  FitText::Add(name);
  eng::Image& coinIcon = PopupPrefabs::AddImage(root, "CoinIcon", {-160.f, 722.f}, {66.f, 66.f});
  coinIcon.SetSpriteKey("item_Coin_A");
  eng::Text& coins = PopupPrefabs::AddText(root, "CurrentStoleCoinText", {135.f, 722.f}, {520.f, 80.f});
  coins.SetFontSize(56);
  coins.SetAlignment(eng::TextAnchor::MiddleLeft);
  coins.SetText("0");
  coins.SetColor(eng::Color(0.96f, 0.76f, 0.24f, 1.f));

  // The progress bar with a box at each step (the last one the big box) and its check mark.
  constexpr float kBarWidth = 760.f, kBarY = 580.f;
  eng::RectTransform& barRect = eng::RectTransform::Create("CurrentStoleProgress", &root);
  barRect.SetAnchoredPosition({0.f, kBarY});
  barRect.SetSizeDelta({kBarWidth, 52.f});
  eng::Image& track = barRect.GetGameObject().AddComponent<eng::Image>();
  track.SetColor(eng::Color(0.15f, 0.2f, 0.35f, 1.f));
  ArtKeys::Dress(track, "Raid_Bar_Track");
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &barRect);
  fill.Stretch();
  eng::Image& fillImage = fill.GetGameObject().AddComponent<eng::Image>();
  fillImage.SetColor(eng::Color(1.f, 0.8f, 0.2f, 1.f));
  ArtKeys::Dress(fillImage, "Raid_Bar_Fill");
  auto& bar = barRect.GetGameObject().AddComponent<eng::Slider>();
  bar.SetFillRect(&fill);
  bar.SetInteractable(false);

  // Added before the icons so that the loop can fill its lists. `Awake` still waits, because the
  // object is inactive.
  auto& hud = go.AddComponent<UI_StealPlayer>();
  for (int i = 0; i < MAX_STEP; ++i) {
    // Box i sits at the end of its share of the bar, measured from the centre. The last would land
    // at 760 * 0.5 = 380, the bar's very edge, and is pulled in by 30 to 350.
    const float x = kBarWidth * (static_cast<float>(i + 1) / MAX_STEP - 0.5f) - (i == MAX_STEP - 1 ? 30.f : 0.f);
    const bool big = i == MAX_STEP - 1;
    eng::Image& box =
        PopupPrefabs::AddImage(root, fmt::format("BoxIcon_{0}", i), {x, kBarY + 8.f}, big ? eng::Vector2(120.f, 100.f)
                                                                                        : eng::Vector2(96.f, 80.f));
    box.SetColor(big ? eng::Color(1.f, 0.75f, 0.1f, 1.f) : eng::Color(0.7f, 0.42f, 0.18f, 1.f));
    ArtKeys::Dress(box, big ? "Raid_Steal_BigBoxIcon" : "Raid_Steal_BoxIcon");
    eng::Image& check =
        PopupPrefabs::AddImage(box.GetTransform(), fmt::format("CheckIcon_{0}", i), {30.f, -26.f}, {52.f, 52.f});
    check.SetColor(eng::Color(0.3f, 0.9f, 0.35f, 1.f));
    ArtKeys::Dress(check, "Raid_Steal_Check");
    // Hidden until `UpdateCheckIcons` switches it on; the list index it gets below is its step
    // minus one.
    check.GetGameObject().SetActive(false);
    hud.boxIconList.emplace_back(&box.GetGameObject());
    hud.checkIconList.emplace_back(&check.GetGameObject());
  }
  eng::Image& confetti = PopupPrefabs::AddImage(root, "Confetti", {0.f, 300.f}, {1000.f, 500.f});
  confetti.SetColor(eng::Color(1.f, 0.5f, 0.8f, 0.35f));
  ArtKeys::Dress(confetti, "Raid_Confetti");
  confetti.GetGameObject().SetActive(false);
  hud.confettis.emplace_back(&confetti.GetGameObject());
  // The HUD only shows: it never takes a tap meant for a popup over it.
  for (eng::Graphic* graphic : go.GetComponentsInChildren<eng::Graphic>(true)) graphic->SetRaycastTarget(false);
  hud.profileImage = &avatar;
  hud.nameText = &name;
  hud.currentStoleCoinText = &coins;
  hud.currentStoleProgress = &bar;
  // Comes last because `Awake` begins loading the bot and `Start` sets the bar and the checks, all
  // through the references filled above.
  go.SetActive(true);
  return hud;
}
