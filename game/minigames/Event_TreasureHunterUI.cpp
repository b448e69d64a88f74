/*
 * Drives the treasure hunter HUD: the live item count, the time left, and a progress bar with
 * reward icons and check marks. Start subscribes to the count and a one-second timer, then shows
 * the stored progress without animation. Later changes go through UpdateProgressAsync, which moves
 * the bar, pulses the icon just reached and then shows its check. currentProgressCount ties these
 * together: it tells whether a change needs playing and which icons still show their amount.
 * Callbacks that outlive a call hold references and check them before use, and OnDestroy ends both
 * subscriptions.
 */
#include "game/minigames/Event_TreasureHunterUI.h"

#include "engine/core/Log.h"
#include "engine/reactive/Observables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/minigames/Event_TreasureHunterUtils.h"
#include "game/ui/Item_Article.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TimeLeftText.h"

#include <fmt/format.h>

#include <algorithm>

// Points a cloned HUD at its own copies of these objects. A new reference field has to be added
// here too, or it is left out of the remapping.
void Event_TreasureHunterUI::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(myItemCountText);
  remap.Remap(rewardCountText);
  remap.Remap(leftTimeText);
  remap.Remap(progressSlider);
  remap.Remap(exitButton);
  for (auto& r : rewardContainerList) remap.Remap(r);
  for (auto& r : rewardIconList) remap.Remap(r);
  for (auto& r : checkIconList) remap.Remap(r);
}

void Event_TreasureHunterUI::Start() {
  eng::Ref<Event_TreasureHunterUI> self(this);
  if (eng::Button* exit = exitButton.TryGet())
    exit->onClick.AddListener([self] {
      if (self) self->OnClickExit();
    });
  const auto row = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
  // The event key doubles as the item's enum name. With no current event or a key that does not
  // parse, the label gets no subscription and keeps its text.
  const std::optional<E_ItemType> item = row ? EnumTryParse<E_ItemType>(row->event_key) : std::nullopt;
  if (item)
    if (EventRecord* record = EventHelper::GetEventRecord(row->event_key)) {
      // Event items are looked up by id and version together: EventId 12 at EventVersion 3 gives
      // "12_v3".
      const std::string eventId = fmt::format("{0}_v{1}", record->EventId, record->EventVersion);
      eng::Ref<eng::Text> label = myItemCountText;
      countSubscription_ =
          UserDataSystem::Current().Reactive.GetEventItem(eventId, *item).Subscribe([label](const LargeNumber& count) {
            if (eng::Text* text = label.TryGet()) text->SetText(AlphabeticNotationExtension::ToAlphabetFrom100B(count));
          });
    }
  int progress = Event_TreasureHunterUtils::GetCollectedRewardCount();
  // A full count is drawn as an empty bar, ready for the next set of rewards.
  if (progress >= MAX_PROGRESS) progress = 0;
  currentProgressCount = progress;
  UpdateProgressImmediate(progress);
  SetupRewardIconPositions();
  // Has to follow the progress update, because the amounts shown depend on currentProgressCount.
  SetupRewardIcons();
  UpdateRewardCountText();
  timer_ = eng::Observables::Interval(1.0).Subscribe([self](const long&) {
    // A hidden HUD skips the event lookup but keeps its timer, so the countdown resumes at the
    // next tick after it is shown again.
    if (!self || !self->GetGameObject().ActiveInHierarchy()) return;
    const auto current = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
    if (!current) {
      eng::Log::Warning("[Event_TreasureHunterUI] Event data not found");
      return;
    }
    self->UpdateLeftTime(*current);
  });
}

void Event_TreasureHunterUI::OnDestroy() {
  countSubscription_.Dispose();
  timer_.Dispose();
}

// Puts the reward containers at the quarter marks of the slider, measured from its centre. At a
// width of 400 they land at x = -100, 0, 100 and 200. The width is read at the call, so a later
// resize moves nothing until this runs again.
void Event_TreasureHunterUI::SetupRewardIconPositions() {
  eng::Slider* slider = progressSlider.TryGet();
  if (!slider || rewardContainerList.empty()) {
    eng::Log::Warning("[Event_TreasureHunterUI] Cannot setup reward icon positions - missing references!");
    return;
  }
  const auto* sliderRect = dynamic_cast<const eng::RectTransform*>(&slider->GetTransform());
  if (!sliderRect) {
    eng::Log::Warning("[Event_TreasureHunterUI] The progress slider has no rect transform!");
    return;
  }
  const float width = sliderRect->GetRect().width;
  constexpr float kMarks[] = {0.25f, 0.5f, 0.75f, 1.f};
  for (size_t i = 0; i < 4 && i < rewardContainerList.size(); ++i) {
    eng::GameObject* container = rewardContainerList[i].TryGet();
    auto* rt = container ? dynamic_cast<eng::RectTransform*>(&container->GetTransform()) : nullptr;
    if (!rt) continue;
    // Pivot and anchors are centred so that the offset below refers to the middle of each
    // container, whatever the scene had set.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    const eng::Vector3 p = rt->LocalPosition();
    rt->SetLocalPosition({width * kMarks[i] - width * 0.5f, 4.f, p.z});
  }
}

// Fills the first three icons with the round rewards and the fourth with the bonus. A slot whose
// reward data is missing is logged and left as it was, and the others are still filled.
void Event_TreasureHunterUI::SetupRewardIcons() {
  if (rewardIconList.empty()) {
    eng::Log::Warning("[Event_TreasureHunterUI] Reward icon list is empty!");
    return;
  }
  for (size_t i = 0; i < 4 && i < rewardIconList.size(); ++i) {
    Item_Article* icon = rewardIconList[i].TryGet();
    if (!icon) continue;
    const auto reward = i < 3 ? Event_TreasureHunterUtils::GetRewardDataAtIndex(static_cast<int>(i))
                              : Event_TreasureHunterUtils::GetBonusRewardData();
    if (!reward) {
      eng::Log::Warning("[Event_TreasureHunterUI] Failed to get reward data for index {0}", i);
      continue;
    }
    icon->SetItem(*reward);
    // Collected rewards lose their amount: at progress 2, icons 0 and 1 hide it while 2 and 3 show
    // it.
    icon->ShowAmountText(static_cast<int>(i) >= currentProgressCount);
  }
}

// Reads the stored count, not currentProgressCount, so the stored value must be up to date before
// this is called.
void Event_TreasureHunterUI::UpdateRewardCountText() {
  if (eng::Text* text = rewardCountText.TryGet())
    text->SetText(fmt::format("Level <color=#5f4229>{0}/{1}</color>",
                              Event_TreasureHunterUtils::GetCollectedRewardCount(),
                              Event_TreasureHunterUtils::TotalRewards));
}

// Jumps to a progress with no tween. Each step is a quarter of the bar, so 3 sets the slider to
// 0.75, and values outside 0 to MAX_PROGRESS are clamped.
void Event_TreasureHunterUI::UpdateProgressImmediate(int progressCount) {
  const int progress = std::clamp(progressCount, 0, MAX_PROGRESS);
  currentProgressCount = progress;
  if (eng::Slider* slider = progressSlider.TryGet()) slider->SetValue(static_cast<float>(progress) * 0.25f);
  UpdateCheckIcons(progress, false);
  UpdateRewardCountText();
}

eng::Task<void> Event_TreasureHunterUI::UpdateProgressAsync(int progressCount) {
  const int progress = std::clamp(progressCount, 0, MAX_PROGRESS);
  if (progress == currentProgressCount) return eng::CompletedTask();
  // Set before the animation starts, so a second call with the same count returns a finished task
  // at once instead of playing the bar again.
  currentProgressCount = progress;
  const eng::Ref<Event_TreasureHunterUI> self(this);
  return PlayProgress(self, progress);
}

// A free flow over a reference: it ends at its first step after the HUD is gone.
eng::Task<void> Event_TreasureHunterUI::PlayProgress(eng::Ref<Event_TreasureHunterUI> self, int progress) {
  if (self && self->progressSlider) {
    // The tween calls this on each step, and it goes through the HUD reference each time, so
    // losing the HUD or the slider midway yields null.
    auto slider = [self]() -> eng::Slider* { return self ? self->progressSlider.TryGet() : nullptr; };
    // Made in a statement of its own: temporaries inside a co_await expression are destroyed twice
    // by this compiler.
    const eng::Tween bar = eng::Tweens::To([slider] { return slider() ? slider()->Value() : 0.f; },
                                           [slider](float v) {
                                             if (eng::Slider* live = slider()) live->SetValue(v);
                                           },
                                           static_cast<float>(progress) * 0.25f, BAR_SECONDS)
                               .SetEase(eng::Ease::OutCubic);
    co_await bar.AwaitCompletion();
  }
  if (!self) co_return;
  // Progress counts from 1 and icons from 0, so progress 2 pulses icon 1. Progress 0 has no icon
  // to pulse.
  if (progress > 0 && static_cast<size_t>(progress - 1) < self->rewardIconList.size())
    if (Item_Article* icon = self->rewardIconList[static_cast<size_t>(progress - 1)].TryGet())
      co_await AnimateRewardIconScale(icon->GetTransform());
  // Checked again because the HUD can be destroyed while the icon pulses.
  if (!self) co_return;
  self->UpdateCheckIcons(progress, true);
  self->UpdateRewardCountText();
}

// Pulses to 1.3, 0.95 and back to 1 times the icon's scale in 0.45 seconds. The scale at the call
// is taken as the resting size, so the icon should be at rest when this starts.
eng::Task<void> Event_TreasureHunterUI::AnimateRewardIconScale(eng::Transform& icon) {
  const eng::Vector3 end = icon.LocalScale();
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.Append(eng::Tweens::Scale(icon, end * 1.3f, 0.2f).SetEase(eng::Ease::OutBack, 1.5f))
      .Append(eng::Tweens::Scale(icon, end * 0.95f, 0.1f).SetEase(eng::Ease::InQuad))
      .Append(eng::Tweens::Scale(icon, end, 0.15f).SetEase(eng::Ease::OutBack, 1.2f));
  seq.SetTarget(icon);
  return seq.AwaitCompletion();
}

// The final size is read before the scale is zeroed, since it is the only record of it. Nothing
// waits for this animation.
void Event_TreasureHunterUI::AnimateCheckIconAppear(eng::Transform& check) {
  const eng::Vector3 end = check.LocalScale();
  check.SetLocalScale(eng::Vector3(0.f));
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.Append(eng::Tweens::Scale(check, end * 1.2f, 0.25f).SetEase(eng::Ease::OutBack, 2.f))
      .Append(eng::Tweens::Scale(check, end, 0.15f).SetEase(eng::Ease::OutElastic, 0.8f));
  seq.SetTarget(check);
}

// Uses each check's active flag as its current state and acts only on a difference, so repeated
// calls do not replay the pop. Going from 1 to 2 touches check 1 alone, and going back to 0 hides
// the checks and brings the amounts back.
void Event_TreasureHunterUI::UpdateCheckIcons(int progressCount, bool withAnimation) {
  for (size_t i = 0; i < checkIconList.size(); ++i) {
    eng::GameObject* check = checkIconList[i].TryGet();
    if (!check) continue;
    // The two lists may differ in length, so a check without a matching icon still switches.
    Item_Article* icon = i < rewardIconList.size() ? rewardIconList[i].TryGet() : nullptr;
    if (static_cast<int>(i) < progressCount && !check->ActiveSelf()) {
      check->SetActive(true);
      if (withAnimation) AnimateCheckIconAppear(check->GetTransform());
      if (icon) icon->ShowAmountText(false);
    } else if (static_cast<int>(i) >= progressCount && check->ActiveSelf()) {
      check->SetActive(false);
      if (icon) icon->ShowAmountText(true);
    }
  }
}

// The end date comes from the event's record, not from the event data passed in, which only
// supplies the key. Without a record the label shows the NO_TIME text.
void Event_TreasureHunterUI::UpdateLeftTime(const GameData::EventData& eventData) {
  eng::Text* text = leftTimeText.TryGet();
  if (!text) return;
  EventRecord* record = EventHelper::GetEventRecord(eventData.event_key);
  if (!record) {
    text->SetText(TimeLeftText::NO_TIME);
    return;
  }
  text->SetText(TimeLeftText::Format(record->EndDate - TimeSystem::GetCurTime()));
}

// Both managers are optional here, so a missing SoundManager does not keep the player from leaving
// the scene.
void Event_TreasureHunterUI::OnClickExit() {
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->StopBgm(0.5f);
    sound->PlayBgm("bgm_main", 0.5f, true);
  }
  if (SceneStackManager* scenes = SceneStackManager::Instance()) scenes->PopScene();
}

// Progress goes to zero first, so SetupRewardIcons then shows the amount on every icon it fills.
// The icons take the reward data as it stands at this call.
void Event_TreasureHunterUI::ResetProgress() {
  UpdateProgressImmediate(0);
  SetupRewardIcons();
}
