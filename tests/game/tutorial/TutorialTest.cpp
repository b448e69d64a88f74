/*
 * Checks how tutorial JSON turns into step settings and script actions, and how progress is
 * recorded, saved and announced. The data tests supply a registered resource or a file in a
 * temporary folder, let TutorialDataLoader parse and cache it, then read TutorialConfig's map or
 * the converted actions. The progress tests call Tutorial on a player record and step frames
 * before looking at what TutorialEvents delivered. Loader and map both cache, so input must be in
 * place before the first load. Many checks read the captured log, which makes the message wording
 * part of the contract.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "game/tutorial/TutorialEvents.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

namespace {

// Points the asset service at a temporary folder, so what the loader finds depends on the test
// body alone. Both sources start out absent.
class TutorialDataTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the content path set below is the one in force when the test
    // body runs.
    PlayerDataTest::SetUp();
    // A content folder of the test's own: no tutorial resource unless the test writes one.
    std::filesystem::create_directories(content_.Path() / "StreamingAssets");
    Engine().Service<eng::Assets>().SetContentPath(content_.Path());
  }
  // Puts the JSON in memory under the loader's resource path, with no file involved. Call it
  // before anything loads: parsed data is cached, and text registered afterwards would not be seen
  // until the cache is cleared.
  void UseResource(const std::string& json) {
    Engine().Service<eng::Assets>().RegisterText(TutorialDataLoader::RESOURCES_PATH, json);
  }
  // SetUp has already created the folder, which matters because an ofstream creates a file but not
  // its missing parent folders.
  std::filesystem::path StreamingFile() const { return content_.Path() / "StreamingAssets" / "TutorialData.json"; }

 private:
  testing_support::TempFolder content_;
};

TEST_F(TutorialDataTest, WithoutAFileTheTutorialIsEmpty) {
  // Neither source exists here, yet the result is a usable object and not null: version 1 with
  // empty lists.
  std::shared_ptr<const TutorialDataJson> data = TutorialDataLoader::LoadFromJson();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->version, 1);
  EXPECT_TRUE(data->tutorialSteps.empty());
  EXPECT_TRUE(TutorialDataLoader::ConvertToOnboardingActions(data.get()).empty());
  // Counted before TutorialConfig is touched, so the single message belongs to the one explicit
  // load above.
  EXPECT_EQ(logs.Count("[TutorialDataLoader] TutorialData.json not found. Creating default data."), 1);
  // No Initialize call came before: the first Get builds the map by itself. That explains two
  // warnings from one call, one for the empty data and one for the step that was asked for.
  EXPECT_EQ(TutorialConfig::Get(E_TutorialStep::Roll_Button), nullptr);
  EXPECT_TRUE(logs.HasWarning("[TutorialConfig] No tutorial data found in JSON. Using empty config."));
  EXPECT_TRUE(logs.HasWarning("[TutorialConfig] Tutorial step 'Roll_Button' not configured in JSON."));
  // A null data pointer is accepted and gives an empty list, so callers need no check of their
  // own.
  EXPECT_TRUE(TutorialDataLoader::ConvertToOnboardingActions(nullptr).empty());
}

TEST_F(TutorialDataTest, TheStreamingAssetsFileServesWhenThereIsNoResource) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(StreamingFile()) << R"({"onboardingSequence": [{"actionType": "Delay", "delaySeconds": 1.5}]})";
  // The shared_ptr returned by LoadFromJson lives until the end of the full expression, so the raw
  // pointer stays valid for the whole conversion.
  auto actions = TutorialDataLoader::ConvertToOnboardingActions(TutorialDataLoader::LoadFromJson().get());
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].actionType, E_OnboardingActionType::Delay);
  EXPECT_FLOAT_EQ(actions[0].delaySeconds, 1.5f);
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Loaded from StreamingAssets: " + StreamingFile().string()));
}

TEST_F(TutorialDataTest, ABrokenFileGivesEmptyData) {
  // The first text is not JSON at all. The other three parse but have the wrong shape: an object
  // where the step array belongs, an array at the top, and a bare null. All four must end in the
  // same error and the same empty data.
  for (const char* text : {"{not json", R"({"tutorialSteps": {"step": "Roll_Button"}})", "[1, 2]", "null"}) {
    // Without this the second round would get the first round's cached default and its text would
    // never be read.
    TutorialDataLoader::ClearCache();
    std::ofstream(StreamingFile()) << text;
    // Emptied each round so the count further down covers this text's messages and not those of
    // earlier rounds.
    logs.lines.clear();
    auto data = TutorialDataLoader::LoadFromJson();
    ASSERT_TRUE(data) << text;
    EXPECT_TRUE(data->tutorialSteps.empty()) << text;
    EXPECT_TRUE(logs.HasError("[TutorialDataLoader] Failed to load JSON: ")) << text;
    // The empty default is cached: the file is not read again.
    EXPECT_EQ(TutorialDataLoader::LoadFromJson(), data) << text;
    // Two loads have run by now; a count of 1 shows the second came from the cache, since another
    // read would have logged the failure again.
    EXPECT_EQ(logs.Count("[TutorialDataLoader] Failed to load JSON: "), 1) << text;
  }
}

// Places faulty entries between good ones in both lists and checks that the loader drops the
// faulty ones one by one instead of rejecting the file.
TEST_F(TutorialDataTest, ADamagedEntryLosesOnlyItself) {
  // One faulty entry and the log line it must cause. The level also selects how the line is
  // compared: errors by their beginning, warnings by their full text.
  struct Damaged {
    bool isStep;  // a step entry, else a script entry
    const char* entry;
    eng::LogLevel level;
    const char* logged;
  };
  // Two kinds of damage appear. A field of the wrong type is an error that names the field, and a
  // missing or unknown name is a warning that ends with the name as read, so a missing one leaves
  // nothing after the colon. A fraction such as 1.5 for a dice value counts as a wrong type and is
  // not cut down to 1.
  const std::vector<Damaged> damaged{
      {true, R"({"step": "Upgrade_Button", "delayFrames": "x"})", eng::LogLevel::Error,
       "[TutorialDataLoader] Failed to apply step 'Upgrade_Button': delayFrames: "},
      {true, R"({"step": "Avatar_Container", "prerequisites": "Roll_Button"})", eng::LogLevel::Error,
       "[TutorialDataLoader] Failed to apply step 'Avatar_Container': prerequisites: "},
      {true, R"({"targetPath": "UI/NoStep"})", eng::LogLevel::Warning, "[TutorialDataLoader] Invalid tutorial step: "},
      {true, R"({"step": "Teleport", "targetPath": "UI/Teleport"})", eng::LogLevel::Warning,
       "[TutorialDataLoader] Invalid tutorial step: Teleport"},
      {false, R"({"actionType": "Delay", "delaySeconds": "long"})", eng::LogLevel::Error,
       "[TutorialDataLoader] Failed to convert onboarding action: delaySeconds: "},
      {false, R"({"actionType": "FixDiceValues", "dice1Value": 1.5, "dice2Value": 2})", eng::LogLevel::Error,
       "[TutorialDataLoader] Failed to convert onboarding action: dice1Value: "},
      {false, R"({"delaySeconds": 2})", eng::LogLevel::Warning, "[TutorialDataLoader] Invalid action type: "},
      {false, R"({"actionType": "Dance"})", eng::LogLevel::Warning, "[TutorialDataLoader] Invalid action type: Dance"},
  };
  // Every damaged entry between good ones.
  std::string steps = R"({"step": "Roll_Button", "targetPath": "UI/Roll"})";
  std::string script = R"({"actionType": "FixDiceValues", "dice1Value": 3, "dice2Value": 4})";
  // The conditional yields a reference to one of the two strings, so += extends the chosen list.
  // Each piece can start with a comma because both strings already hold a good entry.
  for (const Damaged& d : damaged) (d.isStep ? steps : script) += std::string(",\n") + d.entry;
  // A good entry after the damage proves that the loop carries on past it; the leading ones alone
  // could not show that.
  steps += R"(, {"step": "Close_Upgrade", "targetPath": "UI/Close"})";
  script += R"(, {"actionType": "Delay", "delaySeconds": 1.5}, {"actionType": "EndTutorial"})";
  UseResource("{\"tutorialSteps\": [" + steps + "], \"onboardingSequence\": [" + script + "]}");

  TutorialConfig::Initialize();
  // Initialize has already loaded the file, so this call receives the cached data and converts the
  // script part of it.
  const auto actions = TutorialDataLoader::ConvertToOnboardingActions(TutorialDataLoader::LoadFromJson().get());
  // Damage inside an entry must not surface as a failure of the whole file, which would have
  // replaced everything with empty data.
  EXPECT_FALSE(logs.Contains("Failed to load JSON"));
  // Each damaged entry logs its own line once (a warning whole, an error from its start on).
  for (const Damaged& d : damaged) {
    // rfind with position 0 tests for a prefix. Warnings need full equality because the line for
    // the entry without a step is itself a prefix of the Teleport line; by prefix that row would
    // count 2 lines instead of 1.
    int lines = 0;
    for (const auto& line : logs.lines)
      if (line.level == d.level && (d.level == eng::LogLevel::Error ? line.text.rfind(d.logged, 0) == 0
                                                                    : line.text == d.logged))
        ++lines;
    EXPECT_EQ(lines, 1) << d.entry;
  }
  const auto all = TutorialConfig::GetAll();
  // The file has 6 step entries: 1 good, 4 damaged, 1 good. Two reach the map.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.at(E_TutorialStep::Roll_Button).TargetPath, "UI/Roll");
  EXPECT_EQ(all.at(E_TutorialStep::Close_Upgrade).TargetPath, "UI/Close");
  // The logged number counts the entries walked through, damaged ones included, so it is 6
  // although the map holds 2.
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Applied 6 tutorial steps to TutorialConfig"));
  // Of 7 script entries 4 are damaged, which leaves 3 actions in file order: the dice, the delay
  // and the end.
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].dice2Value, 4);
  EXPECT_FLOAT_EQ(actions[1].delaySeconds, 1.5f);
  EXPECT_EQ(actions[2].actionType, E_OnboardingActionType::EndTutorial);
}

// Covers the field defaults, the exact spelling of step names, repeated entries, unknown
// prerequisites and the lookup of messages.
TEST_F(TutorialDataTest, StepEntriesBuildTheStepMap) {
  // The term is stored as "Tutorial/Tap_Roll" while the entry says just "Tap_Roll": the loader
  // looks message keys up within the Tutorial category. Terms are loaded before Initialize because
  // the map stores the finished text, not the key.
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
  // The entry spelled "roll_button" comes later in the file but is rejected for its letter case,
  // so it cannot overwrite this path.
  EXPECT_EQ(roll->TargetPath, "UI/Btn_Roll");
  EXPECT_EQ(roll->Message, "Tap to roll!");
  EXPECT_TRUE(roll->Pause);
  // The entry does not mention showPointer, so this is the default: a pointer is shown unless the
  // file turns it off.
  EXPECT_TRUE(roll->ShowPointer);
  EXPECT_EQ(roll->PointerOffset, eng::Vector2(0, 0));
  // The unknown name "Teleport" drops out of the list and the known prerequisite stays; the step
  // itself is kept.
  EXPECT_EQ(roll->Prerequisites, std::vector<E_TutorialStep>{E_TutorialStep::Upgrade_Complete});
  EXPECT_TRUE(logs.HasWarning("[TutorialDataLoader] Invalid tutorial step: roll_button"));
  // Unlike an unknown step name, an unknown prerequisite is dropped without a log line.
  EXPECT_FALSE(logs.Contains("Teleport"));

  const TutorialStepData* upgrade = TutorialConfig::Get(E_TutorialStep::Upgrade_Button);
  ASSERT_NE(upgrade, nullptr);
  // When a step is listed twice, the later entry wins.
  EXPECT_EQ(upgrade->TargetPath, "second");
  // The later entry has no messageKey. An empty message shows that it replaces the earlier one
  // whole and does not merge with its fields.
  EXPECT_EQ(upgrade->Message, "");
  EXPECT_FALSE(upgrade->ShowPointer);
  // Only the x offset is given, and the missing y reads as 0.
  EXPECT_EQ(upgrade->PointerOffset, eng::Vector2(4, 0));
  EXPECT_FLOAT_EQ(upgrade->AutoHideDuration, 2.5f);
  EXPECT_EQ(upgrade->DelayFrames, 3);
  // Four entries were processed, but the misspelled one is refused and the two Upgrade_Button
  // entries share a key, so the map line below reports 2.
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Applied 4 tutorial steps to TutorialConfig"));
  EXPECT_TRUE(logs.Contains("[TutorialConfig] Initialized with 2 tutorial steps from JSON"));
  // A term that does not exist falls back to its own key, which puts a visible text on screen
  // instead of nothing.
  EXPECT_EQ(TutorialDataLoader::GetSafeLocalizedMessage("No_Such_Term", "Tutorial"), "No_Such_Term");

  // A cleared map is rebuilt from the cached file.
  TutorialConfig::ClearCache();
  // The map's ClearCache leaves the loader's cache alone. Get rebuilds the map from the parsed
  // data, and so the "Loaded from" line still appears once.
  EXPECT_NE(TutorialConfig::Get(E_TutorialStep::Roll_Button), nullptr);
  EXPECT_EQ(logs.Count("[TutorialDataLoader] Loaded from Resources: Data/TutorialData"), 1);
}

// Shows the two ways an unknown name is handled in the script: an unknown action type removes the
// entry, an unknown step keeps it with None.
TEST_F(TutorialDataTest, ScriptEntriesBecomeActions) {
  UseResource(R"({"onboardingSequence": [
    {"actionType": "FixDiceValues", "dice1Value": 1, "dice2Value": 1, "description": "a Lucky roll"},
    {"actionType": "Dance"},
    {"actionType": "SetFlag", "tutorialStep": "NotAStep"},
    {"actionType": "FixSlotValues", "slot1Value": 4, "slot2Value": 4}
  ]})");
  auto actions = TutorialDataLoader::ConvertToOnboardingActions(TutorialDataLoader::LoadFromJson().get());
  // Four entries minus "Dance" leave three, which moves SetFlag to index 1 and the slot action to
  // index 2.
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].dice1Value, 1);
  EXPECT_EQ(actions[0].description, "a Lucky roll");
  EXPECT_EQ(actions[1].actionType, E_OnboardingActionType::SetFlag);
  // The action survives with None as its step, and the warning checked below is the trace of the
  // bad name.
  EXPECT_EQ(actions[1].tutorialStep, E_TutorialStep::None);
  // Slot values missing from the file read as 0 (not the code's -1 for "not forced").
  EXPECT_EQ(actions[2].slot3Value, 0);
  EXPECT_TRUE(logs.HasWarning("[TutorialDataLoader] Invalid action type: Dance"));
  EXPECT_TRUE(logs.HasWarning("[TutorialDataLoader] Invalid tutorial step: NotAStep"));
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Converted 3 onboarding actions"));
}

// A step shown without a pointer and without a timer has nothing to end it, so it is refused when
// the map is built. One of the two is enough to be accepted.
TEST_F(TutorialDataTest, TheMapAnswersHasAndGetAllAndRefusesStepsThatCouldNeverEnd) {
  UseResource(R"({"tutorialSteps": [
    {"step": "100", "targetPath": "A"},
    {"step": "Shield_Container", "targetPath": "B", "showPointer": false},
    {"step": "Avatar_Container", "targetPath": "C", "showPointer": false, "autoHideDuration": 1.5}
  ]})");
  // This first query also builds the map; the warning checked below comes from that build.
  EXPECT_TRUE(TutorialConfig::Has(E_TutorialStep::Roll_Button)) << "a decimal value names the member";
  EXPECT_FALSE(TutorialConfig::Has(E_TutorialStep::Shield_Container));
  EXPECT_TRUE(
      logs.HasWarning("[TutorialDataLoader] Step 'Shield_Container' shows no pointer and has no auto-hide, so "
                      "it could never end: skipped"));
  const auto all = TutorialConfig::GetAll();
  // Three entries minus Shield_Container. Avatar_Container has no pointer either, but its 1.5
  // second auto-hide ends it, so it stays.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.at(E_TutorialStep::Avatar_Container).TargetPath, "C");
  EXPECT_FALSE(TutorialConfig::Has(E_TutorialStep::Upgrade_Button));
}

// The shipped tutorial data file.
class ShippedTutorialDataTest : public player_test::PlayerDataTest {};

// Reads the real content folder instead of a temporary one, so an edit to the shipped data or
// terms can make this test fail.
TEST_F(ShippedTutorialDataTest, LoadsWithoutAWarningAndConfiguresTheSevenUiSteps) {
  // The terms have to be present before Initialize, because messages are translated while the map
  // is built.
  Engine().Service<eng::Localization>().LoadFile(
      eng::Localization::DefaultTermsFile(Engine().Service<eng::Assets>().ContentPath()));
  TutorialConfig::Initialize();
  // The tag is left without its closing bracket so that it covers [Tutorial], [TutorialConfig] and
  // [TutorialDataLoader] alike.
  EXPECT_FALSE(logs.HasWarning("[Tutorial")) << "no warning while loading";
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Loaded from Resources: Data/TutorialData"));
  // The expected scene paths, written out by hand. A renamed UI object has to be changed both here
  // and in the data file.
  const std::map<E_TutorialStep, std::string> paths{
      {E_TutorialStep::Roll_Button, "BaseCanvas/UI_Stage/RollDiceButton"},
      {E_TutorialStep::Upgrade_Button, "BaseCanvas/UI_Stage/UpgradeButton"},
      {E_TutorialStep::Upgrade_Execute, "PopupMenu_Upgrade/Panel/Cards/Card_Body"},
      {E_TutorialStep::Close_Upgrade, "PopupMenu_MyStar/Panel/CloseButton"},
      {E_TutorialStep::Roll_Mult_Button, "BaseCanvas/UI_Stage/RollDiceMultButton"},
      {E_TutorialStep::Shield_Container, "BaseCanvas/UI_Stage/ShieldContainer"},
      {E_TutorialStep::Avatar_Container, "BaseCanvas/UI_Stage/TopHud/AvatarButton"}};
  const auto all = TutorialConfig::GetAll();
  // Compares the sizes first, so an extra step in the file is caught too; the loop looks only at
  // the steps listed above.
  ASSERT_EQ(all.size(), paths.size());
  for (const auto& [step, path] : paths) {
    const TutorialStepData& data = all.at(step);
    EXPECT_EQ(data.TargetPath, path) << EnumToString(step);
    EXPECT_NE(data.Message, "") << EnumToString(step);
    // A missing translation comes back as its key, such as "Tap_Roll", so an underscore in the
    // text gives away an untranslated message.
    EXPECT_EQ(data.Message.find('_'), std::string::npos) << EnumToString(step) << ": a translated message";
  }
  const TutorialStepData& roll = all.at(E_TutorialStep::Roll_Button);
  EXPECT_TRUE(roll.ShowPointer) << "the roll step ends on the player's tap";
  // Zero means no timer, which leaves the tap as the way to end this step.
  EXPECT_FLOAT_EQ(roll.AutoHideDuration, 0.f);
}

// Needs nothing beyond the base fixture. A test that calls UseRecord works on a player record; one
// that does not runs with no player data.
class TutorialTest : public player_test::PlayerDataTest {};

// Follows one completion through its effects: the record and the save file change within the call,
// while listeners hear of it a frame later.
TEST_F(TutorialTest, ACompletionIsSavedWithTheFileAndAnnouncedOnceAFrameLater) {
  UserData& u = UseRecord();
  u.TutorialProgress.CurrentStep = E_TutorialStep::Roll_Button;
  std::vector<E_TutorialStep> announced;
  // Declared after the vector and so destroyed before it, which matters because the handler holds
  // a reference to the vector.
  auto subscription = TutorialEvents::SubscribeCompleted([&](E_TutorialStep s) { announced.push_back(s); });

  Tutorial::Complete(E_TutorialStep::Roll_Button);
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Roll_Button));
  // Complete also clears the current step when it is the one just finished.
  EXPECT_EQ(u.TutorialProgress.CurrentStep, E_TutorialStep::None);
  EXPECT_TRUE(std::filesystem::exists(SaveFilePath()));
  EXPECT_TRUE(announced.empty());
  Frames(1);
  EXPECT_EQ(announced, std::vector<E_TutorialStep>{E_TutorialStep::Roll_Button});
  EXPECT_TRUE(logs.Contains("[Tutorial] IsCompleted(Roll_Button): true, Total completed: 1"));

  // Again: the time is refreshed and the save runs, but nothing is announced.
  const eng::DateTime first = u.TutorialProgress.CompletionTimes.at(E_TutorialStep::Roll_Button);
  // Set far back so that a refresh is visible. Two calls close together could otherwise read the
  // same clock value and look as if nothing had happened.
  u.TutorialProgress.CompletionTimes[E_TutorialStep::Roll_Button] = eng::DateTime(2020, 1, 1);
  Tutorial::Complete(E_TutorialStep::Roll_Button);
  // One frame more than an announcement needs, so a late second one would still be caught.
  Frames(2);
  EXPECT_EQ(announced.size(), 1u);
  // Greater or equal, because the clock may not have moved between the two completions.
  EXPECT_GE(u.TutorialProgress.CompletionTimes.at(E_TutorialStep::Roll_Button), first);
}

// Never calls UseRecord. The completion lands in a temporary object that is gone afterwards, so
// the event arrives but the step does not read as completed.
TEST_F(TutorialTest, WithoutPlayerDataCompletionsGoToATemporaryRecord) {
  std::vector<E_TutorialStep> announced;
  auto subscription = TutorialEvents::SubscribeCompleted([&](E_TutorialStep s) { announced.push_back(s); });
  Tutorial::Complete(E_TutorialStep::Upgrade_Complete);
  // No frame has passed: without player data the announcement is made inside the call, not one
  // frame later.
  EXPECT_EQ(announced, std::vector<E_TutorialStep>{E_TutorialStep::Upgrade_Complete});
  EXPECT_FALSE(Tutorial::IsCompleted(E_TutorialStep::Upgrade_Complete));
  EXPECT_TRUE(
      logs.HasError("[Tutorial] UserData is null! Cannot access TutorialProgress. Returning temporary instance."));
}

// Each bookkeeping call on a fresh record: what it leaves and what was announced one frame later.
TEST_F(TutorialTest, BookkeepingCallsAsATable) {
  using S = E_TutorialStep;
  // One row: before arranges the record, call runs the operation, check inspects the record after
  // the frame, and announced lists the events expected by then.
  struct Case {
    const char* name;
    std::function<void(TutorialProgress&)> before;
    std::function<void()> call;
    std::function<void(TutorialProgress&)> check;
    std::vector<S> announced;
  };
  // Only a step newly completed by Complete or ForceComplete is announced. CompleteAll, Skip, the
  // resets and the two switches change the record without an event.
  const std::vector<Case> cases{
      {"Complete, new",
       [](TutorialProgress&) {},
       [] { Tutorial::Complete(S::Upgrade_Complete); },
       [](TutorialProgress& p) { EXPECT_TRUE(p.CompletionTimes.count(S::Upgrade_Complete)); },
       {S::Upgrade_Complete}},
      {"Complete, again",
       [](TutorialProgress& p) { p.CompletedSteps.insert(S::Upgrade_Complete); },
       [] { Tutorial::Complete(S::Upgrade_Complete); },
       [](TutorialProgress&) {},
       {}},
      {"ForceComplete",
       [](TutorialProgress& p) { p.CurrentStep = S::Roll_Button; },
       [] { Tutorial::ForceComplete(); },
       [](TutorialProgress& p) {
         // ForceComplete takes no argument: it finishes whatever step is current, and with None
         // current it changes nothing.
         EXPECT_TRUE(p.CompletedSteps.count(S::Roll_Button));
         EXPECT_EQ(p.CurrentStep, S::None);
       },
       {S::Roll_Button}},
      {"ForceComplete, nothing current",
       [](TutorialProgress&) {},
       [] { Tutorial::ForceComplete(); },
       [](TutorialProgress& p) { EXPECT_TRUE(p.CompletedSteps.empty()); },
       {}},
      {"CompleteAll",
       [](TutorialProgress&) {},
       [] { Tutorial::CompleteAll(); },
       [](TutorialProgress& p) {
         // Every step is marked, 14 of 14, so the progress is 1. No completion times are written,
         // so code reading them must cope with a completed step that has none.
         EXPECT_EQ(p.CompletedSteps.size(), 14u);
         EXPECT_TRUE(p.CompletionTimes.empty());
         EXPECT_FLOAT_EQ(Tutorial::GetProgress(), 1.f);
       },
       {}},
      {"Skip",
       [](TutorialProgress& p) { p.CurrentStep = S::Onboarding_Complete; },
       [] { Tutorial::Skip(S::Onboarding_Complete); },
       [](TutorialProgress& p) {
         // Skipped and completed are separate sets. Code that asks IsCompleted still gets false
         // after a skip.
         EXPECT_TRUE(Tutorial::IsSkipped(S::Onboarding_Complete));
         EXPECT_FALSE(Tutorial::IsCompleted(S::Onboarding_Complete)) << "the gates stay closed";
         EXPECT_EQ(p.CurrentStep, S::None);
       },
       {}},
      {"Reset",
       [](TutorialProgress& p) {
         // Fills all three places where a step leaves a trace, so that a reset that forgets one of
         // them fails.
         p.CompletedSteps.insert(S::Roll_Button);
         p.SkippedSteps.insert(S::Roll_Button);
         p.CompletionTimes[S::Roll_Button] = eng::DateTime(2020, 1, 1);
       },
       [] { Tutorial::Reset(S::Roll_Button); },
       [](TutorialProgress& p) {
         EXPECT_FALSE(p.CompletedSteps.count(S::Roll_Button) || p.SkippedSteps.count(S::Roll_Button) ||
                      p.CompletionTimes.count(S::Roll_Button));
       },
       {}},
      {"ResetAll",
       [](TutorialProgress& p) {
         p.CompletedSteps.insert(S::Roll_Button);
         p.CurrentStep = S::Upgrade_Button;
         p.IsDisabled = true;
         // A value other than 0, so that leaving the field alone can be told from setting it back
         // to its start.
         p.OnboardingStepIndex = 4;
       },
       [] { Tutorial::ResetAll(); },
       [](TutorialProgress& p) {
         EXPECT_TRUE(p.CompletedSteps.empty());
         EXPECT_EQ(p.CurrentStep, S::None);
         EXPECT_FALSE(p.IsDisabled);
         EXPECT_EQ(p.OnboardingStepIndex, 4) << "the onboarding's fields stay";
       },
       {}},
      {"Disable",
       [](TutorialProgress&) {},
       [] { Tutorial::Disable(); },
       [](TutorialProgress&) { EXPECT_TRUE(Tutorial::IsDisabled()); },
       {}},
      {"Enable",
       [](TutorialProgress& p) { p.IsDisabled = true; },
       [] { Tutorial::Enable(); },
       [](TutorialProgress&) { EXPECT_FALSE(Tutorial::IsDisabled()); },
       {}},
  };
  EXPECT_EQ(Tutorial::GetTotalCount(), 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each row keeps one row's changes from leaking into the next.
    UserData& u = UseRecord();
    c.before(u.TutorialProgress);
    // Lets a frame pass before subscribing, so an announcement still due from the previous row is
    // not counted for this one.
    Frames(1);
    std::vector<S> announced;
    auto subscription = TutorialEvents::SubscribeCompleted([&](S s) { announced.push_back(s); });
    c.call();
    EXPECT_TRUE(announced.empty()) << "nothing is announced in the call's frame";
    Frames(1);
    EXPECT_EQ(announced, c.announced);
    c.check(u.TutorialProgress);
  }
}

// The percentage is rounded to one decimal: 1 of 14 is 7.142..., printed as 7.1.
TEST_F(TutorialTest, TheStatusBlockListsTheCompletedSteps) {
  UseRecord();
  Tutorial::Complete(E_TutorialStep::Roll_Button);
  Frames(1);
  Tutorial::PrintStatus();
  EXPECT_TRUE(logs.Contains("=== 튜토리얼 시스템 상태 ==="));
  EXPECT_TRUE(logs.Contains("완료된 단계: 1/14 (7.1%)"));
  EXPECT_TRUE(logs.Contains("온보딩: 비활성화"));
  EXPECT_TRUE(logs.Contains("  - Roll_Button (완료: "));
  EXPECT_TRUE(logs.Contains(std::string(24, '=')));
}

// Both requests return tasks that are already complete, without a frame being stepped, so a caller
// awaiting them is not held up.
TEST_F(TutorialTest, ShowRequestsWhileDisabledOrCompletedQueueNothing) {
  UserData& u = UseRecord();
  u.TutorialProgress.IsDisabled = true;
  eng::Task<void> shown = Tutorial::Show(E_TutorialStep::Roll_Button);
  EXPECT_TRUE(shown.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.Contains("[Tutorial] System disabled. Skipping Roll_Button"));
  // Enabled again so that the completed step, and not the switch, is what stops the second
  // request; its log text is the same for both reasons.
  u.TutorialProgress.IsDisabled = false;
  u.TutorialProgress.CompletedSteps.insert(E_TutorialStep::Roll_Button);
  eng::Task<void> needed = Tutorial::ShowIfNeeded(E_TutorialStep::Roll_Button);
  EXPECT_TRUE(needed.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.Contains("[Tutorial] Roll_Button already completed or disabled. Skipping."));
}

}  // namespace
