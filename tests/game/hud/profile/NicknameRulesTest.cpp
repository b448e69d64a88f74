/*
 * Drives the nickname editor through its confirm button and checks what that leaves behind: the
 * open alerts, the player record and the rank list. A table of names covers each refusal and which
 * rule wins when two apply, with the word list put into the popup by hand. The later tests leave
 * the loading to the popup, once with the resource missing and once with a slow load. A rank race
 * takes two parts, a fake event service and a list written into the record, and both must be there
 * before the confirm.
 */
#include "engine/ui/InputField.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/EventRecord.h"
#include "game/core/ScriptLocalization.h"
#include "game/events/RankUser.h"
#include "game/hud/profile/EditNickNamePopup.h"
#include "tests/game/hud/profile/PlayerPopupTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using SL = ScriptLocalization::Common;

class NicknameRulesTest : public profile_test::PlayerPopupTest {
 protected:
  // A running rank race whose list holds the player (named `myName`) and the bot `botName`.
  void RunRankRace(const std::string& myName, const std::string& botName) {
    // The race exists for the popup only when both halves agree: the service names the running
    // event, and the record holds that event's list under the same key with "_v1" added.
    events->SetCurrent(E_EventType::Event_Rank, "Event_PrestigeClub");
    IEventService::Use(events);
    std::vector<RankUser> users(2);
    users[0].BotId = "bot_1";
    users[0].Nickname = botName;
    users[0].Score = 50;
    users[1].Nickname = myName;
    users[1].IsMe = true;
    users[1].Score = 10;
    record->EventRecordMap["Event_PrestigeClub_v1"].Set("RankList", RankUser::ToJson(users));
  }
  // The event service is installed globally, so it is taken out before the base fixture goes;
  // otherwise the fake and its race would still be in use afterwards.
  void TearDown() override {
    IEventService::Use(nullptr);
    PlayerPopupTest::TearDown();
  }
  std::vector<RankUser> StoredRankList() {
    return RankUser::FromJson(record->EventRecordMap["Event_PrestigeClub_v1"].Get("RankList", ""));
  }

  std::shared_ptr<player_test::FakeEventService> events = std::make_shared<player_test::FakeEventService>();
};

// One row of the table. The members with defaults come last, so that a row states them only where
// it differs: most rows run with a two-word list, the onboarding unfinished and no race.
struct NameCase {
  const char* what;
  std::string name;
  std::optional<std::string> refusal;  // the alert; none when the name is taken
  std::string badWords = "admin\nmoderator";
  bool onboardingDone = false;
  bool rankRace = false;
};

TEST_F(NicknameRulesTest, EachRuleInItsOrderWithItsAlert) {
  // The alert of this rule quotes the offending syllable in place of "{word}". The rows that
  // expect it, "닭고기" and "닭", both offend with the same syllable, so one text serves them.
  const std::string rule2 = ComponentExtensions::ReplaceFirst(SL::Common_Name_Rule_2(), "{word}", "닭");
  // Length is counted in characters and not in bytes: ten Hangul syllables take 30 bytes and pass,
  // eleven fail. Rows that break two rules fix the order: "닭." has a symbol and a double final and
  // gets the symbol's alert, while "닭" has a double final and is also too short, and gets the
  // double final's alert.
  const std::vector<NameCase> cases = {
      {"empty", "", SL::Common_Name_Rule_3()},
      {"one unit", "A", SL::Common_Name_Rule_3()},
      {"two units", "AB", std::nullopt},
      {"ten units", "ABCDEFGHIJ", std::nullopt},
      {"eleven units", "ABCDEFGHIJK", SL::Common_Name_Rule_4()},
      {"ten Hangul syllables (30 bytes)", "가나다라마바사아자차", std::nullopt},
      {"eleven Hangul syllables", "가나다라마바사아자차카", SL::Common_Name_Rule_4()},
      {"a space", "Ab Cd", SL::Common_Name_Rule_1()},
      {"a dot", "Ab.Cd", SL::Common_Name_Rule_1()},
      {"an underscore", "Ab_Cd", std::nullopt},
      {"a hyphen", "Ab-Cd", std::nullopt},
      {"an at sign", "Ab@Cd", std::nullopt},
      {"a number sign", "Ab#Cd", std::nullopt},
      {"digits", "Ab12", std::nullopt},
      {"final ㄺ", "닭고기", rule2},
      {"final ㅆ", "있다", std::nullopt},
      {"final ㄱ", "각자", std::nullopt},
      {"full-width letters", "ＡＢ", std::nullopt},
      {"a listed word in another case", "xADMINx", SL::Common_Name_Rule_1()},
      {"a list with a trailing newline", "Player", std::nullopt, "admin\r\nmoderator\n"},
      {"a list of blank lines only", "Player", std::nullopt, "\n \n"},
      {"a bad word before a bad length", "admin", SL::Common_Name_Rule_1(), "admin"},
      {"a symbol before a double final", "닭.", SL::Common_Name_Rule_1()},
      {"a double final before a bad length", "닭", rule2},
      {"a bot's name in the race", "Rival", SL::Common_Name_Rule_5(), "admin", true, true},
      {"one's own name in the race", "Me", SL::Common_Name_Rule_5(), "admin", true, true},
      {"a bot's name before the onboarding", "Rival", std::nullopt, "admin", false, true},
  };
  // The cases share one record and one popup layer, so everything an earlier case may have changed
  // is put back first: the name, the changed flag, the completed steps and the event service.
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    record->userName = "Me";
    record->IsChangeUserName = false;
    record->TutorialProgress.CompletedSteps.clear();
    if (c.onboardingDone) record->TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
    IEventService::Use(nullptr);
    if (c.rankRace) RunRankRace("Me", "Rival");
    auto* popup = Open<EditNickNamePopup>(EditNickNamePopup::KEY);
    ASSERT_NE(popup, nullptr);
    // With the list already set, the confirm does not depend on the shipped resource, and each row
    // can bring its own words.
    popup->lines = EditNickNamePopup::SplitWordList(c.badWords);  // the list as loaded from the resource
    popup->inputField->SetText(c.name);
    Press(*popup, "ConfirmButton");
    Frames(5);

    // A refusal must leave no trace except its alert: the record keeps "Me", the editor stays
    // open, and the typed text is still there to be corrected.
    if (c.refusal) {
      EXPECT_EQ(Alerts(), std::vector<std::string>{*c.refusal});
      EXPECT_EQ(record->userName, "Me");
      EXPECT_FALSE(record->IsChangeUserName);
      EXPECT_TRUE(Layer().IsShowDialog(EditNickNamePopup::KEY));
      EXPECT_EQ(popup->inputField->GetText(), c.name);
    } else {
      EXPECT_EQ(record->userName, c.name);
      EXPECT_TRUE(record->IsChangeUserName);
      // The success alert belongs to players past the onboarding. The accepted rows all leave the
      // onboarding unfinished, so they expect no alert; the next test covers the announced rename.
      EXPECT_EQ(Alerts(),
                c.onboardingDone ? std::vector<std::string>{SL::Common_Name_Updated()} : std::vector<std::string>{});
      Frames(30);
      EXPECT_FALSE(Layer().IsShowDialog(EditNickNamePopup::KEY));
    }
    CloseAll();
  }
}

// The race list has its own copy of the player's name, so a rename has to change both. The entry
// marked IsMe becomes "Newbie", while the bot's entry and the order of the list stay as they were.
TEST_F(NicknameRulesTest, ATakenNameRenamesTheOwnRaceEntryIsSavedWithTheFileAndCloses) {
  record->TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
  record->userName = "Me";
  RunRankRace("Me", "Rival");
  auto* popup = Open<EditNickNamePopup>(EditNickNamePopup::KEY);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->inputField->GetText(), "Me");
  EXPECT_EQ(popup->placeHolder->GetText(), "Me");
  popup->inputField->SetText("Newbie");
  Press(*popup, "ConfirmButton");
  Frames(5);
  EXPECT_EQ(Alerts(), std::vector<std::string>{SL::Common_Name_Updated()});
  const std::vector<RankUser> list = StoredRankList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Nickname, "Rival");
  EXPECT_EQ(list[1].Nickname, "Newbie");
  EXPECT_TRUE(list[1].IsMe);
  // The save reaches the file some time after the confirm, hence the wait of up to a second. The
  // is_object check comes first because the stored record is null until something has been saved.
  ASSERT_TRUE(
      RunUntil([&] { return StoredRecord().is_object() && StoredRecord().value("userName", "") == "Newbie"; }, 1));
  EXPECT_TRUE(StoredRecord().value("IsChangeUserName", false));
  Frames(30);
  EXPECT_FALSE(Layer().IsShowDialog(EditNickNamePopup::KEY));
}

TEST_F(NicknameRulesTest, TheWordListLoadsAtTheFirstConfirmAndAgainAfterAMissingOne) {
  eng::Assets& assets = Engine().Service<eng::Assets>();
  assets.FailKey(EditNickNamePopup::BAD_WORD_KEY, "not there");
  auto* popup = Open<EditNickNamePopup>(EditNickNamePopup::KEY);
  ASSERT_NE(popup, nullptr);
  // "Admin7" contains a word that the shipped list refuses, so its acceptance shows that the check
  // was skipped and not merely passed.
  popup->inputField->SetText("Admin7");
  Press(*popup, "ConfirmButton");
  Frames(5);
  EXPECT_FALSE(popup->lines.has_value());  // no list this time: the bad-word check is skipped
  EXPECT_EQ(record->userName, "Admin7");
  CloseAll();

  // The failed load must not be remembered: a newly opened editor asks for the resource again, and
  // the same word in mixed case is now refused, which leaves "Admin7" from the first half in the
  // record.
  assets.ClearFailure(EditNickNamePopup::BAD_WORD_KEY);
  popup = Open<EditNickNamePopup>(EditNickNamePopup::KEY);
  ASSERT_NE(popup, nullptr);
  popup->inputField->SetText("xAdMiNx");
  Press(*popup, "ConfirmButton");
  Frames(5);
  ASSERT_TRUE(popup->lines.has_value());  // the shipped list, which holds no empty word
  EXPECT_FALSE(popup->lines->empty());
  for (const std::string& word : *popup->lines) EXPECT_FALSE(word.empty());
  EXPECT_EQ(Alerts(), std::vector<std::string>{SL::Common_Name_Rule_1()});
  EXPECT_EQ(record->userName, "Admin7");
}

TEST_F(NicknameRulesTest, ClosingTheEditorDuringTheListLoadHidesTheSpinnerAndChangesNothing) {
  // The one-second load leaves a window in which to close the editor: after two frames the spinner
  // is up and the confirm is still waiting for its list.
  Engine().Service<eng::Assets>().SetLatency(EditNickNamePopup::BAD_WORD_KEY, eng::LoadLatency::Seconds(1));
  record->userName = "Me";
  auto* popup = Open<EditNickNamePopup>(EditNickNamePopup::KEY);
  ASSERT_NE(popup, nullptr);
  popup->inputField->SetText("Newbie");
  Press(*popup, "ConfirmButton");
  Frames(2);
  EXPECT_TRUE(Layer().IsShowLoading());
  Layer().CloseAllPopup();
  // Runs past the end of the load, so that the rest of the confirm has its chance to act on a
  // popup that is already closed.
  Advance(1.5);
  EXPECT_FALSE(Layer().IsShowLoading());
  EXPECT_FALSE(Layer().IsShowDialog(EditNickNamePopup::KEY));
  EXPECT_EQ(record->userName, "Me");
}

}  // namespace
