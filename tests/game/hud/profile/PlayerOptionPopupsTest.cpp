/*
 * Opens the option, review, dice refill and event notice popups on the real popup layer, presses
 * their buttons and checks what reaches the outside: the record and its file, the preferences
 * file, the haptics and sound switches, the analytics events and the fake ad and review services.
 * The fakes answer only when a test tells them to, so a test can look at the state between a press
 * and its answer. Rewards and closings run over time, and the tests either step the clock by a
 * fixed span or wait for a condition with a limit. A last table opens every player popup by its
 * key and looks up the objects that scripts find by name.
 */
#include "engine/audio/Haptics.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "game/core/E_AdReward.h"
#include "game/core/E_ResetType.h"
#include "game/core/LocalPreferences.h"
#include "game/core/ScriptLocalization.h"
#include "game/hud/profile/DiceChargePopup.h"
#include "game/hud/profile/Event_OpenPopup.h"
#include "game/hud/profile/OptionPopup.h"
#include "game/hud/profile/ReviewPopup.h"
#include "game/hud/profile/SaveDataPopup.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/SoundManager.h"
#include "game/ui/ToggleController.h"
#include "tests/game/hud/profile/PlayerPopupTestSupport.h"

#include <string>
#include <variant>
#include <vector>

namespace {

class PlayerOptionPopupsTest : public profile_test::PlayerPopupTest {
 protected:
  LargeNumber Dice() { return UDS().GetItemCount(E_ItemType::Dice); }
  // Finds the first event of that name, or null while none has been logged, so it can also serve
  // as the condition of a wait. The pointer leads into the fake's own list and should be used at
  // once, not kept.
  const sdk::FakeCloudAnalytics::Event* Event(const std::string& name) {
    for (const auto& e : cloud->events)
      if (e.name == name) return &e;
    return nullptr;
  }
  static std::string Param(const sdk::FakeCloudAnalytics::Event& e, const std::string& name) {
    for (const auto& p : e.parameters)
      if (p.name == name)
        return std::holds_alternative<std::string>(p.value) ? std::get<std::string>(p.value)
                                                            : std::to_string(std::get<std::int64_t>(p.value));
    return "<none>";
  }
};

// The reward is due one second after the opening and does not depend on the popup still being
// there. The two steps bracket that moment: nothing is paid at 0.7 s, and the 30 dice are there at
// 1.2 s.
TEST_F(PlayerOptionPopupsTest, TheReviewRewardIsPaidOnceASecondAfterOpeningEvenWhenClosedAtOnce) {
  record->Inventory[E_ItemType::Dice] = LargeNumber(0);
  auto* popup = Open<ReviewPopup>(ReviewPopup::KEY);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->maxDiceText.front()->GetText(), "+30");
  Layer().CloseAllPopup();
  Advance(0.7);
  EXPECT_FALSE(record->HasReceivedReviewDiceReward);
  EXPECT_EQ(Dice(), LargeNumber(0));
  Advance(0.5);
  EXPECT_TRUE(record->HasReceivedReviewDiceReward);
  EXPECT_EQ(Dice(), LargeNumber(30));
  ASSERT_TRUE(RunUntil([&] { return Layer().IsShowDialog(RewardPopup::KEY); }, 2));
  Advance(3);
  Layer().CloseAllPopup();
  // The completion message is awaited only after the reward popup has been shown and closed.
  ASSERT_TRUE(RunUntil([&] { return logs.Contains("[ReviewPopup] 리뷰 주사위 보상 지급 완료: 30개"); }, 2));

  // On a second opening the received flag is already set, so even after 1.5 s the dice stay at 30
  // and no reward popup comes up.
  CloseAll();
  ASSERT_NE(Open<ReviewPopup>(ReviewPopup::KEY), nullptr);
  Advance(1.5);
  EXPECT_EQ(Dice(), LargeNumber(30));
  EXPECT_FALSE(Layer().IsShowDialog(RewardPopup::KEY));
}

TEST_F(PlayerOptionPopupsTest, RatingLaunchesTheReviewOrOpensOnlyAnHttpsStorePage) {
  // Marks the reward as received, so that its payment and popup do not come up in the middle of
  // the rating steps.
  record->HasReceivedReviewDiceReward = true;
  auto* popup = Open<ReviewPopup>(ReviewPopup::KEY);
  ASSERT_NE(popup, nullptr);
  Press(*popup, "RateButton");
  EXPECT_TRUE(Layer().IsShowLoading());
  // The answer carries success, the review info and an error. On success the info must be handed
  // on unchanged to the launch, and no store page is opened.
  ASSERT_TRUE(review->Answer({true, "info-1", ""}));
  Frames(2);
  EXPECT_FALSE(Layer().IsShowLoading());
  EXPECT_EQ(review->launches, std::vector<std::string>{"info-1"});
  EXPECT_TRUE(review->openedPages.empty());

  // When no review can be had, the rating falls back to the store page from the settings.
  Press(*popup, "RateButton");
  ASSERT_TRUE(review->Answer({false, "", "ReviewUnavailable"}));
  EXPECT_EQ(review->openedPages,
            std::vector<std::string>{eng::Environment::Get().GetSettings().GetString("review.store_url")});

  // With a plain http address the same fallback opens nothing: the count stays at the one page
  // opened before.
  eng::Environment::Get().GetSettings().SetString("review.store_url", "http://store.example/app");
  Press(*popup, "RateButton");
  ASSERT_TRUE(review->Answer({false, "", "ReviewUnavailable"}));
  EXPECT_EQ(review->openedPages.size(), 1u);
  EXPECT_TRUE(Layer().IsShowDialog(ReviewPopup::KEY));  // the popup stays open
}

TEST_F(PlayerOptionPopupsTest, ARewardedAdPaysTheDiceCountsDownAndCloses) {
  // One of the day's two ads is recorded as used beforehand, so the popup starts at "1/2". The ad
  // watched below is the last one and brings the text to "0/2" and the daily count to 2.
  UDS().AddAdRewardRecord(E_AdReward::Refill_Dice, E_ResetType::Daily);
  record->Inventory[E_ItemType::Dice] = LargeNumber(0);
  auto* popup = Open<DiceChargePopup>(DiceChargePopup::KEY);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->leftAdsCount->GetText(), "1/2");
  EXPECT_EQ(popup->maxDiceText.front()->GetText(), "+30");
  EXPECT_NE(Part(*popup, "LeftAdsCount"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return Event("m_ads_popup") != nullptr; }, 1));
  EXPECT_EQ(Param(*Event("m_ads_popup"), "idx"), "Refill_Dice");
  EXPECT_EQ(Param(*Event("m_ads_popup"), "stage"), "1");
  EXPECT_EQ(Param(*Event("m_ads_popup"), "level"), std::to_string(record->StarCount));

  // A failed ad and a skipped one leave the popup as it was.
  for (auto result : {ads_test::Outcome::Failed, ads_test::Outcome::Skipped}) {
    Press(*popup, "AdsButton");
    ASSERT_TRUE(ads_test::PlayShownAd(*this, *ad, result));
    Frames(3);
    EXPECT_EQ(Dice(), LargeNumber(0));
    EXPECT_EQ(popup->leftAdsCount->GetText(), "1/2");
    EXPECT_TRUE(Layer().IsShowDialog(DiceChargePopup::KEY));
  }
  EXPECT_EQ(Alerts(), std::vector<std::string>{ScriptLocalization::AlertMsg::Msg_No_Ads()});  // the failure only
  // Clears the alert of the failed ad before the attempt that succeeds.
  Layer().ClosePopup(AlertPopup::ALERT_KEY);
  Frames(30);

  Press(*popup, "AdsButton");
  ASSERT_TRUE(ads_test::PlayShownAd(*this, *ad, ads_test::Outcome::Rewarded));
  EXPECT_EQ(Dice(), LargeNumber(30));
  EXPECT_EQ(popup->leftAdsCount->GetText(), "0/2");
  // The ad and the dice it paid reach the file together.
  auto storedDice = [&] {
    // Reads the dice back through the stored file and not from the live record. The -1 stands for
    // "nothing stored yet"; it can never equal the 30 waited for, so the wait simply goes on.
    const nlohmann::json stored = StoredRecord();
    return stored.is_object() ? stored.get<UserData>().Inventory[E_ItemType::Dice] : LargeNumber(-1);
  };
  ASSERT_TRUE(RunUntil([&] { return storedDice() == LargeNumber(30); }, 1));
  EXPECT_EQ(UDS().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily), 2);
  ASSERT_TRUE(RunUntil([&] { return !Layer().IsShowDialog(DiceChargePopup::KEY); }, 2));
  ASSERT_TRUE(RunUntil([&] { return Layer().IsShowDialog(RewardPopup::KEY); }, 2));
}

TEST_F(PlayerOptionPopupsTest, TheSwitchesStoreAtOnceAndVibrationOffReachesTheHaptics) {
  auto* popup = Open<OptionPopup>(OptionPopup::KEY);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->bgmToggle->isOn);
  EXPECT_TRUE(popup->vibeToggle->isOn);
  // Each switch looks as it stands.
  for (ToggleController* t : {popup->bgmToggle.TryGet(), popup->sfxToggle.TryGet(), popup->vibeToggle.TryGet()})
    EXPECT_EQ(t->toggleBgImage->GetColor(), t->onColorBg);
  ASSERT_TRUE(OptionPopup::IsVibeOn());
  auto& haptics = Engine().Service<eng::Haptics>();
  ASSERT_TRUE(haptics.IsEnabled());

  Press(*popup, "VibeToggle");
  Press(*popup, "BgmToggle");
  // Both switches are awaited together; the sound effects switch is not touched and must still be
  // on afterwards, which shows that the switches are stored separately.
  ASSERT_TRUE(RunUntil([&] { return !popup->vibeToggle->isOn && !popup->bgmToggle->isOn; }, 2));
  EXPECT_FALSE(OptionPopup::IsVibeOn());
  EXPECT_FALSE(haptics.IsEnabled());
  EXPECT_FALSE(SoundManager::Instance()->IsBgmOn());
  EXPECT_TRUE(SoundManager::Instance()->IsSfxOn());
  // Stored in the preferences file, from which the next start-up sets the haptics switch.
  const eng::Preferences nextStart(DataFolder() / LocalPreferences::FILE_NAME);
  EXPECT_EQ(nextStart.GetInt("vibe_on", 1), 0);
  EXPECT_EQ(nextStart.GetInt("bgm_on", 1), 0);
}

TEST_F(PlayerOptionPopupsTest, RestoreFailsWithItsAlertAndTheButtonStaysDisabled) {
  auto* popup = Open<OptionPopup>(OptionPopup::KEY);
  ASSERT_NE(popup, nullptr);
  Press(*popup, "RestoreButton");
  Frames(5);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Purchases could not be restored."});
  EXPECT_FALSE(popup->restoreBtn->IsInteractable());
  EXPECT_FALSE(Layer().IsShowLoading());
  // The first alert has to be gone before the second press, or the check for no alerts could not
  // tell an old one from a new one.
  Layer().ClosePopup(AlertPopup::ALERT_KEY);
  Frames(30);
  Press(*popup, "RestoreButton");  // disabled: no second restore
  Frames(5);
  EXPECT_TRUE(Alerts().empty());

  Press(*popup, "SaveButton");
  ASSERT_TRUE(RunUntil([&] { return Layer().IsShowDialog(SaveDataPopup::KEY); }, 2));
}

// Both notices are the same component under different keys, so the close is checked by key.
TEST_F(PlayerOptionPopupsTest, TheEventNoticeClosesOnItsMoveButton) {
  for (const char* key : {Event_OpenPopup::EGG_DROP_KEY, Event_OpenPopup::TREASURE_HUNTER_KEY}) {
    SCOPED_TRACE(key);
    auto* popup = Open<Event_OpenPopup>(key);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->eventType, E_EventType::Event_MiniGame);
    EXPECT_NE(Part(*popup, "CloseButton"), nullptr);
    Press(*popup, "MoveButton");
    ASSERT_TRUE(RunUntil([&] { return !Layer().IsShowDialog(key); }, 2));
  }
}

}  // namespace

namespace {

TEST_F(PlayerOptionPopupsTest, EveryPopupHasItsCloseButtonAndTheNamesScriptsUse) {
  // Without this the review popup in the table would pay its reward a second after opening, and
  // the reward popup could appear over a later row.
  record->HasReceivedReviewDiceReward = true;
  const std::vector<std::pair<const char*, std::vector<std::string>>> popups = {
      {"PopupProfileModify", {"NameText", "EditNameButton", "MyStarButton", "MyProfileView"}},
      {"PopupEditName", {"InputField", "ConfirmButton"}},
      {"PopupProfileAvatar", {"AvatarContainer/Avatar_1", "AvatarContainer/Avatar_20"}},
      {"PopupOption", {"BgmToggle", "SfxToggle", "VibeToggle", "RestoreButton", "SaveButton"}},
      {"PopupSaveData", {}},
      {"PopupReview", {}},
      {"PopupLack_Dice_Ad", {"LeftAdsCount"}},
      {"Popup_Event_EggDrop_Open", {}},
      {"Popup_Event_TreasureHunter_Open", {}},
  };
  // Each popup is opened through the common base type, so one loop serves them all. The names are
  // paths below the popup's panel, as Part looks them up, and each popup is closed before the next
  // one opens.
  for (const auto& [key, names] : popups) {
    SCOPED_TRACE(key);
    PopupRoot* popup = Open<PopupRoot>(key);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(Part(*popup, "CloseButton"), nullptr);
    for (const std::string& name : names) EXPECT_NE(Part(*popup, name), nullptr) << name;
    CloseAll();
  }
}

}  // namespace
