#pragma once
// The star reward track ("PopupMenu_MyStar"): a window of at most nine rows of the star reward
// table beside a vertical slider whose fill reaches the star icon of the player's star count.
// Opened plainly it only shows. Opened by the upgrade popup with the star count before the
// purchase, it first shows the slider at the previous reward, then (ShowNewStarAnimation) slides
// on and opens the newly reached cards one by one, each showing its reward in the common reward
// popup and, for a row with new content, handing over to "PopupContentsOpen". The rewards
// themselves were paid by the purchase (StarRewardGrant); nothing here grants or saves.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "game/ui/PopupRoot.h"

#include <memory>
#include <optional>
#include <vector>

namespace eng {
class GameObject;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class StarRewardData;
}
class StarRewardCard;

class StarRewardPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupMenu_MyStar";
  static constexpr const char* CONTENTS_OPEN_KEY = "PopupContentsOpen";
  static constexpr int MAX_CARDS = 9;
  static constexpr int MAX_REACHED_CARDS = 4;
  static constexpr const char* CARD_ART = "star_card";
  static constexpr const char* STAR_ART = "star_icon";
  static constexpr const char* LOCK_ART = "lock";
  using Row = std::shared_ptr<const GameData::StarRewardData>;

  eng::Ref<eng::Slider> starSlider;
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::RectTransform> rewardCardContainer;
  eng::Ref<StarRewardCard> starRewardCardPrefab;
  eng::Ref<eng::Text> untilNextStarCountText;
  std::vector<eng::Ref<StarRewardCard>> createdCards;
  int previousStarCount = 0;

  void SetPreviousStarCount(int starCount);
  eng::GameObject* GetStarIconForExactStarCount(int starCount) const;
  eng::GameObject* GetStarIconForStarCount(std::optional<int> starCount = std::nullopt) const;
  // Fire-and-forget: the opening sequence when a previous star count was set, else the slider at
  // the current star count.
  void ShowNewStarAnimation();

  // The rows to show: the last (at most 4) reached rows, then pending rows up to nine cards.
  static std::vector<Row> SelectCardsToShow(const std::vector<Row>& sortedRows, int starCount);
  // The largest star_count of the table below starCount (0 when none).
  static int PreviousRewardCount(int starCount);
  void CreateCards(const std::vector<Row>& rows);
  void UpdateUntilNextStarCountText();
  float CalculateSliderProgressFor(int targetStarCount) const;

  eng::Task<void> InitializeCardsAsync();
  eng::Task<void> InitializeSliderForCurrentStarCount();
  eng::Task<void> SetSliderToPreviousReward();
  eng::Task<void> ShowNewStarAnimationAsync();
  eng::Task<void> OpenCardAndWaitForDone(eng::Ref<StarRewardCard> card);
  // Shows the card's (already paid) reward, then its new content.
  eng::Task<void> GiveRewardForCard(eng::Ref<StarRewardCard> card);
  eng::Task<void> CheckNewContents(eng::Ref<StarRewardCard> card);
  // Shows the (already paid) rewards of the cards together in one reward popup.
  eng::Task<void> GiveRewardsForNewlyAchievedCards(std::vector<eng::Ref<StarRewardCard>> cards);
  eng::Task<void> AnimateSliderFromTo(int fromStarCount, int toStarCount);
  eng::Task<void> UpdateStarSliderPosition(int myStarCount);
  eng::Task<void> AdjustScrollPosition(int myStarCount);

  static eng::GameObject& Build(eng::Transform* parent);
  static eng::GameObject& BuildCard(eng::Transform* parent);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void RebuildLayout();
  std::vector<StarRewardCard*> SortedCards() const;

  eng::Tween sliderTween;
};
