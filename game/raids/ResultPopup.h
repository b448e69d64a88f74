#pragma once
// The raid result ("PopupResult_Attack", "PopupResult_Steal"): success or failure and the coins
// the raid paid. With a roll multiplier above 1 the amount first counts up to the base amount,
// then the "x{m}" badge pops in and the count goes on to the multiplied amount in cycling colours.
// It only shows: the raid scene that opens it has already stored its hand-over value and grants
// the coins itself; closing it (button or backdrop, not the back key) is the raid scene's cue to
// return to the stage.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/ui/PopupRoot.h"

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

class ResultPopup : public PopupRoot {
 public:
  static constexpr const char* ATTACK_KEY = "PopupResult_Attack";
  static constexpr const char* STEAL_KEY = "PopupResult_Steal";
  static constexpr float COUNT_INTERVAL = 0.03f;
  static constexpr float BASE_COUNT_SECONDS = 0.6f;
  static constexpr float RAINBOW_COUNT_SECONDS = 0.8f;
  static constexpr float RAINBOW_COUNT_START = 0.15f;

  eng::Ref<eng::Text> resultText;
  eng::Ref<eng::Text> coinText;
  eng::Ref<eng::GameObject> diceMultContainer;
  eng::Ref<eng::Text> diceMultText;
  eng::Ref<eng::GameObject> successObj;
  eng::Ref<eng::GameObject> failObj;

  void SetResult(bool isSuccess, E_ItemType rewardType, const LargeNumber& rewardAmount);
  // The amount is a coin multiplier (Coin_A_Multyply).
  void SetResult(bool isSuccess, const LargeNumber& rewardAmount);

  // Fire-and-forget.
  void PlayMultiplierAnimation(LargeNumber finalRewardAmount, int diceMultiplier, LargeNumber baseRewardAmount);
  eng::Task<void> PlayCountAnimationWithScale(eng::Ref<eng::Text> text, LargeNumber startValue, LargeNumber targetValue,
                                              float duration);
  eng::Task<void> ShowDiceMultContainer();
  eng::Task<void> PlayRainbowCountAnimation(eng::Ref<eng::Text> text, LargeNumber startValue, LargeNumber targetValue,
                                            float duration);

  // "Panel" with "ResultText", "CoinText", "DiceMultContainer/DiceMultText", "SuccessObj",
  // "FailObj" and "CloseButton"; the backdrop closes too.
  static eng::GameObject& BuildAttack(eng::Transform* parent);
  static eng::GameObject& BuildSteal(eng::Transform* parent);

 private:
  static eng::GameObject& Build(const char* key, eng::Transform* parent);
  eng::Task<void> PlayMultiplierAnimationAsync(LargeNumber finalRewardAmount, LargeNumber baseRewardAmount);
};
