// The onboarding driver and its actions over a script of the test's own (the tutorial resource),
// with a fake stage ground and the dice and slot consumers played through the driver's accessors.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "game/core/E_ItemType.h"
#include "game/tutorial/IDestroyedGroundCounter.h"
#include "game/tutorial/OnboardingActions.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "game/tutorial/TutorialEvents.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Q.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class FakeGround : public eng::Component, public IDestroyedGroundCounter {
 public:
  int destroyed = 0;
  int GetDestroyedGroundCount() const override { return destroyed; }
};

class OnboardingSequenceTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    std::filesystem::create_directories(content_.Path() / "StreamingAssets");
    Engine().Service<eng::Assets>().SetContentPath(content_.Path());
    TutorialDataLoader::ClearCache();
  }
  // The script: the given action entries (JSON objects) as the tutorial resource.
  void UseScript(const std::vector<std::string>& entries) {
    std::string json = R"({"onboardingSequence": [)";
    for (size_t i = 0; i < entries.size(); ++i) json += (i ? "," : "") + entries[i];
    json += "]}";
    TutorialDataLoader::ClearCache();
    std::ofstream(content_.Path() / "StreamingAssets" / "TutorialData.json") << json;
  }
  TutorialProgress& Progress() { return UDS().userData->TutorialProgress; }
  OnboardingSequence::State& S() { return OnboardingSequence::GetState(); }
  static OnboardingAction Action(E_OnboardingActionType type) {
    OnboardingAction a;
    a.actionType = type;
    return a;
  }
  // Runs one action through the executor; true once it has ended.
  std::shared_ptr<bool> Run(const OnboardingAction& action) {
    auto done = std::make_shared<bool>(false);
    [](OnboardingAction a, std::shared_ptr<bool> flag) -> eng::Task<void> {
      co_await OnboardingActions::Execute(a);
      *flag = true;
    }(action, done)
                                                              .Forget();
    return done;
  }

 private:
  testing_support::TempFolder content_;
};

constexpr const char* kWait = R"({"actionType": "WaitForUserAction"})";
constexpr const char* kDice25 = R"({"actionType": "FixDiceValues", "dice1Value": 2, "dice2Value": 5})";

TEST_F(OnboardingSequenceTest, AOneWaitScriptWaitsThenRecordsTheMilestoneWithoutAnEvent) {
  UseRecord();
  UseScript({kWait});
  std::vector<E_TutorialStep> announced;
  auto subscription = TutorialEvents::SubscribeCompleted([&](E_TutorialStep s) { announced.push_back(s); });
  OnboardingSequence::Start();
  EXPECT_TRUE(OnboardingSequence::IsActive());
  EXPECT_TRUE(OnboardingSequence::IsWaitingForUserAction());
  EXPECT_EQ(Progress().OnboardingStepIndex, 0);
  EXPECT_TRUE(Progress().IsOnboardingWaitingForUserAction);
  EXPECT_TRUE(logs.Contains("[Onboarding] Step 1/1: WaitForUserAction - "));
  EXPECT_TRUE(logs.Contains("[Onboarding] First step execution completed."));

  OnboardingSequence::Next();
  Frames(2);
  EXPECT_FALSE(OnboardingSequence::IsActive());
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete));
  EXPECT_EQ(Progress().OnboardingStepIndex, -1);
  EXPECT_FALSE(Progress().IsOnboardingWaitingForUserAction);
  EXPECT_FALSE(Progress().CompletionTimes.contains(E_TutorialStep::Onboarding_Complete));
  EXPECT_TRUE(announced.empty());
  EXPECT_TRUE(logs.Contains("[Onboarding] Completed!"));
  // The milestone reaches the file with the save that the frame rule kept for the next frame.
  Frames(2);
  EXPECT_EQ(StoredRecord()["TutorialProgress"]["OnboardingStepIndex"], -1);

  OnboardingSequence::Start();
  EXPECT_TRUE(logs.Contains("[Onboarding] Onboarding already completed. Skipping."));
  EXPECT_FALSE(OnboardingSequence::IsActive());
}

TEST_F(OnboardingSequenceTest, SavedPositionsDecideWhereAStartBegins) {
  struct Case {
    const char* name;
    int savedIndex;
    bool savedWaiting;
    std::vector<std::string> script;
    int indexAfter;
    bool waitingAfter;
    bool diceSet;  // the FixDiceValues action ran
    const char* logLine;
  };
  const Case cases[] = {
      {"index equal to the count starts again",
       2,
       false,
       {kDice25, kWait},
       1,
       true,
       true,
       "[Onboarding] Starting new onboarding sequence"},
      {"saved wait resumes without running",
       1,
       true,
       {kDice25, kWait},
       1,
       true,
       false,
       "[Onboarding] No tutorial UI to resume at step 1"},
      {"saved action runs again",
       1,
       false,
       {kWait, kDice25, kWait},
       2,
       true,
       true,
       "[Onboarding] Resuming from saved step index: 1, WaitingForUserAction: False"},
      {"a ShowTutorial before the wait comes back",
       1,
       true,
       {R"({"actionType": "ShowTutorial", "tutorialStep": "Roll_Button"})", kWait},
       1,
       true,
       false,
       "[Onboarding] Resuming tutorial UI after app restart: Roll_Button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnboardingSequence::Stop();
    UseRecord();
    Progress().OnboardingStepIndex = c.savedIndex;
    Progress().IsOnboardingWaitingForUserAction = c.savedWaiting;
    UseScript(c.script);
    logs.lines.clear();
    OnboardingSequence::Start();
    Frames(1);
    EXPECT_TRUE(logs.Contains(c.logLine)) << c.logLine;
    EXPECT_EQ(S().currentStepIndex, c.indexAfter);
    EXPECT_EQ(OnboardingSequence::IsWaitingForUserAction(), c.waitingAfter);
    EXPECT_EQ(OnboardingSequence::GetFixedDiceValues() == std::make_pair(2, 5), c.diceSet);
  }
}

TEST_F(OnboardingSequenceTest, NextIsRefusedUnlessTheSequenceWaitsAndIdle) {
  UseRecord();
  logs.lines.clear();
  OnboardingSequence::Next();
  EXPECT_TRUE(logs.HasWarning("[Onboarding] Not active!"));

  UseScript({R"({"actionType": "WaitForDrillComplete"})", kWait});
  OnboardingSequence::Start();
  OnboardingSequence::Next();
  EXPECT_TRUE(logs.HasWarning("[Onboarding] Not waiting for user action! Current step is not WaitForUserAction."));
  EXPECT_EQ(S().currentStepIndex, 0);
  // A drill attack that ends before the wait does not count; the next one does.
  Frames(2);
  OnboardingSequence::NotifyDrillAttackComplete();
  Frames(2);
  EXPECT_TRUE(OnboardingSequence::IsWaitingForUserAction());
  EXPECT_EQ(S().currentStepIndex, 1);

  // Waiting while a loop runs (the error pause keeps the flag with the loop gone; here set by hand).
  S().isExecuting = true;
  OnboardingSequence::Next();
  EXPECT_TRUE(logs.HasWarning("[Onboarding] Already executing! Ignoring Next() call."));
  EXPECT_EQ(S().currentStepIndex, 1);
  S().isExecuting = false;

  logs.lines.clear();
  OnboardingSequence::NotifySceneReturned();
  EXPECT_TRUE(logs.Contains("[Onboarding] No tutorial to resume at step 1"));
}

TEST_F(OnboardingSequenceTest, AFailingActionPausesTheSequenceAndTheNextNextMovesOn) {
  UseRecord();
  // Action 5 (step 6) is a Delay whose queued entry a scene load drops while it waits.
  UseScript({kWait, kDice25, kDice25, kDice25, kDice25, R"({"actionType": "Delay", "delaySeconds": 1})", kWait});
  OnboardingSequence::Start();
  Q::Fire([]() -> eng::Task<void> { return OnboardingActions::Wait(10.0); });
  OnboardingSequence::Next();
  Frames(2);
  EXPECT_EQ(S().currentStepIndex, 5);
  EXPECT_FALSE(OnboardingSequence::IsWaitingForUserAction());
  Q::Manager().ClearQueue();
  Frames(2);
  EXPECT_TRUE(OnboardingSequence::IsWaitingForUserAction());
  EXPECT_EQ(S().currentStepIndex, 5);
  EXPECT_TRUE(logs.HasError("[Onboarding] Error at step 6: "));
  EXPECT_TRUE(logs.HasWarning("[Onboarding] Pausing at step 6 due to error. Will retry on next launch."));
  EXPECT_EQ(Progress().OnboardingStepIndex, 5);
  EXPECT_FALSE(Progress().IsOnboardingWaitingForUserAction);
  EXPECT_TRUE(OnboardingSequence::IsActive());
  EXPECT_FLOAT_EQ(OnboardingSequence::GetProgress(), 5.f / 7.f);

  OnboardingSequence::Next();
  Frames(1);
  EXPECT_EQ(S().currentStepIndex, 6);
  EXPECT_TRUE(Progress().IsOnboardingWaitingForUserAction);
}

// The game quits while a step runs: the quit drops the action queue's waiting entry that holds
// the step's delay. That is no failure: no error, no warning, no pause; the save keeps the step
// being run, and the next start runs it again.
TEST_F(OnboardingSequenceTest, AQuitInTheMiddleOfAStepIsNoFailureAndTheNextStartResumesThere) {
  UseRecord();
  UseScript({kWait, R"({"actionType": "Delay", "delaySeconds": 5})", kWait});
  OnboardingSequence::Start();
  Q::Fire([]() -> eng::Task<void> { return OnboardingActions::Wait(10.0); });
  OnboardingSequence::Next();
  Frames(2);
  ASSERT_EQ(S().currentStepIndex, 1);
  ASSERT_TRUE(logs.Contains("[Onboarding] Delay started: 5 seconds"));
  ASSERT_TRUE(Engine().Quit());
  Q::Manager().ClearQueue();
  Frames(2);
  EXPECT_EQ(logs.Texts(eng::LogLevel::Error), std::vector<std::string>{});
  EXPECT_EQ(logs.Texts(eng::LogLevel::Warning), std::vector<std::string>{});
  EXPECT_TRUE(logs.Contains("[Onboarding] Stopped by the quit at step 2; the next launch resumes there."));
  EXPECT_FALSE(OnboardingSequence::IsWaitingForUserAction()) << "not paused as after an error";
  EXPECT_EQ(Progress().OnboardingStepIndex, 1);
  EXPECT_FALSE(Progress().IsOnboardingWaitingForUserAction);

  // The next start (the state of a new process, the save as the quit left it).
  S().isActive = S().isExecuting = S().isWaitingForUserAction = false;
  S().currentStepIndex = 0;
  OnboardingSequence::Start();
  EXPECT_TRUE(logs.Contains("[Onboarding] Resuming from saved step index: 1, WaitingForUserAction: False"));
  EXPECT_EQ(logs.Count("[Onboarding] Step 2/3: Delay"), 2) << "the step runs again";
}

TEST_F(OnboardingSequenceTest, ForcedValuesServeOneConsumerAndAFailedTestKeepsThem) {
  EXPECT_FLOAT_EQ(OnboardingSequence::GetProgress(), 1.f);
  OnboardingAction dice = Action(E_OnboardingActionType::FixDiceValues);
  dice.dice1Value = 3;
  dice.dice2Value = 0;
  Run(dice);
  EXPECT_EQ(OnboardingSequence::GetFixedDiceValues(), std::make_pair(3, 0));
  dice.dice1Value = 1;
  dice.dice2Value = 1;
  Run(dice);
  EXPECT_EQ(OnboardingSequence::GetFixedDiceValues(), std::make_pair(1, 1)) << "the second set overwrites";
  OnboardingSequence::ConsumeDiceValues();
  EXPECT_EQ(OnboardingSequence::GetFixedDiceValues(), std::make_pair(0, 0));
  OnboardingAction slot = Action(E_OnboardingActionType::FixSlotValues);
  slot.slot1Value = 4;
  slot.slot2Value = -1;
  slot.slot3Value = 4;
  Run(slot);
  EXPECT_EQ(OnboardingSequence::GetFixedSlotValues(), (std::array<int, 3>{4, -1, 4}));
  EXPECT_TRUE(logs.Contains("[Onboarding] Slot fixed: [4, -1, 4]"));
  OnboardingSequence::Stop();
  EXPECT_EQ(OnboardingSequence::GetFixedSlotValues(), (std::array<int, 3>{-1, -1, -1}));
}

TEST_F(OnboardingSequenceTest, GuardedWaitsEndOnTheirConditionOrCountAsDoneAfterTimeOut) {
  UseRecord();
  // A block wait of 0 waits for one block, counted from the ground's blocks at its start.
  auto& ground = eng::GameObject::Create("Ground").AddComponent<FakeGround>();
  ground.destroyed = 4;
  OnboardingSequence::SetGroundCounter(&ground);
  OnboardingAction blocks = Action(E_OnboardingActionType::WaitForBlockDestroy);
  auto done = Run(blocks);
  Frames(3);
  EXPECT_FALSE(*done);
  ground.destroyed = 5;
  Frames(2);
  EXPECT_TRUE(*done);
  EXPECT_TRUE(logs.Contains("[Onboarding] 1 block(s) destroyed!"));

  // Without a ground (outside the stage) the wait runs out after 300 s of real time.
  OnboardingSequence::SetGroundCounter(nullptr);
  done = Run(blocks);
  Advance(299, 1.0);
  EXPECT_FALSE(*done);
  Advance(2, 1.0);
  EXPECT_TRUE(*done);
  EXPECT_TRUE(logs.HasWarning("[Onboarding] Block destroy wait timeout! Continuing anyway."));

  // A scene wait ends at the next scene start (a raid's too) and lets go of its flag.
  done = Run(Action(E_OnboardingActionType::WaitForSceneReturn));
  Frames(1);
  EXPECT_TRUE(S().isWaitingForSceneReturn);
  OnboardingSequence::NotifySceneReturned();
  Frames(2);
  EXPECT_TRUE(*done);
  EXPECT_FALSE(S().isWaitingForSceneReturn);
  EXPECT_TRUE(logs.Contains("[Onboarding] Scene returned!"));

  // The dice wait ends at once with a target at or above the player's dice.
  UDS().userData->Inventory[E_ItemType::Dice] = LargeNumber(10);
  OnboardingAction diceWait = Action(E_OnboardingActionType::WaitForDiceCount);
  diceWait.targetDiceCount = 10;
  done = Run(diceWait);
  Frames(2);
  EXPECT_TRUE(*done);
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice).ToDouble(), 10.0);
}

TEST_F(OnboardingSequenceTest, ImmediateActionsDelaysAndTheEnd) {
  UseRecord();
  // A Delay of 0 or less logs both lines and queues nothing; a type outside the list does nothing.
  auto done = Run(Action(static_cast<E_OnboardingActionType>(25)));
  EXPECT_TRUE(*done);
  OnboardingAction delay = Action(E_OnboardingActionType::Delay);
  delay.delaySeconds = -1.f;
  done = Run(delay);
  EXPECT_TRUE(*done);
  EXPECT_TRUE(logs.Contains("[Onboarding] Delay finished: -1 seconds"));
  delay.delaySeconds = 1.f;
  done = Run(delay);
  Advance(0.8);
  EXPECT_FALSE(*done);
  Advance(0.4);
  EXPECT_TRUE(*done);

  // Missing fields skip with their warnings.
  Run(Action(E_OnboardingActionType::SetFlag));
  Run(Action(E_OnboardingActionType::ShowDialogue));
  Run(Action(E_OnboardingActionType::ShowPopup));
  Run(Action(E_OnboardingActionType::ShowPointerOnly));
  EXPECT_TRUE(logs.HasWarning("[Onboarding] SetFlag action has no tutorialStep!"));
  EXPECT_TRUE(logs.HasWarning("[Onboarding] ShowDialogue action has no message keys!"));
  EXPECT_TRUE(logs.HasWarning("[Onboarding] ShowPopup action has no popupAddressableKey!"));
  EXPECT_TRUE(logs.HasWarning("[Onboarding] ShowPointerOnly action has no tutorialStep!"));
  // A popup key that names no asset ends the step with an error naming the key.
  OnboardingAction popup = Action(E_OnboardingActionType::ShowPopup);
  popup.popupAddressableKey = "Popup_Nowhere";
  done = Run(popup);
  EXPECT_TRUE(*done);
  EXPECT_TRUE(logs.HasError("[Onboarding] ShowPopup: no popup asset under the key 'Popup_Nowhere'"));

  // EndTutorial with None records only the milestone; actions after it never run.
  UseScript({R"({"actionType": "EndTutorial"})", kDice25});
  std::vector<E_TutorialStep> announced;
  auto subscription = TutorialEvents::SubscribeCompleted([&](E_TutorialStep s) { announced.push_back(s); });
  OnboardingSequence::Start();
  Frames(2);
  EXPECT_FALSE(OnboardingSequence::IsActive());
  EXPECT_EQ(announced, std::vector<E_TutorialStep>{E_TutorialStep::Onboarding_Complete});
  EXPECT_EQ(OnboardingSequence::GetFixedDiceValues(), std::make_pair(0, 0));
  EXPECT_EQ(Progress().OnboardingStepIndex, -1);
  EXPECT_TRUE(logs.Contains("[Onboarding] Completed (state cleared, no save)!"));
}

}  // namespace
