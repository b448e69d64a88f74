/*
 * Shows the star reward track as a scrolling list of cards beside a vertical slider, and plays the
 * opening of newly reached cards. Start launches the setup, which loads the rows, creates a
 * limited selection of cards, scrolls to the player's place and sets the slider. A previous star
 * count of 1 or more makes the setup hold the slider and the new cards back, so it must be set
 * before the cards are created. ShowNewStarAnimation then moves the slider, opens those cards in
 * turn and shows their rewards. Slider and scroll positions are measured from laid-out cards, so
 * the layout is rebuilt before each measurement in the setup.
 */
#include "game/hud/star/StarRewardPopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserDataSystem.h"
#include "game/data/RewardData.h"
#include "game/data/StarRewardData.h"
#include "game/hud/star/StarRewardCard.h"
#include "game/hud/star/StarRewardGrant.h"
#include "game/tutorial/ContentsOpenPopup.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

float Clamp01(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }

// A world-space height, so that it can be compared with the slider's world corners. A card without
// a star icon gives its own position instead.
float IconHeight(const StarRewardCard& card) {
  const eng::GameObject* icon = card.GetStarIcon();
  return icon ? icon->GetTransform().Position().y : card.GetTransform().Position().y;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that itself contains the pattern
  // is not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

void StarRewardPopup::Start() {
  PopupRoot::Start();
  InitializeCardsAsync().Forget();
}

void StarRewardPopup::OnDestroy() {
  // The tween writes to the slider every step, so it is stopped before the base class tears the
  // popup down.
  if (sliderTween.IsActive()) sliderTween.Kill();
  PopupRoot::OnDestroy();
}

// The count works as a switch: any value of 1 or more asks for the animation. Where the slider
// starts is worked out from the reward table by PreviousRewardCount, not from this number.
void StarRewardPopup::SetPreviousStarCount(int starCount) {
  previousStarCount = starCount;
  eng::Log::Info("[StarRewardPopup] Previous star count set to: {0} (will trigger animation)", starCount);
}

// Built anew on each call from the references that still resolve, so destroyed cards drop out.
// Cards with equal counts keep their order of creation.
std::vector<StarRewardCard*> StarRewardPopup::SortedCards() const {
  std::vector<StarRewardCard*> cards;
  for (const auto& ref : createdCards)
    if (StarRewardCard* card = ref.TryGet()) cards.push_back(card);
  std::stable_sort(cards.begin(), cards.end(), [](const StarRewardCard* a, const StarRewardCard* b) {
    return a->GetStarCount() < b->GetStarCount();
  });
  return cards;
}

eng::GameObject* StarRewardPopup::GetStarIconForExactStarCount(int starCount) const {
  // The row is checked as well, because a card without one reports a star count of 0 and would
  // otherwise match a search for 0.
  for (const auto& ref : createdCards)
    if (StarRewardCard* card = ref.TryGet(); card && card->GetRewardData() && card->GetStarCount() == starCount)
      return card->GetStarIcon();
  eng::Log::Warning("[StarRewardPopup] No card found with exact star_count: {0}", starCount);
  return nullptr;
}

eng::GameObject* StarRewardPopup::GetStarIconForStarCount(std::optional<int> starCount) const {
  const std::vector<StarRewardCard*> cards = SortedCards();
  if (cards.empty()) {
    eng::Log::Warning("[StarRewardPopup] No cards created yet");
    return nullptr;
  }
  const int count = starCount ? *starCount : UserDataSystem::Current().GetUD().StarCount;
  // Starts from the lowest card, so a count below all of them still gets an icon. With cards at 5,
  // 10 and 20, a count of 12 finds the card at 10 and a count of 3 the card at 5.
  StarRewardCard* found = cards.front();
  for (StarRewardCard* card : cards)
    if (card->GetStarCount() <= count) found = card;
  return found->GetStarIcon();
}

// Takes the last reached rows and the first pending ones, which is why the input must be sorted by
// star_count. Places that reached rows leave free go to pending rows, but not the other way round.
// MAX_REACHED_CARDS must not exceed MAX_CARDS, since their difference becomes an unsigned count.
std::vector<StarRewardPopup::Row> StarRewardPopup::SelectCardsToShow(const std::vector<Row>& sortedRows,
                                                                     int starCount) {
  std::vector<Row> reached, pending;
  for (const Row& row : sortedRows) (row->star_count <= starCount ? reached : pending).push_back(row);
  const size_t reachedShown = std::min<size_t>(MAX_REACHED_CARDS, reached.size());
  const size_t pendingShown = std::min<size_t>(MAX_CARDS - reachedShown, pending.size());
  std::vector<Row> selected(reached.end() - static_cast<std::ptrdiff_t>(reachedShown), reached.end());
  selected.insert(selected.end(), pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingShown));
  return selected;
}

// The highest star_count in the table strictly below the given one, or 0 if there is none. With
// rows at 5, 10 and 20, a count of 10 gives 5 and a count of 12 gives 10. Being strict, it leaves
// a row reached exactly now on the new side of the border, so that its card can open.
int StarRewardPopup::PreviousRewardCount(int starCount) {
  int previous = 0;
  const auto& list = GameData::StarRewardData::StarRewardDataList.Get();
  if (!list) return previous;
  for (const auto& row : *list)
    if (row->star_count < starCount && row->star_count > previous) previous = row->star_count;
  return previous;
}

void StarRewardPopup::CreateCards(const std::vector<Row>& rows) {
  // Cards of an earlier call are destroyed at once rather than later, so they take no room in the
  // layout that is measured next.
  for (const auto& ref : createdCards)
    if (StarRewardCard* card = ref.TryGet()) eng::DestroyImmediate(card->GetGameObject());
  createdCards.clear();
  const int starCount = UserDataSystem::Current().GetUD().StarCount;
  const bool animate = previousStarCount >= 1;
  const int previousReward = animate ? PreviousRewardCount(starCount) : 0;
  if (animate)
    eng::Log::Info("[StarRewardPopup] Animation pending - Previous reward: {0}, Current: {1}", previousReward,
                   starCount);
  StarRewardCard* prefab = starRewardCardPrefab.TryGet();
  if (!prefab) return;
  eng::Transform* parent = rewardCardContainer.TryGet();
  for (const Row& row : rows) {
    eng::GameObject& go = eng::GameObject::Instantiate(prefab->GetGameObject(), parent ? parent : &GetTransform());
    // The template is kept inactive, so its copy has to be switched on.
    go.SetActive(true);
    StarRewardCard* card = go.GetComponent<StarRewardCard>();
    if (!card) continue;
    go.SetName("StarRewardCard_" + std::to_string(row->star_count));
    card->SetData(row);
    createdCards.emplace_back(card);
    // SetData has just shown this row as reached, so the lock is put back for the opening to
    // remove. With rows at 5, 10 and 20 and a StarCount of 10, the card at 10 is locked again,
    // while the one at 5 stays open. ShowNewStarAnimationAsync picks its cards by the same bounds;
    // the two must agree, or a card would stay locked.
    if (animate && previousReward < row->star_count && row->star_count <= starCount) card->PrepareOpen();
  }
}

void StarRewardPopup::UpdateUntilNextStarCountText() {
  eng::Text* label = untilNextStarCountText.TryGet();
  if (!label) return;
  UserDataSystem& uds = UserDataSystem::Current();
  if (uds.IsAllStarRewardsAchieved()) {
    label->SetText("All Rewards Unlocked!");
    return;
  }
  label->SetText(
      ReplaceAll(ScriptLocalization::Popup::Popup_MyStar_Desc(), "{0}", std::to_string(uds.GetStarsUntilNextReward())));
}

// Turns a star count into a slider value from 0 at the top to 1 at the bottom, by finding the
// height at which the bar should end. For cards at 10 and 20 with icons at heights 600 and 400, a
// count of 15 lies halfway, at 500. On a slider from 700 down to 300 that is (700 - 500) / 400 =
// 0.5. The result is right only for a current layout; without a slider, cards or any height it is
// 0.
float StarRewardPopup::CalculateSliderProgressFor(int targetStarCount) const {
  const eng::Slider* slider = starSlider.TryGet();
  const std::vector<StarRewardCard*> cards = SortedCards();
  if (!slider || cards.empty()) return 0.f;
  const auto* rect = dynamic_cast<const eng::RectTransform*>(&slider->GetTransform());
  if (!rect) return 0.f;
  const auto corners = rect->WorldCorners();
  const float top = corners[1].y;
  const float bottom = corners[0].y;
  if (top - bottom <= 0.f) return 0.f;
  // Index of the last card at or below the target, or -1 when the target lies before the first
  // card.
  int last = -1;
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i]->GetStarCount() <= targetStarCount) last = static_cast<int>(i);
  float target = 0.f;
  if (last < 0) {
    const int first = cards.front()->GetStarCount();
    // Before the first card the bar covers a share of the way from the slider's top to the first
    // icon: a count of 4 with a first card at 10 goes 0.4 of it. The test for 0 avoids a division
    // by zero.
    const float fraction = first <= 0 ? 0.f : Clamp01(static_cast<float>(targetStarCount) / static_cast<float>(first));
    target = top + (IconHeight(*cards.front()) - top) * fraction;
  } else if (static_cast<size_t>(last) + 1 < cards.size()) {
    const StarRewardCard& lower = *cards[static_cast<size_t>(last)];
    const StarRewardCard& upper = *cards[static_cast<size_t>(last) + 1];
    const int span = upper.GetStarCount() - lower.GetStarCount();
    // Two cards with the same star count have no span to divide by; the bar then stays at the
    // lower one.
    const float f =
        span <= 0 ? 0.f
                  : Clamp01(static_cast<float>(targetStarCount - lower.GetStarCount()) / static_cast<float>(span));
    target = IconHeight(lower) + f * (IconHeight(upper) - IconHeight(lower));
  } else {
    // At or past the last card on show there is no next icon to aim for, so the bar is full.
    target = bottom;
  }
  return Clamp01((top - target) / (top - bottom));
}

// Brings the cards to their final places now instead of at the next layout pass, since the callers
// read positions straight afterwards.
void StarRewardPopup::RebuildLayout() {
  if (eng::RectTransform* content = rewardCardContainer.TryGet())
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
}

// The order matters: the cards must exist before the scroll position and the slider can be
// measured from them. The task is started without being awaited, so a failure is logged here,
// while a cancellation is passed on.
eng::Task<void> StarRewardPopup::InitializeCardsAsync() {
  try {
    auto list = co_await GameData::StarRewardData::GetList();
    std::vector<Row> rows;
    if (list)
      for (const auto& row : *list) rows.push_back(row);
    // Sorts a copy of the list, so the loaded table keeps its order. SelectCardsToShow and the
    // backward search in AdjustScrollPosition rely on this order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a->star_count < b->star_count; });
    const int starCount = UserDataSystem::Current().GetUD().StarCount;
    CreateCards(SelectCardsToShow(rows, starCount));
    UpdateUntilNextStarCountText();
    co_await AdjustScrollPosition(starCount);
    // The same test as in CreateCards: where cards were locked again, the slider waits at the
    // previous reward until ShowNewStarAnimation moves it.
    if (previousStarCount >= 1) {
      co_await SetSliderToPreviousReward();
      eng::Log::Info("[StarRewardPopup] Cards initialized, slider set to previous reward (animation pending)");
    } else {
      co_await UpdateStarSliderPosition(starCount);
      eng::Log::Info("[StarRewardPopup] Cards initialized, slider set to current position");
    }
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[StarRewardPopup] InitializeCardsAsync failed: ");
  }
}

eng::Task<void> StarRewardPopup::InitializeSliderForCurrentStarCount() {
  const int starCount = UserDataSystem::Current().GetUD().StarCount;
  co_await UpdateStarSliderPosition(starCount);
  eng::Log::Info("[StarRewardPopup] Slider initialized for current star count: {0}", starCount);
}

// Sets the starting point of the animation. AnimateSliderFromTo begins from whatever value the
// slider holds, so this has to be finished before it runs.
eng::Task<void> StarRewardPopup::SetSliderToPreviousReward() {
  if (!starSlider || createdCards.empty()) co_return;
  const int previousReward = PreviousRewardCount(UserDataSystem::Current().GetUD().StarCount);
  co_await eng::NextFrame(DestroyToken());
  RebuildLayout();
  // Looked up again after the wait, as the slider may have been destroyed in the meantime.
  if (eng::Slider* slider = starSlider.TryGet()) slider->SetValue(CalculateSliderProgressFor(previousReward));
}

eng::Task<void> StarRewardPopup::UpdateStarSliderPosition(int myStarCount) {
  if (!starSlider || createdCards.empty() || !scrollRect) co_return;
  co_await eng::NextFrame(DestroyToken());
  RebuildLayout();
  const float value = CalculateSliderProgressFor(myStarCount);
  if (eng::Slider* slider = starSlider.TryGet()) {
    // The progress is a fraction, so the range has to be 0 to 1 and whole numbers have to be off
    // before the value is set; otherwise it could be rounded to one of the ends.
    slider->SetWholeNumbers(false);
    slider->SetMinValue(0.f);
    slider->SetMaxValue(1.f);
    slider->SetValue(value);
  }
  co_await eng::NextFrame(DestroyToken());
  RebuildLayout();
}

// Scrolls so that the highest reached card sits in the middle of the viewport, as far as the ends
// of the list allow. It waits a frame and rebuilds the layout first, because the cards have only
// just been created.
eng::Task<void> StarRewardPopup::AdjustScrollPosition(int myStarCount) {
  if (!scrollRect || createdCards.empty()) co_return;
  co_await eng::NextFrame(DestroyToken());
  RebuildLayout();
  eng::ScrollRect* scroll = scrollRect.TryGet();
  eng::RectTransform* content = scroll ? scroll->Content() : nullptr;
  if (!scroll || !content) co_return;
  StarRewardCard* target = nullptr;
  // The cards were created in ascending order, so the first match from the back is the highest
  // reached one. When none is reached, the first card is used.
  for (auto it = createdCards.rbegin(); it != createdCards.rend() && !target; ++it)
    if (StarRewardCard* card = it->TryGet(); card && card->GetStarCount() <= myStarCount) target = card;
  if (!target) target = createdCards.front().TryGet();
  const float c = content->GetRect().height;
  const float v = scroll->Viewport().GetRect().height;
  // When the whole list fits there is nothing to scroll, and 1, the top, is set.
  if (v >= c || !target) {
    scroll->SetVerticalNormalizedPosition(1.f);
  } else {
    const eng::Transform& anchor =
        target->GetStarIcon() ? target->GetStarIcon()->GetTransform() : target->GetTransform();
    // The icon's distance below the content's origin, which the formula takes as the top edge.
    // With a content height of 2000, a viewport of 960 and an icon at 1200, d is 1200 - 480 = 720
    // and h is 720 / 1040, about 0.69. The position becomes about 0.31, because the scale runs
    // from 1 at the top to 0 at the bottom.
    const float y = -content->InverseTransformPoint(anchor.Position()).y;
    const float d = y - v * 0.5f;
    const float h = c - v <= 0.f ? 0.f : d / (c - v);
    scroll->SetVerticalNormalizedPosition(1.f - Clamp01(h));
  }
  co_await eng::NextFrame(DestroyToken());
  RebuildLayout();
}

// Without a previous count no card was held back, so the slider is simply placed at the current
// count.
void StarRewardPopup::ShowNewStarAnimation() {
  if (previousStarCount <= 0) {
    eng::Log::Info("[StarRewardPopup] No animation needed, initializing slider to current position");
    InitializeSliderForCurrentStarCount().Forget();
    return;
  }
  ShowNewStarAnimationAsync().Forget();
}

eng::Task<void> StarRewardPopup::AnimateSliderFromTo(int fromStarCount, int toStarCount) {
  (void)fromStarCount;
  eng::Slider* slider = starSlider.TryGet();
  if (!slider) co_return;
  // A tween still running would write to the same slider as the new one.
  if (sliderTween.IsActive()) sliderTween.Kill();
  eng::Ref<eng::Slider> ref(slider);
  // Starts at the slider's present value, not at fromStarCount. The target is measured once, here,
  // so it does not follow a later change of layout. The callbacks hold a reference and check it,
  // and the link ties the tween to the popup's object, since either may go away within the second
  // it runs.
  sliderTween = eng::Tweens::To([ref] { return ref.TryGet() ? ref.TryGet()->Value() : 0.f; },
                                [ref](float v) {
                                  if (eng::Slider* s = ref.TryGet()) s->SetValue(v);
                                },
                                CalculateSliderProgressFor(toStarCount), 1.f)
                    .SetEase(eng::Ease::OutCubic)
                    .SetLink(GetGameObject());
  co_await sliderTween.AwaitCompletion();
}

// Fills the slider first and then opens the new cards one by one in ascending order. The cards are
// kept as checked references, because each wait gives time for one to be destroyed.
eng::Task<void> StarRewardPopup::ShowNewStarAnimationAsync() {
  const int current = UserDataSystem::Current().GetUD().StarCount;
  const int from = PreviousRewardCount(current);
  eng::Log::Info("[StarRewardPopup] ShowNewStarAnimation - From previous reward: {0}, To current: {1}", from, current);
  std::vector<eng::Ref<StarRewardCard>> newCards;
  for (StarRewardCard* card : SortedCards())
    if (from < card->GetStarCount() && card->GetStarCount() <= current) newCards.emplace_back(card);
  co_await AnimateSliderFromTo(from, current);
  for (const auto& card : newCards) co_await OpenCardAndWaitForDone(card);
  eng::Log::Info("[StarRewardPopup] ShowNewStarAnimation completed");
}

eng::Task<void> StarRewardPopup::OpenCardAndWaitForDone(eng::Ref<StarRewardCard> card) {
  StarRewardCard* c = card.TryGet();
  if (!c) co_return;
  eng::CompletionSource<void> done;
  // Set before Open, so the end of the clip finds it. Showing the reward is started but not
  // awaited: the next card may open as soon as this clip ends, even while the reward popup is
  // still up.
  c->SetOnOpenDone([this, done](StarRewardCard& opened) mutable {
    GiveRewardForCard(eng::Ref<StarRewardCard>(&opened)).Forget();
    done.TrySetResult();
  });
  c->Open();
  eng::Log::Info("[StarRewardPopup] Open card: {0}", c->GetStarCount());
  co_await done.GetTask();
}

eng::Task<void> StarRewardPopup::GiveRewardForCard(eng::Ref<StarRewardCard> card) {
  StarRewardCard* c = card.TryGet();
  if (!c) co_return;
  // Holding the shared row keeps it alive through the waits below, even if the card is destroyed.
  const Row row = c->GetRewardData();
  if (!row) {
    eng::Log::Warning("[StarRewardPopup] RewardData is null for card with star_count: {0}", c->GetStarCount());
    co_return;
  }
  // Also guards the table lookup below, which needs an index that exists.
  if (!StarRewardGrant::IsValidReward(row->reward_idx)) {
    eng::Log::Warning("[StarRewardPopup] Invalid reward_idx ({0}) for star_count: {1}", row->reward_idx,
                      row->star_count);
    co_return;
  }
  // The purchase that reached the row has paid it; the card only shows it.
  eng::Log::Info("[StarRewardPopup] Reward shown - star_count: {0}, reward_idx: {1}", row->star_count, row->reward_idx);
  co_await eng::Delay(0.3, DestroyToken());
  PopupManager* popups = PopupManager::GetInstance();
  if (!popups) co_return;
  eng::CompletionSource<void> closed;
  popups->ShowRewardPoup(*GameData::RewardData::RewardDataMap->at(row->reward_idx),
                         [closed]() mutable { closed.TrySetResult(); });
  // New content is looked at only after the player has closed the reward popup, so the two do not
  // overlap for this card.
  co_await closed.GetTask();
  CheckNewContents(card).Forget();
}

eng::Task<void> StarRewardPopup::CheckNewContents(eng::Ref<StarRewardCard> card) {
  try {
    StarRewardCard* c = card.TryGet();
    // Ends here for a row without custom data, which leaves the track open; a row with it goes on
    // to close the track.
    if (!c || !c->GetRewardData() || c->GetRewardData()->custom_data.empty()) co_return;
    // The target name and the icon are taken before the first wait, because the card may be gone
    // afterwards.
    const std::string target = c->GetRewardData()->custom_data;
    eng::SpritePtr icon;
    if (eng::Image* image = c->GetAccountBonusImage()) icon = image->GetSprite();
    co_await eng::Delay(0.25, DestroyToken());
    ContentsOpenPopup* contents =
        co_await PopupManager::Instance()->Add<ContentsOpenPopup>(CONTENTS_OPEN_KEY, E_PopupType::DoNotClose);
    if (contents) {
      contents->SetIcon(icon);
      contents->SetMoveTargetName(target);
    }
    co_await eng::Delay(1.0, DestroyToken());
    // The track closes one second after the content popup was requested and added, whether or not
    // that gave a popup.
    OnClickClose();
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[StarRewardPopup] Error in CheckNewContents: ");
  }
}

// Collects the valid rewards of several cards into one list and shows them in a single popup. It
// adds nothing to the player's record: paying is the work of StarRewardGrant. Cards that are gone
// or lack a valid reward are left out, and an empty list opens no popup.
eng::Task<void> StarRewardPopup::GiveRewardsForNewlyAchievedCards(std::vector<eng::Ref<StarRewardCard>> cards) {
  if (cards.empty()) co_return;
  eng::Log::Info("[StarRewardPopup] Giving rewards for {0} newly achieved cards", cards.size());
  PopupManager::RewardList rewards;
  for (const auto& ref : cards) {
    StarRewardCard* c = ref.TryGet();
    if (!c) continue;
    const Row row = c->GetRewardData();
    if (!row) {
      eng::Log::Warning("[StarRewardPopup] RewardData is null for card with star_count: {0}", c->GetStarCount());
      continue;
    }
    if (!StarRewardGrant::IsValidReward(row->reward_idx)) {
      eng::Log::Warning("[StarRewardPopup] Invalid reward_idx ({0}) for star_count: {1}", row->reward_idx,
                        row->star_count);
      continue;
    }
    rewards.push_back(*GameData::RewardData::RewardDataMap->at(row->reward_idx));
  }
  if (!rewards.empty())
    if (PopupManager* popups = PopupManager::GetInstance()) popups->ShowRewardPopup(rewards);
  co_await eng::NextFrame(DestroyToken());
}

// ---- Assets ---------------------------------------------------------------------------------

eng::GameObject& StarRewardPopup::BuildCard(eng::Transform* parent) {
  // Left to right: the star icon with the row's star count on the slider's line, the bonus's
  // picture, its name over its amount, and the reward item with its amount.
  eng::RectTransform& rt = eng::RectTransform::Create("StarRewardCard", parent);
  // The parts below are placed from the card's centre, so x runs from -320 to 320. The star icon
  // at -265 is 96 wide and reaches from -313 to -217.
  rt.SetSizeDelta({640.f, 200.f});
  eng::GameObject& go = rt.GetGameObject();
  eng::Image& bg = go.AddComponent<eng::Image>();
  bg.SetColor(eng::Color(1.f, 0.98f, 0.92f, 1.f));
  ArtKeys::Dress(bg, CARD_ART);
  auto& card = go.AddComponent<StarRewardCard>();
  eng::Image& star = PopupPrefabs::AddImage(rt, "StarIcon", {-265.f, 0.f}, {96.f, 96.f});
  star.SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
  ArtKeys::Dress(star, STAR_ART);
  // The references set in this method name the template's own children, which lets RemapReferences
  // find the matching child in each copy.
  card.starIcon = &star.GetGameObject();
  eng::Text& count = PopupPrefabs::AddText(star.GetTransform(), "StarCountText", {0.f, -2.f}, {80.f, 44.f});
  count.SetFontSize(30.f);
  count.SetAlignment(eng::TextAnchor::MiddleCenter);
  count.SetWordWrap(false);
  card.starCountText = &count;
  eng::Image& bonus = PopupPrefabs::AddImage(rt, "AccountBonusImage", {-150.f, 0.f}, {110.f, 110.f});
  bonus.SetPreserveAspect(true);
  card.accountBonusImage = &bonus;
  eng::Text& name = PopupPrefabs::AddText(rt, "AccountBonusText", {25.f, 30.f}, {220.f, 80.f});
  name.SetFontSize(30.f);
  name.SetAlignment(eng::TextAnchor::LowerLeft);
  card.accountBonusText = &name;
  eng::Text& amount = PopupPrefabs::AddText(rt, "AccountBonusAmountText", {25.f, -40.f}, {220.f, 50.f});
  amount.SetFontSize(36.f);
  amount.SetAlignment(eng::TextAnchor::MiddleLeft);
  amount.SetWordWrap(false);
  amount.SetColor(eng::Color(0.1f, 0.32f, 0.13f, 1.f));  // deep green: readable on a pending row's dim too
  card.accountBonusAmountTexts.emplace_back(&amount);
  card.newBonusIcon = &PopupPrefabs::AddImage(rt, "NewBonusIcon", {-190.f, 50.f}, {40.f, 40.f}).GetGameObject();
  card.newBonusIcon->SetActive(false);
  card.upIcon = &PopupPrefabs::AddImage(rt, "UpIcon", {-110.f, 50.f}, {40.f, 40.f}).GetGameObject();
  card.upIcon->SetActive(false);
  // A pending row: the card dimmed (in its own shape), the lock over the bonus's picture.
  eng::Image& lockBg = PopupPrefabs::AddImage(rt, "LockBg", {0.f, 0.f}, {640.f, 200.f});
  ArtKeys::Dress(lockBg, CARD_ART);
  lockBg.SetColor(eng::Color(0.25f, 0.22f, 0.3f, 0.35f));
  // The dimming sheet covers the whole card and must not catch the pointer input meant for the
  // list.
  lockBg.SetRaycastTarget(false);
  card.lockBg = &lockBg.GetGameObject();
  eng::Image& lock = PopupPrefabs::AddImage(rt, "LockIcon", {-150.f, 0.f}, {72.f, 84.f});
  lock.SetColor(eng::Color(0.3f, 0.3f, 0.3f, 1.f));
  ArtKeys::Dress(lock, LOCK_ART);
  card.lockIcon = &lock.GetGameObject();
  eng::RectTransform& reward = eng::RectTransform::Create("RewardContainer", &rt);
  reward.SetSizeDelta({170.f, 180.f});
  reward.SetAnchoredPosition({225.f, 0.f});
  // Groups the reward's icon and amount, so the card can hide both with one switch once the row is
  // reached.
  card.rewardContainer = &reward.GetGameObject();
  eng::Image& rewardIcon = PopupPrefabs::AddImage(reward, "RewardIcon", {0.f, 22.f}, {100.f, 100.f});
  rewardIcon.SetPreserveAspect(true);
  card.rewardIconImage = &rewardIcon;
  eng::Text& rewardAmount = PopupPrefabs::AddText(reward, "RewardAmountText", {0.f, -55.f}, {170.f, 44.f});
  rewardAmount.SetFontSize(32.f);
  rewardAmount.SetAlignment(eng::TextAnchor::MiddleCenter);
  rewardAmount.SetWordWrap(false);
  card.rewardAmountText = &rewardAmount;
  // "Idle" at rest; the trigger "Show" plays the opening, which unlocks the card halfway and
  // reports its end.
  auto& animator = go.AddComponent<eng::Animator>();
  animator.AddState("Idle", eng::AnimationClip("Idle", 0.0));
  eng::AnimationClip show("Show", 0.5);
  // The event names must match those tested in StarRewardCard::OnAnimationEvent. Without
  // "OpenDone", OpenCardAndWaitForDone would go on waiting and the cards after it would not open.
  show.AddEvent(0.25, "Unlock");
  show.AddEvent(0.5, "OpenDone");
  animator.AddState("Show", std::move(show));
  animator.AddTrigger("Show");
  // The condition uses the trigger that StarRewardCard::Open sets, and starting from any state
  // makes it independent of the state the card is in.
  animator.AddTransition({eng::Animator::kAnyState, "Show", {eng::AnimatorCondition::If("Show")}, std::nullopt, false});
  card.animator = &animator;
  return go;
}

eng::GameObject& StarRewardPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {720.f, 1200.f});
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 530.f}, {560.f, 90.f});
  title.SetText(ScriptLocalization::Popup::Popup_MyStar_Title());
  title.SetFontSize(56.f);
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  PopupPrefabs::AddCloseButton(panel);
  // The list: a viewport with the cards top to bottom, the slider on the star icons' line.
  eng::RectTransform& view = eng::RectTransform::Create("ScrollView", &panel);
  view.SetSizeDelta({700.f, 960.f});
  view.SetAnchoredPosition({0.f, 0.f});
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  eng::RectTransform& viewport = eng::RectTransform::Create("Viewport", &view);
  viewport.Stretch();
  viewport.GetGameObject().AddComponent<eng::Image>();
  // The mask clips the cards to the viewport by the image added above, while that image itself
  // stays invisible.
  viewport.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  eng::RectTransform& content = PopupPrefabs::AddScrollContent(scroll, viewport);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  // The slider spans the content from its first to its last card, filling downward.
  eng::RectTransform& sliderRect = eng::RectTransform::Create("StarSlider", &content);
  sliderRect.SetAnchors({0.f, 0.f}, {0.f, 1.f});
  // Stretched over the content's height but 200 shorter, so 100 is left free at each end. That is
  // half the height of a card, which puts the bar's ends level with the first and last star icons.
  sliderRect.SetSizeDelta({20.f, -200.f});
  // The view is 700 wide with its centre at 350, and 350 - 265 = 85.
  sliderRect.SetAnchoredPosition({85.f, 0.f});  // on the cards' star icons (card centre - 265)
  // Keeps the bar out of the content's layout, which would otherwise give it a place in the row of
  // cards.
  sliderRect.GetGameObject().AddComponent<eng::LayoutElement>().SetIgnoreLayout(true);
  sliderRect.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.55f, 0.5f, 0.45f, 1.f));
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &sliderRect);
  fill.Stretch();
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(1.f, 0.82f, 0.2f, 1.f));
  auto& slider = sliderRect.GetGameObject().AddComponent<eng::Slider>();
  // Must agree with CalculateSliderProgressFor, which counts 0 at the top and 1 at the bottom.
  slider.SetDirection(eng::Slider::Direction::TopToBottom);
  slider.SetFillRect(&fill);
  // The bar only displays progress, so the player cannot drag it.
  slider.SetInteractable(false);
  // The template hangs on the panel, not in the content, so it is neither scrolled nor laid out
  // with the cards. It stays inactive, and CreateCards activates the copies.
  StarRewardCard* cardTemplate = BuildCard(&panel).GetComponent<StarRewardCard>();
  cardTemplate->GetGameObject().SetActive(false);
  eng::Text& until = PopupPrefabs::AddText(panel, "UntilNextStarCountText", {0.f, -530.f}, {640.f, 60.f});
  auto& popup = root.AddComponent<StarRewardPopup>();
  popup.starSlider = &slider;
  popup.scrollRect = &scroll;
  popup.rewardCardContainer = &content;
  popup.starRewardCardPrefab = cardTemplate;
  popup.untilNextStarCountText = &until;
  return root;
}
