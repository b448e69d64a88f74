#pragma once
// The upgrade popup ("PopupMenu_Upgrade"): the drill's attack, a 3D view of the drill, the star
// slider toward the next star reward, the four part cards and the unlimited upgrade. Every
// purchase becomes a short show: a power-up token flies from the card to the attack, which counts
// up, and a star flies to the slider; a card reaching level 5 plays "Evolve" instead and flies
// its star when the animation ends. A purchase that reaches a star reward hands over to the star
// level-up popup and the star reward track and closes this popup; the hand-over outlives it and
// never leaves the curtain down or the touch blocker up when it ends early.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/LargeNumber.h"
#include "game/ui/PopupRoot.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {
class Animator;
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace eng
class DrillModuleChecker;
class MyProfileView;
class StarLvUpPopup;
class UpgradeCard;
class WorldImage;

class UpgradePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupMenu_Upgrade";
  static constexpr const char* TOKEN_KEY = "UpgradePowerUpToken";
  static constexpr const char* CARD_KEY = "UpgradeCard";
  static constexpr const char* STAR_ICON = "StarIcon";
  static constexpr const char* STAR_EFFECT = "Fx_ItemMerge";
  static constexpr const char* DRILL_KEY_FORMAT = "S{0}_Drill";
  static constexpr const char* UI_LAYER = "ObjForUI";
  static constexpr double EVOLVE_INFINITY_DELAY = 1.0;
  static constexpr const char* CARD_ART = "upgrade_card";
  static constexpr const char* STAR_ART = "star_icon";
  static constexpr const char* STAR_EMPTY_ART = "star_icon_empty";
  static constexpr const char* LOCK_ART = "lock";
  static constexpr const char* COMPLETE_ART = "ribbon_complete";
  static constexpr const char* TOKEN_ART = "power_up";
  // Flies one star to the target and calls back when it has landed; the particle service by
  // default.
  using StarFlight = std::function<void(eng::RectTransform* target, std::function<void()> landed)>;

  eng::Ref<MyProfileView> myProfileView;
  eng::Ref<eng::Slider> myStarSlider;
  eng::Ref<eng::Text> atkText;
  eng::Ref<eng::GameObject> upgradeEffect;
  eng::Ref<eng::RectTransform> starTarget;
  std::vector<eng::Ref<UpgradeCard>> cardList;
  eng::Ref<eng::Canvas> particleCanvas;
  eng::Ref<eng::GameObject> powerUpPrefab;
  eng::Ref<eng::GameObject> inGameDrillContainer;
  eng::Ref<eng::GameObject> inGameDrillForCardsContainer;
  eng::Ref<WorldImage> drillImage;
  eng::Ref<eng::Button> infinityUpgradeButton;
  eng::Ref<eng::Text> infinityUpgradeCostText;
  eng::Ref<eng::GameObject> preventTouch;
  eng::Ref<eng::Animator> upgradeViewAnimator;
  eng::Ref<eng::Canvas> popupCanvas;
  LargeNumber previousAtkValue;
  eng::Sequence currentAtkTextSequence;
  eng::Ref<DrillModuleChecker> drillModuleChecker;
  int evolveBeforeStarCount = -1;
  bool shouldMoveToStarPage = false;
  bool isMovingToStarPage = false;
  eng::Tween sliderTweener;
  int starCountBeforeReward = 0;
  bool isInfinityShowBefore = false;

  void SetStarFlight(StarFlight flight) { starFlight = std::move(flight); }

  void OnUpgrade(eng::RectTransform* cardRect, bool isMaxLevel);
  void OnInfinityUpgrade();
  void PerformInfinityUpgrade(const LargeNumber& cost);
  void UpdateUI();
  void UpdateInfinityUpgradeUI();
  void InitializeSlider();
  void UpdateStarSlider();
  float CalculateSliderProgress() const;
  void CheckNewStarRewardAchieved(int beforeStarCount, int afterStarCount);
  void ShowStarIcon(int beforeStarCount);
  void MoveToStarPage();
  void StartTransition(StarLvUpPopup& lvUpPopup);
  void LoadDrill();
  eng::Task<void> PlayUpgradeAnimation(eng::RectTransform* cardRect);
  eng::Task<void> PlayInfinityUpgradeAnimation(eng::RectTransform* buttonRect);
  eng::Task<void> AnimateAtkTextForInfinity();
  eng::Task<void> AnimateAtkText(LargeNumber beforeValue);
  eng::Task<void> StartCountingAnimation(LargeNumber startValue, LargeNumber targetValue, float duration);
  // The "Evolve" clip's events.
  void CheckModuleVisibility();
  void EvolveDone();

  void OnAnimationEvent(const eng::AnimationEvent& event) override;

  static eng::GameObject& Build(eng::Transform* parent);
  static eng::GameObject& BuildCard(eng::Transform* parent);
  static eng::GameObject& BuildPowerUpToken(eng::Transform* parent);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct HandOver;
  eng::Task<void> LoadDrillAsync();
  eng::Task<void> MoveToStarPageAsync();
  eng::Task<void> EvolveDoneAsync();
  eng::Task<void> FlyToken(eng::RectTransform* source);
  static eng::Task<void> TransitionFlow(std::shared_ptr<HandOver> state);
  static void EndHandOverEarly(const std::shared_ptr<HandOver>& state);
  void HidePreventTouch();

  StarFlight starFlight;
  std::shared_ptr<HandOver> handOver;
  int countingGeneration = 0;
};
