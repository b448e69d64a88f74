/*
 * Checks the roll multiplier button, both its allowed maximum and its stepping by taps, and the
 * gate that the roll button's state puts on other stage buttons. The multiplier lives in the
 * player's saved data, so the tests set it there and read it back after a click.
 */
#include "game/stage/RollDiceButton.h"
#include "game/stage/RollDiceMultButton.h"
#include "game/stage/StageButtonBase.h"
#include "tests/game/stage/StageTestSupport.h"

namespace {

class MultiplierTest : public stage_test::StageTest {};

TEST_F(MultiplierTest, MaximumFollowsDiceAndStarBonus) {
  // Dice alone do not raise the maximum: 100 dice give 3 without a bonus and 20 with a bonus of
  // 50. With no dice it is still 3.
  const struct {
    int dice, bonus, expected;
  } cases[] = {{10, 0, 3}, {40, 20, 10}, {0, 0, 3}, {2000, 500, 500}, {100, 0, 3}, {100, 50, 20}};
  for (const auto& c : cases) {
    SetDice(c.dice);
    rules->maxRollMult = c.bonus;
    EXPECT_EQ(RollDiceMultButton::GetMaxAllowedMultiplier(), c.expected) << c.dice << " dice, bonus " << c.bonus;
  }
}

TEST_F(MultiplierTest, TapsStepAndWrapOnlyWhileIdle) {
  StageManager& sm = MakeStage();
  auto& mult = eng::GameObject::Create("Mult").AddComponent<RollDiceMultButton>();
  Frames(1);
  SetDice(20);  // maximum 5
  rules->maxRollMult = 5;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    mult.OnClick();
    seen.push_back(UDS().SavedDiceResultMultiplier);
  }
  // The first tap leaves 1 for 2. After 5, the maximum here, the fourth tap wraps to 1.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 5, 1, 2}));

  UDS().SavedDiceResultMultiplier = 4;  // not a step: the second step
  mult.OnClick();
  EXPECT_EQ(UDS().SavedDiceResultMultiplier, 2);
  // The maximum has to reach 500 first, so that 500 counts as an allowed step.
  SetDice(2000);
  rules->maxRollMult = 500;
  UDS().SavedDiceResultMultiplier = 500;  // the last step wraps to the first
  mult.OnClick();
  EXPECT_EQ(UDS().SavedDiceResultMultiplier, 1);

  // Outside Idle the tap is ignored; otherwise 1 would have become 2.
  sm.gameState = E_GameState::Processing;
  mult.OnClick();
  EXPECT_EQ(UDS().SavedDiceResultMultiplier, 1);
}

// Counts the clicks that pass the base class's gate, since OnClick reaches ExecuteOnClick only
// then.
class CountingButton : public StageButtonBase {
 public:
  int actions = 0;

 protected:
  void ExecuteOnClick() override { ++actions; }
};

TEST_F(MultiplierTest, StageButtonsActOnlyWhileTheRollButtonRests) {
  auto& stageButton = eng::GameObject::Create("Upgrade").AddComponent<CountingButton>();
  stageButton.OnClick();  // no roll button: no gate
  EXPECT_EQ(stageButton.actions, 1);

  auto& roll = eng::GameObject::Create("RollDiceButton").AddComponent<RollDiceButton>();
  Frames(1);
  roll.SetState(RollDiceButtonState::Normal);  // within its 0.2 s click delay
  stageButton.OnClick();
  EXPECT_EQ(stageButton.actions, 2);
  for (RollDiceButtonState s : {RollDiceButtonState::Pressed, RollDiceButtonState::Wait}) {
    roll.SetState(s);
    stageButton.OnClick();
  }
  EXPECT_EQ(stageButton.actions, 2);
  // A click during Hold is refused too, but it also moves the roll button to Wait.
  roll.SetState(RollDiceButtonState::Hold);
  stageButton.OnClick();
  EXPECT_EQ(stageButton.actions, 2);
  EXPECT_EQ(roll.State(), RollDiceButtonState::Wait);  // auto-roll stops after its roll
}

}  // namespace
