/*
 * Turns a raid result into what the popup shows, and builds the widget tree it is shown on.
 * SetResult picks the success or failure view and then either writes the amount at once or starts
 * a coroutine that runs three steps in turn: the base count, the badge's pop and the coloured
 * count. Each step awaits its closing animation, because the next one takes the label's current
 * scale as its rest scale. Build fills the widget references that the rest works through, and an
 * empty reference is skipped. The animations outlive the call that started them, so references are
 * tested again after the waits.
 */
#include "game/raids/ResultPopup.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ItemTypeExtensions.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserDataSystem.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/FitText.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/PopupRoot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void SetActive(const eng::Ref<eng::GameObject>& ref, bool active) {
  if (eng::GameObject* go = ref.TryGet()) go->SetActive(active);
}

void Show(const eng::Ref<eng::Text>& text, const LargeNumber& amount) {
  if (eng::Text* t = text.TryGet()) t->SetText(AlphabeticNotationExtension::ToAlphabetFrom100B(amount));
}

// 1 - (1 - p)^4 with p clamped to [0, 1].
double EaseOutQuart(double p) {
  // Progress can pass 1, because a count's last frame usually overshoots its duration. Without the
  // clamp the even power would make the result fall again beyond 1. Halfway, p = 0.5 gives 1 -
  // 0.0625 = 0.9375, so most of the counting happens early.
  p = std::clamp(p, 0.0, 1.0);
  return 1.0 - std::pow(1.0 - p, 4.0);
}

// Scales with an explicit overshoot for the eases that swing past their target. The link ties the
// tween to the object it moves, so it does not go on against a destroyed transform.
eng::Tween ScaleTo(eng::Transform& t, const eng::Vector3& to, float seconds, eng::Ease ease, float overshoot) {
  eng::Tween tween = eng::Tweens::Scale(t, to, seconds);
  tween.SetEase(ease, overshoot).SetLink(t.GetGameObject());
  return tween;
}

eng::Tween ScaleTo(eng::Transform& t, const eng::Vector3& to, float seconds, eng::Ease ease) {
  eng::Tween tween = eng::Tweens::Scale(t, to, seconds);
  tween.SetEase(ease).SetLink(t.GetGameObject());
  return tween;
}

eng::Tween RotateTo(eng::Transform& t, const eng::Vector3& euler, float seconds, eng::Ease ease) {
  eng::Tween tween = eng::Tweens::LocalRotate(t, euler, seconds);
  tween.SetEase(ease).SetLink(t.GetGameObject());
  return tween;
}

}  // namespace

void ResultPopup::SetResult(bool isSuccess, const LargeNumber& rewardAmount) {
  SetResult(isSuccess, E_ItemType::Coin_A_Multyply, rewardAmount);
}

// Expects rewardAmount with the roll multiplier already in it: the base amount is found by
// dividing. With a multiplier of 3 and an amount of 300, the label counts from 0 to 100 and then
// from 100 to 300.
void ResultPopup::SetResult(bool isSuccess, E_ItemType rewardType, const LargeNumber& rewardAmount) {
  SetActive(successObj, isSuccess);
  SetActive(failObj, !isSuccess);
  if (eng::Text* t = resultText.TryGet())
    t->SetText(eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(isSuccess ? "Common/Common_Success"
                                                                                          : "Common/Common_Failure"));
  // A Coin_A_Multyply reward is a factor, not a number of coins, so it is resolved to its display
  // amount first. Other types are shown as they come.
  const LargeNumber amount = rewardType == E_ItemType::Coin_A_Multyply
                                 ? ItemTypeExtensions::ResolveItem(rewardType, rewardAmount).DisplayAmount
                                 : rewardAmount;
  // A multiplier of 1 or less takes the plain path below, which also keeps the division away from
  // zero.
  const int m = UserDataSystem::Current().GetUD().DiceResultMultiplier;
  if (m > 1) {
    SetActive(diceMultContainer, true);
    if (eng::Text* t = diceMultText.TryGet()) t->SetText(fmt::format("x{0}", m));
    PlayMultiplierAnimation(amount, m, amount / static_cast<double>(m));
    return;
  }
  SetActive(diceMultContainer, false);
  Show(coinText, amount);
}

void ResultPopup::PlayMultiplierAnimation(LargeNumber finalRewardAmount, int /*diceMultiplier*/,
                                          LargeNumber baseRewardAmount) {
  // Nobody awaits the task, so SetResult does not wait for the animation to end.
  PlayMultiplierAnimationAsync(finalRewardAmount, baseRewardAmount).Forget();
}

// The amounts are taken by value because the coroutine goes on after its caller's own variables
// are gone.
eng::Task<void> ResultPopup::PlayMultiplierAnimationAsync(LargeNumber finalRewardAmount, LargeNumber baseRewardAmount) {
  // The popup can be closed during any of the waits. Testing this reference after each one keeps
  // the next step from reading members of a destroyed popup.
  eng::Ref<ResultPopup> self(this);
  // SetResult has just switched the badge on; it is hidden again here so that it first appears
  // after the base count.
  SetActive(diceMultContainer, false);
  co_await PlayCountAnimationWithScale(coinText, LargeNumber(), baseRewardAmount, BASE_COUNT_SECONDS);
  if (!self.TryGet()) co_return;
  co_await ShowDiceMultContainer();
  if (!self.TryGet()) co_return;
  co_await PlayRainbowCountAnimation(coinText, baseRewardAmount, finalRewardAmount, RAINBOW_COUNT_SECONDS);
}

// Counts the label from startValue to targetValue over duration seconds while it pops in, then
// ends with a small bounce. A missing label ends the task at once.
eng::Task<void> ResultPopup::PlayCountAnimationWithScale(eng::Ref<eng::Text> text, LargeNumber startValue,
                                                         LargeNumber targetValue, float duration) {
  eng::Text* label = text.TryGet();
  if (!label) co_return;
  eng::Transform& tr = label->GetTransform();
  // The rest scale has to be read before it is set to zero: every later scale is a multiple of it,
  // and the animation ends on it.
  const eng::Vector3 s = tr.LocalScale();
  tr.SetLocalScale(eng::Vector3(0.f, 0.f, 0.f));
  Show(text, startValue);
  eng::Sequence popIn = eng::Tweens::NewSequence();
  popIn.Append(ScaleTo(tr, s * 1.15f, 0.2f, eng::Ease::OutBack, 1.5f))
      .Append(ScaleTo(tr, s, 0.15f, eng::Ease::InOutQuad))
      .SetLink(tr.GetGameObject());
  const eng::CancellationToken token = label->DestroyToken();
  double elapsed = 0, nextUpdate = 0;
  while (elapsed < duration) {
    elapsed += eng::Time::DeltaTime();
    // Rewrites the text at most once per COUNT_INTERVAL. At 60 frames a second the first frame
    // writes at 0.017 s and sets the next update to 0.047 s, so the frame at 0.033 s is skipped
    // and the one at 0.05 s writes.
    if (elapsed >= nextUpdate) {
      const double e = EaseOutQuart(elapsed / duration);
      // For a count from 0 to 100 in 0.6 s, the label stands at 93.75 after 0.3 s.
      Show(text, startValue + (targetValue - startValue) * e);
      // A shiver of at most 2 percent around the rest scale, which fades as e nears 1 and stops at
      // 70 percent of the duration, so that the label is steady for the last digits.
      if (elapsed < 0.7 * duration) {
        const auto f = static_cast<float>(1.0 + (1.0 - e) * 0.02 * std::sin(30.0 * elapsed));
        tr.SetLocalScale(s * f);
      }
      nextUpdate = elapsed + COUNT_INTERVAL;
    }
    co_await eng::NextFrame(token);
    // tr and label point into the text's object, so they must not be touched once it is gone.
    if (!text.TryGet()) co_return;
  }
  // The interval may have skipped the last frame, so the exact target is written here.
  Show(text, targetValue);
  // The pop-in takes 0.35 s. With a shorter duration it would still be running here and would pull
  // the scale away from the bounce.
  if (popIn.IsActive()) popIn.Kill();
  tr.SetLocalScale(s);
  eng::Sequence bounce = eng::Tweens::NewSequence();
  bounce.Append(ScaleTo(tr, s * 1.08f, 0.1f, eng::Ease::OutQuad))
      .Append(ScaleTo(tr, s, 0.15f, eng::Ease::OutBack, 1.2f))
      .SetLink(tr.GetGameObject());
  co_await bounce.AwaitCompletion();
}

// Pops the badge in and returns when its own 0.45 s sequence is over. The label inside has a
// longer sequence that is not awaited, so it may still be settling when the coloured count begins.
eng::Task<void> ResultPopup::ShowDiceMultContainer() {
  eng::GameObject* container = diceMultContainer.TryGet();
  if (!container) co_return;
  container->SetActive(true);
  auto* rect = dynamic_cast<eng::RectTransform*>(&container->GetTransform());
  // Without a RectTransform the badge is only switched on, and a short pause stands in for the
  // pop.
  if (!rect) {
    co_await eng::Delay(0.2, DestroyToken());
    co_return;
  }
  const eng::Vector3 c = rect->LocalScale();
  rect->SetLocalScale(eng::Vector3(0.f, 0.f, 0.f));
  eng::Sequence pop = eng::Tweens::NewSequence();
  pop.Append(ScaleTo(*rect, c * 1.3f, 0.2f, eng::Ease::OutBack, 2.f))
      .Append(ScaleTo(*rect, c * 0.95f, 0.1f, eng::Ease::InQuad))
      .Append(ScaleTo(*rect, c, 0.15f, eng::Ease::OutBack, 1.5f))
      .SetLink(*container);
  if (eng::Text* label = diceMultText.TryGet()) {
    if (auto* textRect = dynamic_cast<eng::RectTransform*>(&label->GetTransform())) {
      const eng::Vector3 t = textRect->LocalScale();
      textRect->SetLocalScale(eng::Vector3(0.f, 0.f, 0.f));
      eng::Sequence textPop = eng::Tweens::NewSequence();
      textPop.Append(ScaleTo(*textRect, t * 1.2f, 0.25f, eng::Ease::OutBack, 2.5f))
          .Append(ScaleTo(*textRect, t, 0.2f, eng::Ease::OutElastic, 0.8f))
          .Join(RotateTo(*textRect, eng::Vector3(0.f, 0.f, -5.f), 0.15f, eng::Ease::OutQuad))
          .Append(RotateTo(*textRect, eng::Vector3(0.f, 0.f, 0.f), 0.2f, eng::Ease::OutBack))
          .SetLink(label->GetGameObject());
    }
  }
  co_await pop.AwaitCompletion();
}

// Counts on from the base amount to the multiplied one while the label swells, tilts and runs
// through five colours. The duration must be longer than RAINBOW_COUNT_START, because the count's
// progress is measured over the difference.
eng::Task<void> ResultPopup::PlayRainbowCountAnimation(eng::Ref<eng::Text> text, LargeNumber startValue,
                                                       LargeNumber targetValue, float duration) {
  eng::Text* label = text.TryGet();
  if (!label) co_return;
  eng::Transform& tr = label->GetTransform();
  const eng::Vector3 s = tr.LocalScale();
  const eng::Color c0 = label->GetColor();
  // With 0.8 s each colour gets 0.16 s, so the colours start at 0.15, 0.31, 0.47, 0.63 and 0.79 s.
  // The last ends at 0.95 s, after the count itself.
  const float step = duration / 5.f;
  eng::Sequence main = eng::Tweens::NewSequence();
  main.Append(ScaleTo(tr, s * 0.85f, 0.15f, eng::Ease::InQuart))
      .Append(ScaleTo(tr, s * 1.4f, 0.25f, eng::Ease::OutBack, 2.f))
      .Append(ScaleTo(tr, s * 0.95f, 0.1f, eng::Ease::InQuad))
      .Append(ScaleTo(tr, s * 1.1f, 0.15f, eng::Ease::OutBack, 1.8f))
      .Append(ScaleTo(tr, s, 0.2f, eng::Ease::OutElastic, 0.7f));
  // The label's own colour comes last, so that the cycle ends where it began.
  const eng::Color colours[5] = {eng::Color(1.f, 1.f, 0.7f, 1.f), eng::Color(0.7f, 1.f, 0.7f, 1.f),
                                 eng::Color(0.7f, 0.9f, 1.f, 1.f), eng::Color(1.f, 0.7f, 1.f, 1.f), c0};
  for (int i = 0; i < 5; ++i) {
    // The callbacks run on later frames, so they hold the reference and look the label up each
    // time instead of keeping a pointer.
    eng::Tween colour = eng::Tweens::To([text] { return text.TryGet() ? text.TryGet()->GetColor() : eng::Color(); },
                                        [text](eng::Color v) {
                                          if (eng::Text* t = text.TryGet()) t->SetColor(v);
                                        },
                                        colours[i], step);
    colour.SetEase(eng::Ease::InOutSine).SetLink(tr.GetGameObject());
    main.Insert(RAINBOW_COUNT_START + static_cast<float>(i) * step, colour);
  }
  main.Insert(0.15f, RotateTo(tr, eng::Vector3(0.f, 0.f, -8.f), 0.2f, eng::Ease::OutQuad))
      .Insert(0.35f, RotateTo(tr, eng::Vector3(0.f, 0.f, 5.f), 0.15f, eng::Ease::InOutQuad))
      .Insert(0.5f, RotateTo(tr, eng::Vector3(0.f, 0.f, 0.f), 0.3f, eng::Ease::OutBack))
      .SetLink(tr.GetGameObject());
  const eng::CancellationToken token = label->DestroyToken();
  double elapsed = 0, nextUpdate = 0;
  while (elapsed < duration) {
    elapsed += eng::Time::DeltaTime();
    // The number stays at startValue for the first 0.15 s, while the label draws in to 0.85 of its
    // size.
    if (elapsed >= RAINBOW_COUNT_START && elapsed >= nextUpdate) {
      // Progress runs from 0 at 0.15 s to 1 at the end. At 0.475 s of 0.8 s it is 0.325 / 0.65 =
      // 0.5, which eases to 0.9375: a count from 100 to 300 then shows 287.5.
      const double e = EaseOutQuart((elapsed - RAINBOW_COUNT_START) / (duration - RAINBOW_COUNT_START));
      Show(text, startValue + (targetValue - startValue) * e);
      if (elapsed < 0.8 * duration) {
        const auto f = static_cast<float>(1.0 + (1.0 - e) * 0.03 * std::sin(25.0 * elapsed));
        // The shiver multiplies the current scale and not the rest scale, because the main
        // sequence is changing the size at the same time.
        tr.SetLocalScale(tr.LocalScale() * f);
      }
      nextUpdate = elapsed + COUNT_INTERVAL;
    }
    co_await eng::NextFrame(token);
    if (!text.TryGet()) co_return;
  }
  Show(text, targetValue);
  tr.SetLocalScale(s);
  tr.SetLocalEulerAngles(eng::Vector3(0.f, 0.f, 0.f));
  eng::Sequence bounce = eng::Tweens::NewSequence();
  bounce.Append(ScaleTo(tr, s * 1.05f, 0.1f, eng::Ease::OutQuad))
      .Append(ScaleTo(tr, s, 0.15f, eng::Ease::OutBack, 1.3f))
      .SetLink(tr.GetGameObject());
  // The last colour step outlasts the count, so the label has its own colour back only when this
  // sequence is done.
  co_await main.AwaitCompletion();
  if (!text.TryGet()) co_return;
  co_await bounce.AwaitCompletion();
}

eng::GameObject& ResultPopup::BuildAttack(eng::Transform* parent) { return Build(ATTACK_KEY, parent); }
eng::GameObject& ResultPopup::BuildSteal(eng::Transform* parent) { return Build(STEAL_KEY, parent); }

// Any key other than ATTACK_KEY builds the steal version. The keys are compared as text, not as
// pointers. The two versions differ only in the root's key and in the names of the result
// pictures, such as "Raid_Result_Attack_Success".
eng::GameObject& ResultPopup::Build(const char* key, eng::Transform* parent) {
  // Top to bottom: the result's title, its picture, the coins with their icon (the multiplier badge
  // beside them) and the button that closes the popup.
  const std::string kind = std::string(key) == ATTACK_KEY ? "Attack" : "Steal";
  eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {680.f, 820.f});
  eng::Text& result = PopupPrefabs::AddText(panel, "ResultText", {0.f, 320.f}, {600.f, 120.f});
  result.SetFontSize(84);
  result.SetAlignment(eng::TextAnchor::MiddleCenter);
  FitText::Add(result);
  eng::Image& success = PopupPrefabs::AddImage(panel, "SuccessObj", {0.f, 110.f}, {396.f, 286.f});
  success.SetColor(eng::Color(1.f, 0.85f, 0.2f, 1.f));
  ArtKeys::Dress(success, fmt::format("Raid_Result_{0}_Success", kind).c_str());
  // Has the same place and size as the success picture, since SetResult shows one of the two.
  eng::Image& fail = PopupPrefabs::AddImage(panel, "FailObj", {0.f, 110.f}, {396.f, 286.f});
  fail.SetColor(eng::Color(0.45f, 0.45f, 0.5f, 1.f));
  ArtKeys::Dress(fail, fmt::format("Raid_Result_{0}_Fail", kind).c_str());
  eng::Image& coin = PopupPrefabs::AddImage(panel, "CoinIcon", {-170.f, -120.f}, {96.f, 96.f});
  coin.SetSpriteKey("item_Coin_A");
  coin.SetRaycastTarget(false);
  eng::Text& coins = PopupPrefabs::AddText(panel, "CoinText", {60.f, -120.f}, {340.f, 100.f});
  coins.SetFontSize(68);
  coins.SetAlignment(eng::TextAnchor::MiddleLeft);
  // The plate and its label share this parent so that they hide and scale together. It has to be a
  // RectTransform, or ShowDiceMultContainer would skip the pop.
  eng::RectTransform& badge = eng::RectTransform::Create("DiceMultContainer", &panel);
  badge.SetSizeDelta({130.f, 70.f});
  badge.SetAnchoredPosition({240.f, -40.f});
  eng::Image& plate = PopupPrefabs::AddImage(badge, "Badge", {0.f, 0.f}, {130.f, 70.f});
  plate.SetColor(eng::Color(1.f, 0.75f, 0.2f, 1.f));
  ArtKeys::Dress(plate, ArtKeys::POPUP_BUTTON);
  eng::Text& mult = PopupPrefabs::AddText(badge, "DiceMultText", {0.f, 4.f}, {120.f, 60.f});
  mult.SetFontSize(44);
  mult.SetAlignment(eng::TextAnchor::MiddleCenter);
  eng::Button& close = PopupPrefabs::AddButton(panel, "CloseButton", {0.f, -300.f}, {320.f, 120.f});
  // The button is marked for closing by its tag alone; no click handler is attached here.
  close.GetGameObject().SetTag(PopupRoot::CLOSE_TAG);
  eng::Text& ok = PopupPrefabs::AddText(close.GetTransform(), "Label", {0.f, 6.f}, {280.f, 90.f});
  ok.SetFontSize(56);
  ok.SetAlignment(eng::TextAnchor::MiddleCenter);
  ok.SetText(ScriptLocalization::Common::Common_OK());
  FitText::Add(ok);
  // SetResult reaches the widgets through these references and not by their names, so they have to
  // be set before it is called.
  auto& popup = root.AddComponent<ResultPopup>();
  popup.resultText = &result;
  popup.coinText = &coins;
  popup.diceMultContainer = &badge.GetGameObject();
  popup.diceMultText = &mult;
  popup.successObj = &success.GetGameObject();
  popup.failObj = &fail.GetGameObject();
  return root;
}
