// Sections:
//   Opening; Star slider; Purchases; Star flight and thresholds; Evolve; Unlimited upgrade;
//   Hand-over to the star pages.

#include "game/hud/star/UpgradePopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/Const.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/StarRewardData.h"
#include "game/drops/UIParticleManager.h"
#include "game/hud/profile/MyProfileView.h"
#include "game/hud/star/StarGrade.h"
#include "game/hud/star/StarLvUpPopup.h"
#include "game/hud/star/StarRewardPopup.h"
#include "game/hud/star/UpgradeCard.h"
#include "game/stage/Drill.h"
#include "game/stage/DrillModuleChecker.h"
#include "game/stage/StageManager.h"
#include "game/ui/AnimEvent.h"
#include "game/ui/CacheManager.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/WorldImage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

// What the hand-over to the star pages shares between its flow, the level-up popup's close and
// the star's arrival.
struct UpgradePopup::HandOver {
  // The popups are held as Refs because any of them may close while the flow waits, so each use
  // goes through TryGet again.
  eng::Ref<UpgradePopup> upgrade;
  eng::Ref<StarLvUpPopup> lvUp;
  eng::Ref<StarRewardPopup> track;
  // Copied from the popup when the hand-over starts, so a later change of the popup's own field
  // does not reach a running hand-over.
  int starCountBeforeReward = 0;
  // True from the moment the curtain is fully down until someone raises it. Whoever raises it
  // clears the flag first, so TransitionFlow and EndHandOverEarly cannot both do so.
  bool curtainDown = false;
  bool trackPrepared = false;  // the track knows the star count before the purchase
  bool ended = false;          // the star arrived, or the hand-over was cut short
};

namespace {

void SetLayerByName(eng::GameObject& go, const std::string& layerName) {
  go.SetLayerRecursively(eng::Layers::Register(layerName));
}

}  // namespace

// ---- Opening -----------------------------------------------------------------------------

void UpgradePopup::Start() {
  PopupRoot::Start();
  popupCanvas = GetComponent<eng::Canvas>();
  // A purchase has already changed the attack when its callback runs, so the value to count up
  // from has to be remembered beforehand.
  previousAtkValue = Balancing::GetDrillAtk();
  for (const auto& ref : cardList)
    if (UpgradeCard* card = ref.TryGet())
      card->SetOnUpgrade([self = eng::Ref<UpgradePopup>(this)](eng::RectTransform* rect, bool isMaxLevel) {
        if (UpgradePopup* popup = self.TryGet()) popup->OnUpgrade(rect, isMaxLevel);
      });
  if (eng::Button* button = infinityUpgradeButton.TryGet())
    button->onClick.AddListener([self = eng::Ref<UpgradePopup>(this)] {
      if (UpgradePopup* popup = self.TryGet()) popup->OnInfinityUpgrade();
    });
  if (eng::Canvas* canvas = particleCanvas.TryGet()) {
    eng::SortingLayer::Define("Popup");
    canvas->SetSortingLayerName("Popup");
    canvas->SetVertexColorAlwaysGammaSpace(true);
  }
  // The profile's count should change when the flying star lands, so ShowStarIcon calls
  // CheckStarCount at that moment instead.
  if (MyProfileView* profile = myProfileView.TryGet()) profile->autoUpdateStar = false;
  InitializeSlider();
  LoadDrill();
  UpdateUI();
  UpdateInfinityUpgradeUI();
}

void UpgradePopup::OnDestroy() {
  // The slider tween is stopped before the base class tears the popup down.
  if (sliderTweener.IsActive()) sliderTweener.Kill();
  PopupRoot::OnDestroy();
}

void UpgradePopup::LoadDrill() { LoadDrillAsync().Forget(); }

// Loads the stage's drill model twice: one copy is shown whole in the large picture, the other
// lends its modules to the cards, one per part. The copies are separate because the whole drill
// shows modules by upgrade state, while the cards' modules are forced visible.
eng::Task<void> UpgradePopup::LoadDrillAsync() {
  try {
    const std::string key = fmt::format(DRILL_KEY_FORMAT, UserDataSystem::Current().GetLoopingStageIndex());
    CacheManager& cache = *CacheManager::Instance();
    eng::GameObject* container = inGameDrillContainer.TryGet();
    eng::GameObject* whole = co_await cache.GetAsync(key, container ? &container->GetTransform() : &GetTransform());
    SetLayerByName(*whole, UI_LAYER);
    DrillModuleChecker& checker = whole->GetOrAddComponent<DrillModuleChecker>();
    // Only the whole drill's checker is kept, since the evolve animation later refreshes that
    // picture through CheckModuleVisibility.
    drillModuleChecker = &checker;
    checker.InitializeModules();
    // The second load suspends this task and the first model may be destroyed meanwhile, so it is
    // looked up again through this Ref before being framed.
    eng::Ref<eng::GameObject> wholeRef(whole);

    eng::GameObject* cardsContainer = inGameDrillForCardsContainer.TryGet();
    eng::GameObject* parts =
        co_await cache.GetAsync(key, cardsContainer ? &cardsContainer->GetTransform() : &GetTransform());
    DrillModuleChecker& partsChecker = parts->GetOrAddComponent<DrillModuleChecker>();
    partsChecker.InitializeModules();
    for (const auto& ref : cardList) {
      UpgradeCard* card = ref.TryGet();
      if (!card) continue;
      eng::GameObject* module = partsChecker.GetModule(card->parts);
      if (!module) continue;
      // Each module gets a layer of its own, named from UI_LAYER and the part, which keeps the
      // parts apart from one another and from the whole drill.
      SetLayerByName(*module, std::string(UI_LAYER) + "_" + std::string(EnumToString(card->parts)));
      // The card shows the model its part upgrades to; the second model's checker never hides it.
      module->SetActive(true);
      if (WorldImage* image = card->GetIcon()) {
        image->worldObjects.emplace_back(module);
        image->FrameWorldObjects();
      }
    }
    // Visibility is settled before framing, because the frame depends on which modules are shown.
    checker.CheckModuleVisibility();
    if (WorldImage* image = drillImage.TryGet())
      if (eng::GameObject* w = wholeRef.TryGet()) {
        image->worldObjects.emplace_back(w);
        image->FrameWorldObjects();
      }
  } catch (const eng::OperationCanceled&) {
    // Cancellation is passed on to end the task. Other failures are only logged, and the popup
    // stays usable without the pictures that were not set up.
    throw;
  } catch (...) {
    eng::LogFailure("[UpgradePopup] ");
  }
}

void UpgradePopup::UpdateUI() {
  if (eng::Text* text = atkText.TryGet())
    text->SetText(AlphabeticNotationExtension::ToAlphabet(Balancing::GetDrillAtk()));
  UpdateInfinityUpgradeUI();
}

void UpgradePopup::UpdateInfinityUpgradeUI() {
  eng::Animator* view = upgradeViewAnimator.TryGet();
  const bool unlocked = Balancing::IsUnlimitedUpgradeUnlocked();
  // The unlimited area shows only once it is unlocked.
  if (eng::Button* button = infinityUpgradeButton.TryGet()) button->GetGameObject().SetActive(unlocked);
  if (!unlocked) {
    if (view) view->Play("Idle");
    return;
  }
  // "Show" is for the first appearance, and later redraws rest in "InfinityIdle". When the upgrade
  // is already unlocked at opening, Start gets here twice, through UpdateUI and then directly, so
  // the second call moves straight on to "InfinityIdle".
  if (view) view->Play(isInfinityShowBefore ? "InfinityIdle" : "Show");
  isInfinityShowBefore = true;
  const LargeNumber cost = Balancing::GetUnlimitedUpgradeCost();
  const LargeNumber coins = UserDataSystem::Current().GetItemCount(E_ItemType::Coin_A);
  if (eng::Text* text = infinityUpgradeCostText.TryGet()) {
    text->SetColor(Const::ParseColor(coins >= cost ? UpgradeCard::AFFORDABLE_COLOR : UpgradeCard::UNAFFORDABLE_COLOR));
    text->SetText(AlphabeticNotationExtension::ToAlphabet(cost));
  }
  // Unlike a card with a price, this button is disabled while the coins fall short, so it needs
  // this redraw after the coins change.
  if (eng::Button* button = infinityUpgradeButton.TryGet()) button->SetInteractable(coins >= cost);
  eng::Log::Info("[UpgradePopup] Infinity UI Updated - Unlocked: {0}, Cost: {1}, MyCoin: {2}", true, cost.ToString(),
                 coins.ToString());
}

// ---- Star slider -------------------------------------------------------------------------

float UpgradePopup::CalculateSliderProgress() const {
  UserDataSystem& uds = UserDataSystem::Current();
  const int s = uds.GetUD().StarCount;
  // Tested first because no next reward is left to measure against; the bar then stays full.
  if (uds.IsAllStarRewardsAchieved()) {
    eng::Log::Info("[UpgradePopup] All rewards achieved");
    return 1.f;
  }
  const int next = uds.GetNextStarRewardCount();
  // Stays 0 when no reward has been reached, so the first stretch is measured from zero stars. The
  // scan keeps the largest reached count and does not depend on the order of the rows.
  int prev = 0;
  if (const auto& list = GameData::StarRewardData::StarRewardDataList.Get())
    for (const auto& row : *list)
      if (row->star_count <= s && row->star_count > prev) prev = row->star_count;
  // The bar covers the stretch between two rewards. With rewards at 5 and 10, seven stars give (7
  // - 5) / (10 - 5) = 0.4. An empty or negative stretch gives 0 instead of a division by zero.
  float progress = next - prev > 0 ? static_cast<float>(s - prev) / static_cast<float>(next - prev) : 0.f;
  progress = std::clamp(progress, 0.f, 1.f);
  eng::Log::Info("[UpgradePopup] Progress calculated - Current: {0}, Previous: {1}, Next: {2}, Progress: {3:.3f}", s,
                 prev, next, progress);
  return progress;
}

void UpgradePopup::InitializeSlider() {
  eng::Slider* slider = myStarSlider.TryGet();
  if (!slider) return;
  // A tween still running would overwrite the value set below on its next step.
  if (sliderTweener.IsActive()) sliderTweener.Kill();
  const float value = CalculateSliderProgress();
  slider->SetValue(value);
  eng::Log::Info("[UpgradePopup] Slider initialized - Value: {0:.3f}", value);
}

// Moves the bar from wherever it stands to the current progress. With rewards at 5 and 10, the
// tenth star takes it from 0.8 back to 0 if a later reward exists, or up to 1 if that was the
// last.
void UpgradePopup::UpdateStarSlider() {
  eng::Slider* slider = myStarSlider.TryGet();
  if (!slider) return;
  if (sliderTweener.IsActive()) sliderTweener.Kill();
  const float target = CalculateSliderProgress();
  eng::Ref<eng::Slider> ref(slider);
  sliderTweener =
      eng::Tweens::To([ref] { return ref.TryGet() ? ref.TryGet()->Value() : 0.f; },
                      [ref](float v) {
                        if (eng::Slider* s = ref.TryGet()) s->SetValue(v);
                      },
                      target, 0.5f)
          .SetEase(eng::Ease::OutCubic)
          .SetLink(GetGameObject())
          .OnComplete([ref] {
            if (eng::Slider* s = ref.TryGet())
              eng::Log::Info("[UpgradePopup] Slider animation completed - Final value: {0:.3f}", s->Value());
          });
  eng::Log::Info("[UpgradePopup] Slider animating to: {0:.3f}", target);
}

// ---- Purchases ---------------------------------------------------------------------------

void UpgradePopup::OnUpgrade(eng::RectTransform* cardRect, bool isMaxLevel) {
  // The card has already added its star, and a purchase adds exactly one, so the count before it
  // is one less.
  const int current = UserDataSystem::Current().GetUD().StarCount;
  const int before = current - 1;
  eng::Log::Info("[UpgradePopup] ========== SetOnUpgrade Callback ==========");
  eng::Log::Info("[UpgradePopup] StarCount at callback: {0}", current);
  int thresholdBefore = -1, thresholdCurrent = -1;
  if (const auto& list = GameData::StarRewardData::StarRewardDataList.Get())
    for (const auto& row : *list) {
      // Takes the first row above each count, which is the next reward only while the table is in
      // ascending order. A value of -1 means no row lies above.
      if (thresholdBefore == -1 && row->star_count > before) thresholdBefore = row->star_count;
      if (thresholdCurrent == -1 && row->star_count > current) thresholdCurrent = row->star_count;
    }
  eng::Log::Info("[UpgradePopup] If before was {0}, next threshold: {1}", before, thresholdBefore);
  eng::Log::Info("[UpgradePopup] For current {0}, next threshold: {1}", current, thresholdCurrent);
  // With a reward at 10, going from 9 to 10 passes this test; going from 10 to 11 looks at the
  // following reward instead.
  const bool reachesReward = thresholdBefore != -1 && current >= thresholdBefore;
  if (reachesReward) {
    eng::Log::Info("[UpgradePopup] Will achieve reward: {0} (current: {1} >= threshold: {2})", thresholdBefore, current,
                   thresholdBefore);
    if (eng::GameObject* blocker = preventTouch.TryGet()) {
      // Raised at the purchase rather than when the star lands, so the flight is covered too.
      // HidePreventTouch lowers it when the hand-over fails or is cut short.
      blocker->SetActive(true);
      eng::Log::Info("[UpgradePopup] ⚡ PreventTouch activated - achieved reward (current: {0}, threshold: {1})",
                     current, thresholdBefore);
    }
  }
  if (isMaxLevel) {
    eng::Log::Info("[UpgradePopup] Evolve upgrade - StarCount before: {0}", before);
    // Kept for EvolveDoneAsync: the star flies only after the "Evolve" animation has raised its
    // "EvolveDone" event.
    evolveBeforeStarCount = before;
    if (eng::Animator* a = GetAnimator()) a->Play("Evolve", 0.0);
    // The drill in the stage is refreshed at once, while the popup's own picture waits for the
    // animation's "CheckModuleVisibility" event.
    if (StageManager* stage = StageManager::Instance())
      if (auto* drill = dynamic_cast<Drill*>(stage->GetDrill())) {
        drill->ResetModuleRotations();
        if (DrillModuleChecker* checker = drill->ModuleChecker()) checker->CheckModuleVisibility();
        drill->UpdateModuleRotations();
        drill->CheckAndLoadThruster();
      }
    // Body reaching level 5 opens the other cards, and those do not redraw themselves after Body's
    // purchase.
    for (const auto& ref : cardList)
      if (UpgradeCard* card = ref.TryGet()) card->UpdateUI();
    return;
  }
  eng::Log::Info("[UpgradePopup] Normal upgrade - StarCount before: {0}", before);
  if (eng::GameObject* effect = upgradeEffect.TryGet()) {
    // Switched off first so that an effect still active from the last purchase is enabled afresh.
    effect->SetActive(false);
    effect->SetActive(true);
  }
  PlayUpgradeAnimation(cardRect).Forget();
  ShowStarIcon(before);
}

eng::Task<void> UpgradePopup::PlayUpgradeAnimation(eng::RectTransform* cardRect) { return FlyToken(cardRect); }

eng::Task<void> UpgradePopup::PlayInfinityUpgradeAnimation(eng::RectTransform* buttonRect) {
  return FlyToken(buttonRect);
}

// Flies a token from the bought card or button to the attack text, then starts the count-up there.
// The source is read only before the first wait, so it need not outlive the flight. If the canvas,
// prefab or text is missing, the flight is skipped.
eng::Task<void> UpgradePopup::FlyToken(eng::RectTransform* source) {
  // The old value is taken and replaced before anything waits, so a second purchase during this
  // flight starts from this purchase's attack and not from the same old value.
  const LargeNumber beforeValue = previousAtkValue;
  previousAtkValue = Balancing::GetDrillAtk();
  eng::Canvas* canvas = popupCanvas.TryGet();
  eng::GameObject* prefab = powerUpPrefab.TryGet();
  eng::Text* atk = atkText.TryGet();
  if (canvas && prefab && atk) {
    eng::Transform& canvasTransform = canvas->GetTransform();
    eng::GameObject& token = eng::GameObject::Instantiate(*prefab, &canvasTransform);
    token.SetActive(true);
    eng::CanvasGroup& group = token.GetOrAddComponent<eng::CanvasGroup>();
    const eng::Vector3 sourceWorld = source ? source->Position() : canvasTransform.Position();
    // Both ends are converted to the canvas's local space, because the token is its child and the
    // tweens move local positions.
    const eng::Vector3 start = canvasTransform.InverseTransformPoint(sourceWorld);
    const eng::Vector3 end = canvasTransform.InverseTransformPoint(atk->GetTransform().Position());
    eng::Transform& t = token.GetTransform();
    t.SetLocalPosition({start.x, start.y, 0.f});
    t.SetLocalScale(eng::Vector3(0.f));
    group.SetAlpha(1.f);
    eng::Ref<eng::CanvasGroup> groupRef(&group);
    eng::Sequence flight = eng::Tweens::NewSequence();
    // Join runs alongside the step appended before it. The token grows and rises by 180 (0.25 s),
    // crosses to the text (0.4 s), hops 85 above it (0.08 s), then dives 85 below it while
    // shrinking and fading (0.25 s), about 0.98 s in all.
    flight.Append(eng::Tweens::Scale(t, 1.f, 0.15f).SetEase(eng::Ease::OutBack, 1.2f));
    flight.Join(eng::Tweens::LocalMove(t, {start.x, start.y + 180.f, 0.f}, 0.25f).SetEase(eng::Ease::OutQuad));
    // X and Y are separate tweens with different easing, which bends the path into a curve; one
    // move with a single easing would fly straight.
    flight.Append(eng::Tweens::LocalMoveX(t, end.x, 0.4f).SetEase(eng::Ease::InOutQuad));
    flight.Join(eng::Tweens::LocalMoveY(t, end.y, 0.4f).SetEase(eng::Ease::InQuad));
    flight.Append(eng::Tweens::LocalMove(t, {end.x, end.y + 85.f, 0.f}, 0.08f).SetEase(eng::Ease::OutQuad));
    flight.Append(eng::Tweens::LocalMove(t, {end.x, end.y - 85.f, 0.f}, 0.25f).SetEase(eng::Ease::InBack, 2.f));
    flight.Join(eng::Tweens::Scale(t, 0.25f, 0.25f).SetEase(eng::Ease::InQuad));
    flight.Join(eng::Tweens::To([groupRef] { return groupRef.TryGet() ? groupRef.TryGet()->Alpha() : 0.f; },
                                [groupRef](float a) {
                                  if (eng::CanvasGroup* g = groupRef.TryGet()) g->SetAlpha(a);
                                },
                                0.f, 0.25f)
                    .SetEase(eng::Ease::InQuad));
    flight.SetLink(token);
    eng::Ref<eng::GameObject> tokenRef(&token);
    co_await flight.AwaitCompletion();
    // The token may have been destroyed along with the canvas during the wait, hence the fresh
    // lookup.
    if (eng::GameObject* go = tokenRef.TryGet()) eng::Destroy(*go);
  }
  co_await AnimateAtkText(beforeValue);
  // The price and the coins have both changed since the purchase, so the unlimited button is
  // redrawn too.
  UpdateInfinityUpgradeUI();
}

eng::Task<void> UpgradePopup::AnimateAtkTextForInfinity() {
  const LargeNumber beforeValue = previousAtkValue;
  previousAtkValue = Balancing::GetDrillAtk();
  co_await AnimateAtkText(beforeValue);
}

// Pops and tints the attack text while the number counts up. The old value is passed by copy,
// since the task may wait long after the caller's variable is gone.
eng::Task<void> UpgradePopup::AnimateAtkText(LargeNumber beforeValue) {
  eng::Text* text = atkText.TryGet();
  if (!text) co_return;
  if (currentAtkTextSequence.IsActive() && !currentAtkTextSequence.IsComplete()) {
    // An unfinished run is brought to its end and the text put back to plain white at scale 1.
    // Otherwise the scale and colour read below would be those of mid-animation, and the text
    // would settle on them.
    currentAtkTextSequence.Complete(true);
    text->SetColor(eng::Color::White());
    text->GetTransform().SetLocalScale(eng::Vector3(1.f));
  }
  // Read when the animation starts, not when the purchase was made, so upgrades bought during the
  // token's flight are already included.
  const LargeNumber target = Balancing::GetDrillAtk();
  eng::Transform& t = text->GetTransform();
  const eng::Vector3 baseScale = t.LocalScale();
  const eng::Color baseColor = text->GetColor();
  eng::Ref<eng::Text> ref(text);
  auto colorTo = [ref](eng::Color c) {
    return eng::Tweens::To([ref] { return ref.TryGet() ? ref.TryGet()->GetColor() : eng::Color::White(); },
                           [ref](eng::Color v) {
                             if (eng::Text* x = ref.TryGet()) x->SetColor(v);
                           },
                           c, 0.2f)
        .SetEase(eng::Ease::InOutSine);
  };
  eng::Sequence sequence = eng::Tweens::NewSequence();
  // The three scale steps last 0.1 + 0.3 + 0.4 = 0.8 s. The colour steps of 0.2 s each start at
  // 0.1, 0.3, 0.5 and 0.7 s, so the last one, back to the base colour, ends at 0.9 s.
  sequence.Append(eng::Tweens::Scale(t, baseScale * 0.9f, 0.1f).SetEase(eng::Ease::InQuart));
  sequence.Append(eng::Tweens::Scale(t, baseScale * 1.25f, 0.3f).SetEase(eng::Ease::OutBack, 1.5f));
  sequence.Append(eng::Tweens::Scale(t, baseScale, 0.4f).SetEase(eng::Ease::OutElastic, 0.8f));
  sequence.Insert(0.1f, colorTo(eng::Color(1.f, 1.f, 0.7f, 1.f)));
  sequence.Insert(0.3f, colorTo(eng::Color(0.7f, 1.f, 0.7f, 1.f)));
  sequence.Insert(0.5f, colorTo(eng::Color(0.7f, 0.9f, 1.f, 1.f)));
  sequence.Insert(0.7f, colorTo(eng::Color(baseColor.r, baseColor.g, baseColor.b, 1.f)));
  // Counting starts as the text begins to swell and takes 0.6 s, so it ends before the pop does.
  sequence.InsertCallback(0.1f, [self = eng::Ref<UpgradePopup>(this), beforeValue, target] {
    if (UpgradePopup* popup = self.TryGet()) popup->StartCountingAnimation(beforeValue, target, 0.6f).Forget();
  });
  sequence.SetLink(text->GetGameObject());
  currentAtkTextSequence = sequence;
  co_await sequence.AwaitCompletion();
}

eng::Task<void> UpgradePopup::StartCountingAnimation(LargeNumber startValue, LargeNumber targetValue, float duration) {
  // A newer count-up takes the text over: the one it replaces ends where it is.
  const int generation = ++countingGeneration;
  double elapsed = 0, nextUpdate = 0;
  const double start = startValue.ToDouble();
  const double span = targetValue.ToDouble() - start;
  while (elapsed < duration) {
    co_await eng::NextFrame(DestroyToken());
    if (generation != countingGeneration) co_return;
    elapsed += eng::Engine::Get().DeltaTime();
    // The loop runs each frame, but the text is rewritten at most about every 0.03 s.
    if (elapsed >= nextUpdate) {
      const double u = std::clamp(elapsed / duration, 0.0, 1.0);
      // Fast at first, then slowing: at half time the factor is 1 - 0.5^4 = 0.9375, so a count
      // from 100 to 200 already shows 193.75.
      const double value = start + span * (1.0 - std::pow(1.0 - u, 4.0));
      if (eng::Text* text = atkText.TryGet())
        text->SetText(AlphabeticNotationExtension::ToAlphabet(LargeNumber(value)));
      nextUpdate = elapsed + 0.03;
    }
  }
  // Writes the target itself, since the last timed update may have been skipped and the steps
  // above went through double.
  if (eng::Text* text = atkText.TryGet()) text->SetText(AlphabeticNotationExtension::ToAlphabet(targetValue));
}

// ---- Star flight and thresholds ------------------------------------------------------------

void UpgradePopup::ShowStarIcon(int beforeStarCount) {
  // Runs when the star lands. The order matters: CheckNewStarRewardAchieved sets
  // shouldMoveToStarPage, which is read right after it, and the flag is cleared before moving so
  // that the next landing starts without it.
  auto landed = [self = eng::Ref<UpgradePopup>(this), beforeStarCount] {
    UpgradePopup* popup = self.TryGet();
    if (!popup) return;
    eng::Log::Info("[UpgradePopup] Star particle animation completed - Before upgrade StarCount: {0}", beforeStarCount);
    if (MyProfileView* profile = popup->myProfileView.TryGet()) profile->CheckStarCount().Forget();
    // Read at landing, so it includes stars bought during the flight. With a reward at 10 and
    // quick purchases from 8 to 9 to 10, the first landing already sees 10 and moves on; the
    // second asks again and MoveToStarPage ignores it.
    const int after = UserDataSystem::Current().GetUD().StarCount;
    eng::Log::Info("[UpgradePopup] After animation - Current StarCount: {0}", after);
    popup->UpdateStarSlider();
    popup->CheckNewStarRewardAchieved(beforeStarCount, after);
    if (popup->shouldMoveToStarPage) {
      eng::Log::Info("[UpgradePopup] Star animation done - Moving to StarPage now");
      popup->shouldMoveToStarPage = false;
      popup->MoveToStarPage();
    }
  };
  // A starFlight function, when set, replaces the particle and must itself call the landing
  // callback, or the slider and the reward check never run for this star.
  if (starFlight) {
    starFlight(starTarget.TryGet(), std::move(landed));
    return;
  }
  UIParticleManager::Instance()->SpawnParticle(1, STAR_ICON, STAR_EFFECT, starTarget.TryGet(), std::move(landed),
                                               false);
}

void UpgradePopup::CheckNewStarRewardAchieved(int beforeStarCount, int afterStarCount) {
  eng::Log::Info("[UpgradePopup] CheckNewStarRewardAchieved START - Before: {0}, After: {1}", beforeStarCount,
                 afterStarCount);
  if (afterStarCount <= beforeStarCount) {
    eng::Log::Info("[UpgradePopup] Star count not increased, skipping check");
    return;
  }
  // The first row above the old count is the one that matters, which again needs ascending rows.
  // Old count 9 with rewards at 5, 10 and 20 gives 10; a new count of 10 reaches it.
  int threshold = -1;
  if (const auto& list = GameData::StarRewardData::StarRewardDataList.Get())
    for (const auto& row : *list)
      if (row->star_count > beforeStarCount) {
        threshold = row->star_count;
        break;
      }
  if (threshold == -1) {
    eng::Log::Warning("[UpgradePopup] No more rewards to achieve! Before: {0}", beforeStarCount);
    return;
  }
  eng::Log::Info("[UpgradePopup] Next reward threshold for before count ({0}): {1}", beforeStarCount, threshold);
  if (afterStarCount >= threshold) {
    eng::Log::Info("[UpgradePopup] ✅ New star reward achieved! Before: {0}, After: {1}, RewardThreshold: {2}",
                   beforeStarCount, afterStarCount, threshold);
    shouldMoveToStarPage = true;
    // Saved because the record holds only the new count, while the reward track needs the old one
    // to know where its animation begins.
    starCountBeforeReward = beforeStarCount;
    eng::Log::Info(
        "[UpgradePopup] Set shouldMoveToStarPage = true (will move after star animation), saved beforeStarCount: {0}",
        beforeStarCount);
  } else {
    eng::Log::Info("[UpgradePopup] ❌ Reward not achieved yet. After: {0} < Threshold: {1}", afterStarCount, threshold);
  }
}

// ---- Evolve --------------------------------------------------------------------------------

void UpgradePopup::OnAnimationEvent(const eng::AnimationEvent& event) {
  // The animation clips call back by name, so these strings must match the clips' events; other
  // events go to the base class.
  if (event.functionName == "CheckModuleVisibility")
    CheckModuleVisibility();
  else if (event.functionName == "EvolveDone")
    EvolveDone();
  else
    PopupRoot::OnAnimationEvent(event);
}

void UpgradePopup::CheckModuleVisibility() {
  if (DrillModuleChecker* checker = drillModuleChecker.TryGet()) checker->CheckModuleVisibility();
  // The drill's bounds change with the models shown.
  if (WorldImage* image = drillImage.TryGet()) image->FrameWorldObjects();
}

void UpgradePopup::EvolveDone() { EvolveDoneAsync().Forget(); }

eng::Task<void> UpgradePopup::EvolveDoneAsync() {
  eng::Log::Info("[UpgradePopup] EvolveDone called - Saved evolveBeforeStarCount: {0}", evolveBeforeStarCount);
  if (evolveBeforeStarCount >= 0) {
    ShowStarIcon(evolveBeforeStarCount);
    // Used up once, so an "EvolveDone" event without a purchase takes the fallback branch.
    evolveBeforeStarCount = -1;
  } else {
    const int current = UserDataSystem::Current().GetUD().StarCount;
    eng::Log::Warning("[UpgradePopup] EvolveDone - No saved star count, using current: {0}", current);
    // The old and new counts are then equal unless another star is bought during the flight, so
    // the reward check finds no increase and the star page stays closed.
    ShowStarIcon(current);
  }
  co_await eng::Delay(EVOLVE_INFINITY_DELAY, DestroyToken());
  // Bringing the last part to level 5 can unlock the unlimited upgrade, and this delayed redraw
  // then brings up its area.
  UpdateInfinityUpgradeUI();
}

// ---- Unlimited upgrade -------------------------------------------------------------------

void UpgradePopup::OnInfinityUpgrade() {
  // Lock and coins are checked again at the click, because the button only reflects the state of
  // the last redraw.
  if (!Balancing::IsUnlimitedUpgradeUnlocked()) {
    eng::Log::Warning("[UpgradePopup] Unlimited upgrade is locked!");
    return;
  }
  const LargeNumber cost = Balancing::GetUnlimitedUpgradeCost();
  const LargeNumber coins = UserDataSystem::Current().GetItemCount(E_ItemType::Coin_A);
  if (coins < cost) {
    eng::Log::Warning("[UpgradePopup] Not enough coins! Need: {0}, Have: {1}", cost.ToString(), coins.ToString());
    return;
  }
  PerformInfinityUpgrade(cost);
}

void UpgradePopup::PerformInfinityUpgrade(const LargeNumber& cost) {
  UserDataSystem& uds = UserDataSystem::Current();
  GameRecord& stage = uds.GetUD().StageRecord;
  eng::Log::Info("[UpgradePopup] Infinity Upgrade - Before: Count={0}, ThisStage={1}", stage.UnlimitedUpgradeCount,
                 stage.UnlimitedThisStage);
  // The cost was fixed by the caller before the counts rise. No star is added here, so neither the
  // slider nor the reward check is involved.
  stage.UnlimitedUpgradeCount += 1;
  stage.UnlimitedThisStage += 1;
  stage.IncrementUnlimitedUpgradeForCurrentStage();
  uds.SubItem(E_ItemType::Coin_A, cost);
  uds.Save(true);
  eng::Log::Info("[UpgradePopup] Infinity Upgrade - After: Count={0}, ThisStage={1}, Cost={2} (Saved to file)",
                 stage.UnlimitedUpgradeCount, stage.UnlimitedThisStage, cost.ToString());
  UpdateInfinityUpgradeUI();
  if (eng::GameObject* effect = upgradeEffect.TryGet()) {
    effect->SetActive(false);
    effect->SetActive(true);
  }
  // The token needs a place to start from; without a button only the attack text is animated.
  if (eng::Button* button = infinityUpgradeButton.TryGet())
    PlayInfinityUpgradeAnimation(dynamic_cast<eng::RectTransform*>(&button->GetTransform())).Forget();
  else
    AnimateAtkTextForInfinity().Forget();
}

// ---- Hand-over to the star pages -----------------------------------------------------------

void UpgradePopup::HidePreventTouch() {
  if (eng::GameObject* blocker = preventTouch.TryGet()) blocker->SetActive(false);
}

void UpgradePopup::MoveToStarPage() {
  // Two stars can land after the same reward was reached, and the second must not open another
  // level-up popup.
  if (isMovingToStarPage) {
    eng::Log::Warning("[UpgradePopup] MoveToStarPage already in progress, ignoring duplicate call");
    return;
  }
  // Set before the task starts, so the guard above already holds while the popup is loading.
  isMovingToStarPage = true;
  eng::Log::Info("[UpgradePopup] MoveToStarPage started");
  MoveToStarPageAsync().Forget();
}

eng::Task<void> UpgradePopup::MoveToStarPageAsync() {
  try {
    StarLvUpPopup* lvUp =
        co_await PopupManager::Instance()->Add<StarLvUpPopup>(StarLvUpPopup::KEY, E_PopupType::Default, true, 0);
    if (!lvUp) throw std::runtime_error("[UpgradePopup] PopupStarLvUp has no StarLvUpPopup");
    // Shared, because the close listener, the animation callback and the running flow each need it
    // and may outlive this popup.
    auto state = std::make_shared<HandOver>();
    state->upgrade = this;
    state->lvUp = lvUp;
    state->starCountBeforeReward = starCountBeforeReward;
    // Remembered so that StartTransition continues with the same state the close listener holds.
    handOver = state;
    // Closing the level-up popup before the star has arrived only cuts the show short.
    lvUp->SetOnWillCloseListener([state] { EndHandOverEarly(state); });
    AnimEvent& relay = lvUp->GetGameObject().GetOrAddComponent<AnimEvent>();
    relay.SetCb(StarLvUpPopup::SHOW_END_CALLBACK, [self = eng::Ref<UpgradePopup>(this), state] {
      // The level-up popup was closed before its show animation ended, so there is nothing left to
      // hand over.
      if (state->ended) return;
      if (UpgradePopup* popup = self.TryGet()) {
        if (StarLvUpPopup* l = state->lvUp.TryGet()) popup->StartTransition(*l);
      } else {
        // With the upgrade popup gone, the flow still runs from the shared state alone.
        TransitionFlow(state).Forget();
      }
    });
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[UpgradePopup] MoveToStarPage failed: ");
    // Clearing the flag and lowering the blocker lets the player carry on in this popup and lets a
    // later reward try again.
    isMovingToStarPage = false;
    HidePreventTouch();
  }
}

void UpgradePopup::StartTransition(StarLvUpPopup& lvUpPopup) {
  std::shared_ptr<HandOver> state = handOver;
  // A new state is made only when none belongs to this level-up popup. Replacing a matching one
  // would cut the flow off from the close listener, and closing early would no longer stop it.
  if (!state || state->lvUp.TryGet() != &lvUpPopup) {
    state = std::make_shared<HandOver>();
    state->upgrade = this;
    state->lvUp = &lvUpPopup;
    state->starCountBeforeReward = starCountBeforeReward;
    handOver = state;
  }
  TransitionFlow(state).Forget();
}

// Finishes a hand-over that did not reach the star's landing, whether through an early close or a
// failure. The ended flag lets it act once; it lowers the blocker, raises the curtain if it is
// down, and lets a prepared track open its cards without the star.
void UpgradePopup::EndHandOverEarly(const std::shared_ptr<HandOver>& state) {
  if (state->ended) return;
  state->ended = true;
  if (UpgradePopup* popup = state->upgrade.TryGet()) popup->HidePreventTouch();
  if (state->curtainDown) {
    state->curtainDown = false;
    if (PopupManager* popups = PopupManager::GetInstance()) popups->HideTransitionAsync().Forget();
  }
  // A track that waits for the star opens its new cards without it.
  if (StarRewardPopup* track = state->track.TryGet(); track && state->trackPrepared) track->ShowNewStarAnimation();
}

// Lowers the curtain, opens the reward track behind it, closes the upgrade popup, raises the
// curtain and sends the star to its icon on the track. After each wait it looks at the state
// again, since the player may have closed the level-up popup meanwhile.
eng::Task<void> UpgradePopup::TransitionFlow(std::shared_ptr<HandOver> state) {
  PopupManager* popups = PopupManager::GetInstance();
  try {
    if (!popups) throw std::runtime_error("[UpgradePopup] There is no popup layer");
    co_await popups->ShowTransitionAsync("", 0.f, 1);
    state->curtainDown = true;
    // Closed while the curtain was still falling: EndHandOverEarly saw curtainDown as false and
    // left the curtain alone, so it has to be raised here.
    if (state->ended) {
      state->curtainDown = false;
      co_await popups->HideTransitionAsync();
      co_return;
    }
    StarRewardPopup* track = co_await popups->Add<StarRewardPopup>(StarRewardPopup::KEY, E_PopupType::Default, true, 1);
    if (!track) throw std::runtime_error("[UpgradePopup] PopupMenu_MyStar has no StarRewardPopup");
    state->track = track;
    // If the hand-over ended while the track was loading, the track gets no previous count and
    // simply shows the current one, since no landing will start its animation.
    if (!state->ended) {
      track->SetPreviousStarCount(state->starCountBeforeReward);
      state->trackPrepared = true;
      eng::Log::Info("[UpgradePopup] Set previous star count for animation: {0}", state->starCountBeforeReward);
    }
    // Closed while the curtain is normally still down, so the change from one popup to the other
    // is hidden.
    if (UpgradePopup* upgrade = state->upgrade.TryGet()) upgrade->OnClickClose();
    // An early close during the track's loading may already have raised the curtain and cleared
    // this flag.
    if (state->curtainDown) {
      state->curtainDown = false;
      co_await popups->HideTransitionAsync();
    }
    if (state->ended) co_return;
    // Looked up again, because the track may have closed while the curtain was rising.
    track = state->track.TryGet();
    if (!track) throw std::runtime_error("[UpgradePopup] PopupMenu_MyStar closed before the star flew");
    const int starCount = UserDataSystem::Current().GetUD().StarCount;
    // The star flies to the icon of exactly the current count, so the track must hold a card for
    // that number.
    eng::GameObject* target = track->GetStarIconForExactStarCount(starCount);
    if (!target) {
      eng::Log::Error("[UpgradePopup] StartTransition: the track has no card of star count {0}", starCount);
      co_return;
    }
    StarLvUpPopup* lvUp = state->lvUp.TryGet();
    if (!lvUp) co_return;
    lvUp->MoveStar(target->GetTransform().Position(), [state] {
      if (state->ended) return;
      // Set before closing the level-up popup, because its close listener calls EndHandOverEarly,
      // which would otherwise treat this as an early close and start the track's animation a
      // second time.
      state->ended = true;
      if (StarLvUpPopup* l = state->lvUp.TryGet()) l->OnClickClose();
      if (StarRewardPopup* t = state->track.TryGet()) t->ShowNewStarAnimation();
    });
  } catch (const eng::OperationCanceled&) {
    // The cleanup runs before the cancellation is passed on, so neither the curtain nor the
    // blocker is left in place.
    EndHandOverEarly(state);
    throw;
  } catch (...) {
    eng::LogFailure("[UpgradePopup] StartTransition failed: ");
    EndHandOverEarly(state);
  }
}
