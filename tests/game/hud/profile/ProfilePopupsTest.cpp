/*
 * Checks that the player's name, stars and avatar look the same wherever they are shown: in the
 * profile popup, in the editor and picker opened from it, and in profile widgets placed outside of
 * any popup. The tests change the record directly or through a popup and then read the texts,
 * sliders and sprites. Some changes must show at once, while the star count of a widget may wait
 * for its refresh, so the clock steps matter.
 */
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/hud/profile/EditNickNamePopup.h"
#include "game/hud/profile/MyProfileModal.h"
#include "game/hud/profile/MyProfileView.h"
#include "game/hud/profile/ProfileAvatarPopup.h"
#include "game/hud/profile/ProfileViewPopup.h"
#include "game/hud/profile/SelectAvatar.h"
#include "tests/game/hud/profile/PlayerPopupTestSupport.h"

#include <string>
#include <vector>

namespace {

class ProfilePopupsTest : public profile_test::PlayerPopupTest {
 protected:
  void SetUp() override {
    PlayerPopupTest::SetUp();
    // Rewards stand at 2 and 4 stars. The expected texts below follow from these two thresholds,
    // so changing them changes the numbers in the tests.
    player_test::FillStarRewards({{2, "Inc_MaxDice", 1}, {4, "Inc_MaxDice", 1}});
  }
};

TEST_F(ProfilePopupsTest, ANewPlayerSeesTheFirstRewardAndAChangedNameAtOnce) {
  // With 1 star the next reward is at 2: the text is "1/2", the slider stands at 0.5 and one star
  // is left to go.
  record->StarCount = 1;
  record->userName = "Me";
  auto* profile = Open<ProfileViewPopup>(ProfileViewPopup::KEY);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->nameText->GetText(), "Me");
  EXPECT_EQ(profile->starText->GetText(), "1/2");
  EXPECT_FLOAT_EQ(profile->starSlider->Value(), 0.5f);
  EXPECT_EQ(profile->untilNextStarCountText->GetText(), "Stars to the next reward: 1");
  for (const char* part : {"NameText", "EditNameButton", "MyStarButton", "MyProfileView"})
    EXPECT_NE(Part(*profile, part), nullptr) << part;

  Press(*profile, "EditNameButton");
  Frames(5);
  auto* editor = Layer().GetPopup(EditNickNamePopup::KEY)->GetComponent<EditNickNamePopup>();
  ASSERT_NE(editor, nullptr);
  // An empty list that is already set spares the editor the load, so the rename is through within
  // two frames.
  editor->lines = std::vector<std::string>{};
  editor->inputField->SetText("Newbie");
  Press(*editor, "ConfirmButton");
  Frames(2);
  EXPECT_EQ(profile->nameText->GetText(), "Newbie");
}

TEST_F(ProfilePopupsTest, EveryRewardReachedGivesAFullSlider) {
  // 5 stars are past the last reward at 4, so there is no next threshold to show: the text is the
  // bare count and the slider is full.
  record->StarCount = 5;
  auto* profile = Open<ProfileViewPopup>(ProfileViewPopup::KEY);
  ASSERT_NE(profile, nullptr);
  EXPECT_FLOAT_EQ(profile->starSlider->Value(), 1.f);
  EXPECT_EQ(profile->starText->GetText(), "5");
  EXPECT_EQ(profile->untilNextStarCountText->GetText(), "All Rewards Unlocked!");
}

TEST_F(ProfilePopupsTest, ChoosingAvatar7MarksOnlyItAndChangesEveryWidget) {
  record->AvatarIdx = 3;
  auto* profile = Open<ProfileViewPopup>(ProfileViewPopup::KEY);
  ASSERT_NE(profile, nullptr);
  // A second widget outside the popup, to show that the choice reaches every widget and not only
  // the one in the open profile.
  eng::RectTransform& elsewhere = eng::RectTransform::Create("Elsewhere");
  MyProfileView& other = MyProfileView::Build(elsewhere, false);
  Frames(2);
  EXPECT_EQ(other.profileImage->SpriteKey(), "Avatar_3");

  // A tap on the profile's widget opens the picker.
  Press(*profile, "MyProfileView");
  Frames(5);
  auto* picker = Layer().GetPopup(ProfileAvatarPopup::KEY)->GetComponent<ProfileAvatarPopup>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->avatars.size(), 20u);
  // Collects the numbers of the entries whose mark is shown. A missing entry gives its negative
  // number, so the comparison fails and the message tells which one is absent.
  auto marked = [&] {
    std::vector<int> on;
    for (int i = 1; i <= 20; ++i) {
      eng::GameObject* entry = Part(*picker, "AvatarContainer/Avatar_" + std::to_string(i));
      if (!entry) return std::vector<int>{-i};
      if (entry->GetTransform().Find("Selected")->GetGameObject().ActiveSelf()) on.push_back(i);
    }
    return on;
  };
  EXPECT_EQ(marked(), std::vector<int>{3});

  Press(*picker, "AvatarContainer/Avatar_7");
  EXPECT_EQ(record->AvatarIdx, 7);
  EXPECT_EQ(marked(), std::vector<int>{7});
  for (MyProfileView* view : eng::GameObject::FindObjectsOfType<MyProfileView>())
    EXPECT_EQ(view->profileImage->SpriteKey(), "Avatar_7");
  // Shows that the loop above did cover both widgets; over an empty list it would have passed
  // without checking anything.
  EXPECT_EQ(eng::GameObject::FindObjectsOfType<MyProfileView>().size(), 2u);
  EXPECT_TRUE(Layer().IsShowDialog(ProfileAvatarPopup::KEY));  // the picker stays open
  EXPECT_TRUE(StoredRecord().is_null());                       // stored with the next save
}

TEST_F(ProfilePopupsTest, TheWidgetRefreshesEverySecondForItsLifeAndTheModalFollowsItsEnabling) {
  record->StarCount = 4;
  eng::RectTransform& holder = eng::RectTransform::Create("Holder");
  MyProfileView& view = MyProfileView::Build(holder, false);
  Frames(2);
  EXPECT_EQ(view.starText->GetText(), "4");
  record->StarCount = 6;
  // The refresh comes once a second: after 0.5 s the old "4" must still be there, and after 1.1 s
  // the "6" is.
  Advance(0.5);
  EXPECT_EQ(view.starText->GetText(), "4");
  Advance(0.6);
  EXPECT_EQ(view.starText->GetText(), "6");
  // Destroys the widget with its holder and then runs past the time of the next refresh, when a
  // loop that outlived it would reach for a destroyed object.
  eng::DestroyImmediate(&holder.GetGameObject());
  Advance(1.5);  // the loop ends with the widget

  eng::GameObject& close = eng::GameObject::Create("Close");
  auto& modal = eng::GameObject::Create("Modal").AddComponent<MyProfileModal>();
  modal.closeButton = &close;
  modal.SetEnabled(false);
  EXPECT_FALSE(close.ActiveSelf());
  modal.SetEnabled(true);
  EXPECT_TRUE(close.ActiveSelf());
}

}  // namespace
