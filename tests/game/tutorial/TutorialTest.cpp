#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "game/tutorial/TutorialEvents.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class TutorialDataTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    // A content folder of the test's own: no tutorial resource unless the test writes one.
    std::filesystem::create_directories(content_.Path() / "StreamingAssets");
    Engine().Service<eng::Assets>().SetContentPath(content_.Path());
  }
  void UseResource(const std::string& json) {
    Engine().Service<eng::Assets>().RegisterText(TutorialDataLoader::RESOURCES_PATH, json);
  }
  std::filesystem::path StreamingFile() const { return content_.Path() / "StreamingAssets" / "TutorialData.json"; }

 private:
  testing_support::TempFolder content_;
};

TEST_F(TutorialDataTest, WithoutAFileTheTutorialIsEmpty) {
  std::shared_ptr<const TutorialDataJson> data = TutorialDataLoader::LoadFromJson();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->version, 1);
  EXPECT_TRUE(data->tutorialSteps.empty());
  EXPECT_TRUE(TutorialDataLoader::ConvertToOnboardingActions(data.get()).empty());
  EXPECT_EQ(logs.Count("[TutorialDataLoader] TutorialData.json not found. Creating default data."), 1);
  EXPECT_EQ(TutorialConfig::Get(E_TutorialStep::Roll_Button), nullptr);
  EXPECT_TRUE(logs.HasWarning("[TutorialConfig] No tutorial data found in JSON. Using empty config."));
  EXPECT_TRUE(logs.HasWarning("[TutorialConfig] Tutorial step 'Roll_Button' not configured in JSON."));
  EXPECT_TRUE(TutorialDataLoader::ConvertToOnboardingActions(nullptr).empty());
}

TEST_F(TutorialDataTest, TheStreamingAssetsFileServesWhenThereIsNoResource) {
  std::ofstream(StreamingFile()) << R"({"onboardingSequence": [{"actionType": "Delay", "delaySeconds": 1.5}]})";
  auto actions = TutorialDataLoader::ConvertToOnboardingActions(TutorialDataLoader::LoadFromJson().get());
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].actionType, E_OnboardingActionType::Delay);
  EXPECT_FLOAT_EQ(actions[0].delaySeconds, 1.5f);
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Loaded from StreamingAssets: " + StreamingFile().string()));
}

TEST_F(TutorialDataTest, ABrokenFileGivesEmptyData) {
  for (const char* text : {"{not json", R"({"tutorialSteps": {"step": "Roll_Button"}})", "[1, 2]"}) {
    TutorialDataLoader::ClearCache();
    std::ofstream(StreamingFile()) << text;
    logs.lines.clear();
    auto data = TutorialDataLoader::LoadFromJson();
    ASSERT_TRUE(data) << text;
    EXPECT_TRUE(data->tutorialSteps.empty()) << text;
    EXPECT_TRUE(logs.HasError("[TutorialDataLoader] Failed to load JSON: ")) << text;
  }
}

TEST_F(TutorialDataTest, StepEntriesBuildTheStepMap) {
  Engine().Service<eng::Localization>().LoadJson(R"({"English": {"Tutorial/Tap_Roll": "Tap to roll!"}})");
  UseResource(R"({"tutorialSteps": [
    {"step": "Roll_Button", "targetPath": "UI/Btn_Roll", "messageKey": "Tap_Roll", "pause": true,
     "prerequisites": ["Teleport", "Upgrade_Complete"]},
    {"step": "roll_button", "targetPath": "ignored"},
    {"step": "Upgrade_Button", "targetPath": "first", "messageKey": "No_Such_Term"},
    {"step": "Upgrade_Button", "targetPath": "second", "pointerOffsetX": 4, "showPointer": false,
     "autoHideDuration": 2.5, "delayFrames": 3}
  ]})");
  TutorialConfig::Initialize();
  const TutorialStepData* roll = TutorialConfig::Get(E_TutorialStep::Roll_Button);
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->TargetPath, "UI/Btn_Roll");
  EXPECT_EQ(roll->Message, "Tap to roll!");
  EXPECT_TRUE(roll->Pause);
  EXPECT_TRUE(roll->ShowPointer);
  EXPECT_EQ(roll->PointerOffset, eng::Vector2(0, 0));
  EXPECT_EQ(roll->Prerequisites, std::vector<E_TutorialStep>{E_TutorialStep::Upgrade_Complete});
  EXPECT_TRUE(logs.HasWarning("[TutorialDataLoader] Invalid tutorial step: roll_button"));
  EXPECT_FALSE(logs.Contains("Teleport"));

  const TutorialStepData* upgrade = TutorialConfig::Get(E_TutorialStep::Upgrade_Button);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->TargetPath, "second");
  EXPECT_EQ(upgrade->Message, "");
  EXPECT_FALSE(upgrade->ShowPointer);
  EXPECT_EQ(upgrade->PointerOffset, eng::Vector2(4, 0));
  EXPECT_FLOAT_EQ(upgrade->AutoHideDuration, 2.5f);
  EXPECT_EQ(upgrade->DelayFrames, 3);
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Applied 4 tutorial steps to TutorialConfig"));
  EXPECT_TRUE(logs.Contains("[TutorialConfig] Initialized with 2 tutorial steps from JSON"));
  EXPECT_EQ(TutorialDataLoader::GetSafeLocalizedMessage("No_Such_Term", "Tutorial"), "No_Such_Term");

  // A cleared map is rebuilt from the cached file.
  TutorialConfig::ClearCache();
  EXPECT_NE(TutorialConfig::Get(E_TutorialStep::Roll_Button), nullptr);
  EXPECT_EQ(logs.Count("[TutorialDataLoader] Loaded from Resources: Data/TutorialData"), 1);
}

TEST_F(TutorialDataTest, ScriptEntriesBecomeActions) {
  UseResource(R"({"onboardingSequence": [
    {"actionType": "FixDiceValues", "dice1Value": 1, "dice2Value": 1, "description": "a Lucky roll"},
    {"actionType": "Dance"},
    {"actionType": "SetFlag", "tutorialStep": "NotAStep"},
    {"actionType": "FixSlotValues", "slot1Value": 4, "slot2Value": 4}
  ]})");
  auto actions = TutorialDataLoader::ConvertToOnboardingActions(TutorialDataLoader::LoadFromJson().get());
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].dice1Value, 1);
  EXPECT_EQ(actions[0].description, "a Lucky roll");
  EXPECT_EQ(actions[1].actionType, E_OnboardingActionType::SetFlag);
  EXPECT_EQ(actions[1].tutorialStep, E_TutorialStep::None);
  // Slot values missing from the file read as 0 (not the code's -1 for "not forced").
  EXPECT_EQ(actions[2].slot3Value, 0);
  EXPECT_TRUE(logs.HasWarning("[TutorialDataLoader] Invalid action type: Dance"));
  EXPECT_TRUE(logs.HasWarning("[TutorialDataLoader] Invalid tutorial step: NotAStep"));
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Converted 3 onboarding actions"));
}

class TutorialTest : public player_test::PlayerDataTest {};

TEST_F(TutorialTest, ACompletionIsSavedWithTheFileAndAnnouncedOnceAFrameLater) {
  UserData& u = UseRecord();
  u.TutorialProgress.CurrentStep = E_TutorialStep::Roll_Button;
  std::vector<E_TutorialStep> announced;
  auto subscription = TutorialEvents::SubscribeCompleted([&](E_TutorialStep s) { announced.push_back(s); });

  Tutorial::Complete(E_TutorialStep::Roll_Button);
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Roll_Button));
  EXPECT_EQ(u.TutorialProgress.CurrentStep, E_TutorialStep::None);
  EXPECT_TRUE(std::filesystem::exists(SaveFilePath()));
  EXPECT_TRUE(announced.empty());
  Frames(1);
  EXPECT_EQ(announced, std::vector<E_TutorialStep>{E_TutorialStep::Roll_Button});
  EXPECT_TRUE(logs.Contains("[Tutorial] IsCompleted(Roll_Button): true, Total completed: 1"));

  // Again: the time is refreshed and the save runs, but nothing is announced.
  const eng::DateTime first = u.TutorialProgress.CompletionTimes.at(E_TutorialStep::Roll_Button);
  u.TutorialProgress.CompletionTimes[E_TutorialStep::Roll_Button] = eng::DateTime(2020, 1, 1);
  Tutorial::Complete(E_TutorialStep::Roll_Button);
  Frames(2);
  EXPECT_EQ(announced.size(), 1u);
  EXPECT_GE(u.TutorialProgress.CompletionTimes.at(E_TutorialStep::Roll_Button), first);
}

TEST_F(TutorialTest, WithoutPlayerDataCompletionsGoToATemporaryRecord) {
  std::vector<E_TutorialStep> announced;
  auto subscription = TutorialEvents::SubscribeCompleted([&](E_TutorialStep s) { announced.push_back(s); });
  Tutorial::Complete(E_TutorialStep::Upgrade_Complete);
  EXPECT_EQ(announced, std::vector<E_TutorialStep>{E_TutorialStep::Upgrade_Complete});
  EXPECT_FALSE(Tutorial::IsCompleted(E_TutorialStep::Upgrade_Complete));
  EXPECT_TRUE(
      logs.HasError("[Tutorial] UserData is null! Cannot access TutorialProgress. Returning temporary instance."));
}

}  // namespace
