/*
 * Checks that a player's record survives the trip through JSON and the save file, that gaps in
 * older data are filled with defaults, and that malformed data is refused with the path of the
 * wrong member. FullRecord is the shared starting point: the round trip compares against it, the
 * older-data test erases members from it, and the bad-data tests spoil one member of it.
 * CheckAddedData is a separate step called on a record after it is read; it supplies a missing id
 * and finishes a stage clear that was interrupted. The remaining tests cover the typed custom
 * data, which is stored as text, and the per-stage counters.
 */
#include "engine/storage/SaveFile.h"
#include "game/core/Const.h"
#include "game/core/RecordFormatError.h"
#include "game/core/UserData.h"
#include "tests/support/EngineFixture.h"

#include "tests/game/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using eng::DateTime;
using eng::DateTimeKind;

// A record with every member away from its default.
UserData FullRecord() {
  // A member that is not read back falls to its default, and the round trip notices this only
  // because the value here differs from it, such as StarCount 23 instead of 1. Give a new member a
  // non-default value here too.
  UserData u;
  u.CreatedVersion = "1.4.2";
  // The dates deliberately mix Local, Utc and no stated kind, since the kind has to be stored
  // along with the ticks.
  u.CreatedAt = DateTime(2025, 3, 10, 9, 30, 0, DateTimeKind::Local);
  u.OfflineRewardDate = DateTime(2025, 3, 11, 0, 0, 0, DateTimeKind::Utc);
  // This is 2 to the power 62, plus 1. A double has 53 significant bits and would round the 1
  // away, so the value shows whether the id stays an integer all the way through.
  u.UUID = 4'611'686'018'427'387'905;
  PurchaseRecord purchase;
  purchase.Init(7, 3, DateTime(2025, 3, 9, 12, 0, 0, DateTimeKind::Utc));
  u.PurchaseList = {purchase};
  u.Inventory = {{E_ItemType::Coin_A, LargeNumber(1.5, 4)}, {E_ItemType::Dice, LargeNumber(30)}};
  u.AdRewardRecordMap[E_AdReward::Refill_Dice] = AdRewardRecord{2, E_AdReward::Refill_Dice, DateTime(2025, 3, 10)};
  u.CountRecordMap = {{E_RecordCountKeys::DiceRollCount, 41}, {E_RecordCountKeys::HeartBeartCount, 2}};
  // Covers a negative seed and the largest 32-bit int.
  u.RandomSeeds = {5, -7, 2147483647};
  EventRecord event;
  event.EventId = "Event_PrestigeClub_v2";
  event.EventVersion = 2;
  event.StartDate = DateTime(2025, 3, 1, 9, 0, 0, DateTimeKind::Local);
  event.EndDate = DateTime(2025, 3, 8, 9, 0, 0, DateTimeKind::Local);
  event.GracePeriodEnd = DateTime(2025, 3, 9, 9, 0, 0, DateTimeKind::Local);
  event.EventInventory = {{E_ItemType::Event_PrestigeClub_Medal, LargeNumber(12)}};
  // Custom values are kept as text whatever their type, so the number and the flag below go
  // through the same string map.
  event.Set("RewardIdx", 3);
  event.Set("HasShownOpenPopup", true);
  // The record is filed under its own EventId, which includes the version suffix, while
  // EventVersionMap and EventKey use the name without it.
  u.EventRecordMap[event.EventId] = event;
  u.EventVersionMap = {{"Event_PrestigeClub", 2}};
  EventProgress progress;
  progress.EventKey = "Event_PrestigeClub";
  progress.CompletedOrder = 4;
  progress.IsCompleted = true;
  progress.CompletedDate = DateTime(2025, 3, 8, 9, 0, 0, DateTimeKind::Local);
  progress.LoopCount = 1;
  u.EventProgressMap[E_EventType::Event_Rank] = progress;
  u.AdWatchRecord = AdWatchRecord{3, 1, DateTime(2025, 3, 10, 10, 0, 0), DateTime(2025, 3, 10, 10, 4, 0)};
  u.AvatarIdx = 7;
  u.StarCount = 23;
  GameRecord& stage = u.StageRecord;
  stage.Stage = 6;
  stage.BreakCount = 4;
  stage.FloorIndex = 4;
  // 123.5 at magnitude 2 is 123.5 times 1000 squared, or 123,500,000. The round trip checks it
  // against that plain number.
  stage.BlockLeftHp = LargeNumber(123.5, 2);
  stage.StageStartAtk = LargeNumber(900);
  stage.StarterCard = E_DrillParts::Core;
  stage.UnlimitedUpgradeCount = 9;
  stage.UnlimitedThisStage = 2;
  stage.UnlimitedUpgradesPerStage = {{5, 7}, {6, 2}};
  stage.AttackedBlockIndices = {1, 3};
  // Loading has to return the pending clear exactly as it was written. Acting on it is left to
  // CheckAddedData, which the round trip does not call.
  stage.HasPendingStageClear = true;
  stage.PendingClearedStage = 6;
  stage.HasReceivedClearReward = true;
  stage.OwedClearRewardStage = 5;
  u.DrillRecord.TotalUpgradeLevel = 25;
  u.DrillRecord.UpgradeMap = {{E_DrillParts::Body, 5}, {E_DrillParts::Drill, 2}};
  u.DrillRecord.CardUpgradesPerStage = {{6, 7}};
  u.LastDiceRegenTime = DateTime(2025, 3, 10, 8, 0, 0, DateTimeKind::Local);
  BoostRecord boost;
  boost.BoostType = E_BoostType::Boost_GoldRush;
  boost.StartDate = DateTime(2025, 3, 10, 8, 0, 0, DateTimeKind::Local);
  boost.EndDate = DateTime(2025, 3, 10, 20, 0, 0, DateTimeKind::Local);
  boost.IsChecked = true;
  boost.Set("multiplier", 2.5);
  u.BoosterRecordMap[E_BoostType::Boost_GoldRush] = boost;
  u.LastFreeBoosterTime = DateTime(2025, 3, 10, 4, 0, 0, DateTimeKind::Local);
  u.userName = "#KR_Ab3dE9";
  u.IsChangeUserName = true;
  // The nickname is not ASCII, so its bytes have to pass unchanged through both the JSON text and
  // the encryption.
  u.BotDatabase["bot_1"] = BotUserData("bot_1", "퀼펜", 4, true);
  // The type of the last argument picks the constructor: a LargeNumber sets the stolen coins of a
  // steal, while a plain int sets the block index of an attack.
  u.BotAttackRecords = {BotAttackRecord("bot_1", "퀼펜", 4, E_BotAttackType::Steal, LargeNumber(4500)),
                        BotAttackRecord("bot_2", "Rook", 2, E_BotAttackType::Attack, 3)};
  u.ScheduledAttacks = {
      ScheduledAttack(DateTime(2025, 3, 11, 2, 0, 0, DateTimeKind::Utc), E_BotAttackType::Attack, "bot_2", 10001)};
  u.LastOfflineTime = DateTime(2025, 3, 10, 22, 0, 0, DateTimeKind::Local);
  u.Chapter = 2;
  u.TutorialProgress.CompletedSteps = {E_TutorialStep::Roll_Button, E_TutorialStep::Onboarding_Complete};
  u.TutorialProgress.SkippedSteps = {E_TutorialStep::Avatar_Container};
  u.TutorialProgress.CompletionTimes = {
      {E_TutorialStep::Roll_Button, DateTime(2025, 3, 10, 1, 0, 0, DateTimeKind::Utc)}};
  u.TutorialProgress.CurrentStep = E_TutorialStep::Shield_Container;
  u.TutorialProgress.IsDisabled = true;
  u.TutorialProgress.OnboardingStepIndex = 12;
  u.TutorialProgress.IsOnboardingWaitingForUserAction = true;
  u.DiceResultMultiplier = 5;
  u.GameSpeed = 1.5f;
  u.HasReceivedFirstCardPack = true;
  u.HasReceivedReviewDiceReward = true;
  u.StageStartDate = DateTime(2025, 3, 10, 9, 0, 0, DateTimeKind::Local);
  u.FirstEcpm = "0.0123";
  return u;
}

TEST(UserData, NewRecordDefaults) {
  UserData u;
  EXPECT_EQ(u.CreatedVersion, "-");
  // A new record starts from the largest date here, but LastDiceRegenTime starts from the
  // smallest, so the two must not be given a common "unset" value.
  EXPECT_EQ(u.OfflineRewardDate, DateTime::MaxValue);
  EXPECT_EQ(u.UUID, 0);
  EXPECT_EQ(u.AvatarIdx, 1);
  EXPECT_EQ(u.StarCount, 1);
  EXPECT_EQ(u.DiceResultMultiplier, 1);
  EXPECT_FLOAT_EQ(u.GameSpeed, 1);
  EXPECT_EQ(u.StageRecord.Stage, 1);
  EXPECT_EQ(static_cast<int>(u.StageRecord.StarterCard), -1);
  // -1 keeps "no step yet" apart from index 0.
  EXPECT_EQ(u.TutorialProgress.OnboardingStepIndex, -1);
  EXPECT_EQ(u.LastDiceRegenTime, DateTime::MinValue);
  EXPECT_TRUE(u.FirstEcpm.empty());
  EXPECT_EQ(BotAttackRecord().BlockIndex, -1);
  EXPECT_EQ(ScheduledAttack().NotificationId, -1);
  // The creation time has no fixed default to compare with, so a date after 2020 is enough to show
  // that it was set.
  EXPECT_GT(u.CreatedAt, DateTime(2020, 1, 1));
  nlohmann::json j = u;
  // Counts the top-level members that are written. The round trip cannot notice a member left out
  // of the written JSON, because both sides would lack it; this number can, and it has to be
  // raised with each new member.
  EXPECT_EQ(j.size(), 36u);
  // An empty list is written as an empty array, not as null and not left out.
  EXPECT_EQ(j.at("GrantedTransactionIds"), nlohmann::json::array());
}

TEST(UserData, AFullRecordRoundTripsThroughTheSaveFile) {
  testing_support::TempFolder folder;
  eng::SaveFileSettings settings;
  settings.path = folder.Path() / "save.dat";
  settings.encrypt = true;
  settings.password = "test password";
  const UserData original = FullRecord();
  // Comparing JSON covers the whole record at once and needs no equality operator on UserData.
  const nlohmann::json written = original;
  {
    // The writing object is gone before a second one opens the same path, so the data below has to
    // come from the file and not from memory.
    eng::SaveFile file(settings);
    file.Save(Const::USER_DATA_SAVE_KEY, original);
  }
  eng::SaveFile file(settings);
  UserData loaded = file.Load<UserData>(Const::USER_DATA_SAVE_KEY);
  EXPECT_EQ(nlohmann::json(loaded), written);
  // Spot checks of members whose conversion is easy to get wrong.
  EXPECT_EQ(loaded.CreatedAt.Kind(), DateTimeKind::Local);
  // Compared as integers, so even a difference of one in the large id fails.
  EXPECT_EQ(loaded.UUID, original.UUID);
  EXPECT_EQ(loaded.RandomSeeds, original.RandomSeeds);
  EXPECT_EQ(loaded.StageRecord.StarterCard, E_DrillParts::Core);
  EXPECT_EQ(loaded.StageRecord.BlockLeftHp, LargeNumber(123500000));
  EXPECT_EQ(loaded.BotDatabase.at("bot_1").Nickname, "퀼펜");
  EXPECT_EQ(loaded.BotAttackRecords[0].StolenCoinAmount, LargeNumber(4500));
  EXPECT_EQ(loaded.BotAttackRecords[1].BlockIndex, 3);
  EXPECT_EQ(loaded.EventRecordMap.at("Event_PrestigeClub_v2").Get("RewardIdx", 0), 3);
  // The value was set as a double and is read as a float. That works because the map holds only
  // the text 2.5.
  EXPECT_FLOAT_EQ(loaded.BoosterRecordMap.at(E_BoostType::Boost_GoldRush).Get("multiplier", 0.f), 2.5f);
  EXPECT_EQ(loaded.TutorialProgress.CompletedSteps.count(E_TutorialStep::Onboarding_Complete), 1u);
}

TEST(UserData, MembersMissingFromOlderDataKeepTheirDefaults) {
  nlohmann::json old = nlohmann::json(FullRecord());
  old.erase("FirstEcpm");
  old.erase("UUID");
  old.erase("GameSpeed");
  // The gap is inside a nested object. Only the missing members take defaults; the stage number
  // beside them stays 6, as checked below.
  old["StageRecord"].erase("OwedClearRewardStage");
  old["StageRecord"].erase("StageStartAtk");
  // An empty object is accepted and leaves every member of the tutorial progress at its default.
  old["TutorialProgress"] = nlohmann::json::object();
  // Null counts as missing here and not as a value of the wrong type.
  old["userName"] = nullptr;
  UserData u = old.get<UserData>();
  EXPECT_EQ(u.FirstEcpm, "");
  EXPECT_EQ(u.UUID, 0);
  EXPECT_FLOAT_EQ(u.GameSpeed, 1);
  EXPECT_EQ(u.StageRecord.OwedClearRewardStage, 0);
  EXPECT_TRUE(u.StageRecord.StageStartAtk.IsZero());
  EXPECT_EQ(u.StageRecord.Stage, 6);
  EXPECT_EQ(u.TutorialProgress.OnboardingStepIndex, -1);
  EXPECT_EQ(u.userName, "");
  EXPECT_EQ(u.StarCount, 23);

  // An id of 0 means none was given yet. The first call assigns one and the second must leave it
  // alone, or the player would get a new identity each time the step runs.
  u.CheckAddedData();
  EXPECT_GT(u.UUID, 0);
  const std::int64_t given = u.UUID;
  u.CheckAddedData();
  EXPECT_EQ(u.UUID, given);
}

struct BadCase {
  // Also becomes the test's name, so it has to be unique and made of letters, digits and
  // underscores, as GoogleTest requires.
  const char* name;
  // Changes one thing in a valid record, so the error can come only from that change.
  std::function<void(nlohmann::json&)> spoil;
  const char* message;
};

class UserDataBadJson : public ::testing::TestWithParam<BadCase> {};

TEST_P(UserDataBadJson, NamesTheMemberThatIsWrong) {
  nlohmann::json j = nlohmann::json(FullRecord());
  GetParam().spoil(j);
  try {
    j.get<UserData>();
    // Reached only if the conversion returns normally. An exception of another type is not caught
    // below and fails the test as well.
    FAIL() << "the record must not read";
  } catch (const RecordFormatError& e) {
    // The whole text is compared, so a change to the wording or to the path format has to be
    // repeated in the table.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserDataBadJson,
    ::testing::Values(BadCase{"NotAnObject", [](nlohmann::json& j) { j = nlohmann::json::array(); },
                              "a UserData must be an object, not array"},
                      BadCase{"StageAsText", [](nlohmann::json& j) { j["StageRecord"]["Stage"] = "seven"; },
                              "StageRecord.Stage: expected a number, not string"},
                      BadCase{"UnknownItem",
                              [](nlohmann::json& j) {
                                // The inner braces form a key and value pair, so this is an object
                                // with one member. The key is what gets refused, and the path
                                // shows a map key in square brackets, while object members follow
                                // a dot.
                                j["Inventory"]["Coin_Z"] = {{"coefficient", 1}};
                              },
                              "Inventory[Coin_Z]: \"Coin_Z\" is not a value of E_ItemType"},
                      BadCase{"BadDate",
                              [](nlohmann::json& j) {
                                // Replaces the whole date with an object that has a kind but no
                                // ticks. The index in the message counts from 0, so [1] is the
                                // second attack.
                                j["BotAttackRecords"][1]["AttackTime"] = {{"kind", "Utc"}};
                              },
                              "BotAttackRecords[1].AttackTime: a date-time needs whole-number \"ticks\""},
                      BadCase{"IntegerOutOfRange", [](nlohmann::json& j) { j["StarCount"] = 5'000'000'000; },
                              "StarCount: 5000000000 is out of range"},
                      // Valid JSON that a float cannot hold: read as infinity it could never be saved again.
                      BadCase{"FloatBeyondRange", [](nlohmann::json& j) { j["GameSpeed"] = 1e39; },
                              "GameSpeed: 1e+39 is out of range"},
                      BadCase{"FloatNotFinite",
                              [](nlohmann::json& j) { j["GameSpeed"] = -std::numeric_limits<double>::infinity(); },
                              "GameSpeed: the number is not finite"},
                      BadCase{"FlagAsNumber", [](nlohmann::json& j) { j["IsChangeUserName"] = 1; },
                              "IsChangeUserName: expected true or false, not number"},
                      BadCase{"StepByUnknownName",
                              [](nlohmann::json& j) {
                                // Two plain strings form an array, because nlohmann builds an
                                // object only when every element is itself a pair. The first name
                                // is valid, so the error has to point at index 1.
                                j["TutorialProgress"]["CompletedSteps"] = {"Roll_Button", "Fly"};
                              },
                              "TutorialProgress.CompletedSteps[1]: \"Fly\" is not a value of E_TutorialStep"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(UserData, BadJsonThroughTheSaveFileIsAClearErrorAndKeepsTheFile) {
  testing_support::TempFolder folder;
  eng::SaveFileSettings settings;
  settings.path = folder.Path() / "save.dat";
  eng::SaveFile file(settings);
  nlohmann::json bad = nlohmann::json(FullRecord());
  bad["AvatarIdx"] = "seven";
  // SaveJson takes raw JSON. A UserData could not carry text in AvatarIdx, so the bad file cannot
  // be made through the typed Save.
  file.SaveJson(Const::USER_DATA_SAVE_KEY, bad);
  try {
    file.Load<UserData>(Const::USER_DATA_SAVE_KEY);
    FAIL();
  } catch (const std::exception& e) {
    // Only the member's name is looked for, and any standard exception is accepted, so the save
    // file is free to add its own words to the error.
    EXPECT_NE(std::string(e.what()).find("AvatarIdx"), std::string::npos) << e.what();
  }
  // A failed load must not remove the stored data, or the player's progress would be lost along
  // with the error.
  EXPECT_TRUE(file.KeyExists(Const::USER_DATA_SAVE_KEY));
}

struct PendingCase {
  const char* name;
  // The stage the record stands at, and the stage whose clear was still pending when the game
  // stopped.
  int stage, pending;
  bool hasPending, rewardReceived;
  int expectedStage, expectedOwed;
  // True if the call is expected to move the record to the next stage, which also resets the
  // progress made within the old one.
  bool advanced;
};

class CheckAddedData : public ::testing::TestWithParam<PendingCase> {};

TEST_P(CheckAddedData, CompletesAnInterruptedStageClear) {
  const PendingCase& c = GetParam();
  UserData u;
  // An id is already present, so the call has no reason to assign one; the last check confirms
  // that it is unchanged.
  u.UUID = 42;
  GameRecord& s = u.StageRecord;
  s.Stage = c.stage;
  // This and the progress values below are non-zero, so a reset can be told from a value that was
  // left alone.
  s.FloorIndex = 9;
  s.BreakCount = 9;
  s.UnlimitedThisStage = 2;
  s.BlockLeftHp = LargeNumber(77);
  s.StageStartAtk = LargeNumber(500);
  s.HasPendingStageClear = c.hasPending;
  s.PendingClearedStage = c.pending;
  s.HasReceivedClearReward = c.rewardReceived;
  u.DrillRecord.UpgradeMap = {{E_DrillParts::Body, 5}};

  u.CheckAddedData();

  EXPECT_EQ(s.Stage, c.expectedStage);
  EXPECT_EQ(s.OwedClearRewardStage, c.expectedOwed);
  // Comparing two booleans checks both directions: the value must be 0 after an advance and must
  // not be 0 otherwise. The lines below use the same form.
  EXPECT_EQ(s.FloorIndex == 0, c.advanced);
  EXPECT_EQ(s.BreakCount == 0, c.advanced);
  EXPECT_EQ(s.UnlimitedThisStage == 0, c.advanced);
  EXPECT_EQ(s.BlockLeftHp.IsZero(), c.advanced);
  EXPECT_EQ(s.StageStartAtk.IsZero(), c.advanced);
  EXPECT_EQ(u.DrillRecord.UpgradeMap.empty(), c.advanced);
  if (c.hasPending) {
    // The markers are cleared even when the stage had already moved on. Left set, they could make
    // a later call advance the player again.
    EXPECT_FALSE(s.HasPendingStageClear);
    EXPECT_EQ(s.PendingClearedStage, 0);
    EXPECT_FALSE(s.HasReceivedClearReward);
  } else {
    EXPECT_EQ(s.PendingClearedStage, c.pending);  // untouched
  }
  EXPECT_EQ(u.UUID, 42);
}

// With stage 7 and pending 7 the game stopped before moving on, so the record goes to 8 and owes
// the reward for 7 unless it was already received. With stage 8 and pending 7 the move was already
// made, so only the markers are cleared and nothing is owed.
INSTANTIATE_TEST_SUITE_P(Table, CheckAddedData,
                         ::testing::Values(PendingCase{"RewardsNotGranted", 7, 7, true, false, 8, 7, true},
                                           PendingCase{"RewardsGranted", 7, 7, true, true, 8, 0, true},
                                           PendingCase{"AlreadyAdvanced", 8, 7, true, false, 8, 0, false},
                                           PendingCase{"NothingPending", 7, 7, false, false, 7, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(UserData, TypedCustomData) {
  EventRecord r;
  // The text has to be a number as a whole. The leading 12 is not used, and the default 5 comes
  // back.
  r.CustomData["bad"] = "12a";
  r.CustomData["upper"] = "TRUE";
  // For a bool, stored text that is not recognised reads as false and not as the default, unlike a
  // malformed number. Letter case does not matter, as TRUE above shows.
  r.CustomData["yes"] = "yes";
  EXPECT_EQ(r.Get("bad", 5), 5);
  EXPECT_TRUE(r.Get("upper", false));
  EXPECT_FALSE(r.Get("yes", true));
  EXPECT_FLOAT_EQ(r.Get("absent", 1.25f), 1.25f);
  EXPECT_EQ(r.Get("absent", "none"), "none");
  r.Set("flag", true);
  // Flags are stored as 1 or 0, which is why the same entry can also be read as an int on the next
  // line.
  EXPECT_EQ(r.CustomData["flag"], "1");
  EXPECT_EQ(r.Get("flag", 7), 1);
  r.Set("flag", false);
  EXPECT_EQ(r.CustomData["flag"], "0");
  r.Set("ratio", 2.5);
  EXPECT_EQ(r.CustomData["ratio"], "2.5");
  r.Set("tenth", 0.1f);
  // The float is written in its short form. Widened to a double first, it would show digits such
  // as 0.10000000149.
  EXPECT_EQ(r.CustomData["tenth"], "0.1");
  r.Set("count", -42);
  EXPECT_EQ(r.Get("count", 0), -42);
  r.Set("json", std::string("{\"cardIndexes\":[1,2]}"));
  EXPECT_EQ(r.Get<std::string>("json", ""), "{\"cardIndexes\":[1,2]}");
  EXPECT_EQ(r.Get("json", 3), 3);
  // Other result types give the default.
  EXPECT_EQ(r.Get<long long>("count", 9), 9);

  BoostRecord b;
  b.Set("name", "Boost_CoinUp");
  EXPECT_EQ(b.Get("name", ""), "Boost_CoinUp");
  // Looks up a key that was never set, so the default comes back.
  EXPECT_EQ(b.Get("1", 0), 0);
}

TEST(UserData, StageAndUpgradeCounters) {
  UpgradeRecord drill;
  // Three parts at level 5 are not enough. The fourth has no entry yet, and a missing part counts
  // as not being at the maximum.
  drill.UpgradeMap = {{E_DrillParts::Body, 5}, {E_DrillParts::Booster, 5}, {E_DrillParts::Core, 5}};
  EXPECT_FALSE(drill.AreAllCardsMaxLevel());
  drill.UpgradeMap[E_DrillParts::Drill] = 5;
  EXPECT_TRUE(drill.AreAllCardsMaxLevel());
  drill.UpgradeMap[E_DrillParts::Core] = 4;
  EXPECT_FALSE(drill.AreAllCardsMaxLevel());
  // The stage is passed in because this record does not take it from the GameRecord. A stage
  // without an entry, such as 3, reads as 0.
  drill.IncrementCardUpgradeForCurrentStage(2);
  EXPECT_EQ(drill.GetCardUpgradesForStage(2), 1);
  EXPECT_EQ(drill.GetCardUpgradesForStage(3), 0);
  // Card levels last for one stage only and are emptied when it advances.
  drill.OnStageAdvance();
  EXPECT_TRUE(drill.UpgradeMap.empty());

  GameRecord stage;
  stage.Stage = 3;
  // Here the stage comes from the record's own Stage, so two calls at stage 3 give the single
  // entry 3 with count 2.
  stage.IncrementUnlimitedUpgradeForCurrentStage();
  stage.IncrementUnlimitedUpgradeForCurrentStage();
  EXPECT_EQ(stage.UnlimitedUpgradesPerStage, (std::map<int, int>{{3, 2}}));
  EXPECT_EQ(stage.GetUnlimitedUpgradesForStage(4), 0);

  PurchaseRecord purchase;
  // The count starts at 1 and the time at the smallest date, so both effects of the next call can
  // be seen: the count goes to 2 and the time is set anew, in UTC.
  purchase.Init(4, 1, DateTime::MinValue);
  purchase.IncPurchaseCount();
  EXPECT_EQ(purchase.PurchaseCount, 2);
  EXPECT_EQ(purchase.PurchaseTime.Kind(), DateTimeKind::Utc);
  EXPECT_GT(purchase.PurchaseTime, DateTime(2020, 1, 1));
}

}  // namespace
