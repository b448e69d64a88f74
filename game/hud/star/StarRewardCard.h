#pragma once
// One row of the star reward track: its star icon on the slider's line, its star count, the
// bonus it gives and the reward it pays, with the lock shown while the row is pending.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
namespace GameData {
class StarRewardData;
}

class StarRewardCard : public eng::Component, public eng::AnimationEventReceiver {
 public:
  using Row = std::shared_ptr<const GameData::StarRewardData>;

  ENG_CLONEABLE(StarRewardCard)
  StarRewardCard() = default;
  StarRewardCard(const StarRewardCard&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::GameObject> starIcon;
  eng::Ref<eng::Text> starCountText;
  eng::Ref<eng::GameObject> lockIcon;
  eng::Ref<eng::GameObject> lockBg;
  eng::Ref<eng::Image> accountBonusImage;
  eng::Ref<eng::Text> accountBonusText;
  std::vector<eng::Ref<eng::Text>> accountBonusAmountTexts;
  eng::Ref<eng::GameObject> newBonusIcon;
  eng::Ref<eng::GameObject> upIcon;
  eng::Ref<eng::Image> rewardIconImage;
  eng::Ref<eng::Text> rewardAmountText;
  eng::Ref<eng::GameObject> rewardContainer;
  eng::Ref<eng::Animator> animator;
  Row rewardData;
  std::function<void(StarRewardCard&)> onOpenDone;

  // Fills the card from the row, the lock by the StarCount of now.
  void SetData(Row data);
  // A reached card shown locked until it opens.
  void PrepareOpen();
  // The "Show" trigger; its clip ends with OpenDone.
  void Open();
  void SetOnOpenDone(std::function<void(StarRewardCard&)> callback) { onOpenDone = std::move(callback); }
  void OpenDone();

  eng::GameObject* GetStarIcon() const { return starIcon.TryGet(); }
  const Row& GetRewardData() const { return rewardData; }
  eng::Image* GetAccountBonusImage() const { return accountBonusImage.TryGet(); }
  int GetStarCount() const;

  // The amount label of a bonus row: "" for Inc_MaxRollMult, "NEW" with custom data, else
  // "+{0:##,##0}" of the value.
  static std::string AmountText(const GameData::StarRewardData& row);
  // The bonus picture's name in the AccountBonus atlas.
  static std::string BonusSpriteName(const GameData::StarRewardData& row);

  // The opening clip's events: "Unlock" hides the lock, "OpenDone" ends the opening.
  void OnAnimationEvent(const eng::AnimationEvent& event) override;
};
