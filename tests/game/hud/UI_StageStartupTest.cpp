/*
 * Checks which HUD elements are shown as the stage starts, depending on how far the player's
 * onboarding has come, and how they appear when a milestone completes later. The tests set
 * tutorial progress, build a HUD with its elements shown or hidden beforehand, and run two frames
 * for the start logic. Completion events are then fired through TutorialEvents, and the HUD
 * answers them at once. Active state tells whether an element is revealed, and its scale whether
 * it popped.
 */
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/TutorialEvents.h"
#include "tests/game/hud/HudTestSupport.h"

namespace {

class UI_StageStartupTest : public hud_test::HudTest {
 protected:
  static float Scale(const eng::GameObject* go) { return go->GetTransform().LocalScale().x; }
};

TEST_F(UI_StageStartupTest, ANewPlayerSeesTheFirstRunShapeAndTheOnboardingStarts) {
  InitPopups();
  // The elements begin shown, so finding them inactive below proves that the HUD hid them.
  hud_test::FakeHud f = hud_test::BuildFakeHud(true, {"Harvest_Event_Shown"}, {"Harvest_Event_Hidden"});
  Frames(2);
  for (eng::GameObject* go : {f.mult, f.desc, f.upgrade, f.shield, f.boosts})
    EXPECT_FALSE(go->ActiveSelf()) << go->Name();
  // Locked event families keep the scene's state.
  EXPECT_TRUE(f.Child("EventButtons/Harvest_Event_Shown")->ActiveSelf());
  EXPECT_FALSE(f.Child("EventButtons/Harvest_Event_Hidden")->ActiveSelf());
  EXPECT_TRUE(logs.Contains("[UI_Stage] Starting onboarding..."));
  EXPECT_EQ(logs.Count("[Onboarding] Loading JSON..."), 1);
  EXPECT_TRUE(logs.Contains("[Onboarding] Starting new onboarding sequence"));
  EXPECT_TRUE(OnboardingSequence::IsActive());
}

TEST_F(UI_StageStartupTest, ARunningOnboardingIsToldTheSceneIsBack) {
  // Set before the HUD exists, so its start finds an onboarding in progress and notifies it
  // instead of loading the sequence again.
  OnboardingSequence::GetState().isActive = true;
  hud_test::BuildFakeHud();
  Frames(2);
  EXPECT_EQ(logs.Count("[Onboarding] Scene return notified but not waiting - resuming tutorial"), 1);
  EXPECT_FALSE(logs.Contains("[Onboarding] Loading JSON..."));
}

TEST_F(UI_StageStartupTest, EarlierMilestonesRevealTheirElementsBeforeTheOnboardingEnds) {
  // The first step reveals both the multiplier and its description, the second the shield. The
  // other two elements wait for progress that is not there.
  Complete({E_TutorialStep::Roll_Mult_Button, E_TutorialStep::FirstShield_Ready});
  hud_test::FakeHud f = hud_test::BuildFakeHud(false);
  Frames(2);
  EXPECT_TRUE(f.mult->ActiveSelf());
  EXPECT_TRUE(f.desc->ActiveSelf());
  EXPECT_TRUE(f.shield->ActiveSelf());
  EXPECT_FALSE(f.upgrade->ActiveSelf());
  EXPECT_FALSE(f.boosts->ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(f.desc), 1.f) << "the description shows without the pop";
}

TEST_F(UI_StageStartupTest, AfterTheOnboardingOnlyHiddenElementsPop) {
  CompleteOnboarding();
  hud_test::FakeHud f = hud_test::BuildFakeHud(true);
  // Hidden by hand as the one element with something to reveal; the rest stay shown and must keep
  // scale 1.
  f.upgrade->SetActive(false);
  Frames(2);
  EXPECT_TRUE(logs.Contains("[UI_Stage] Onboarding completed, showing all UI elements"));
  EXPECT_TRUE(f.upgrade->ActiveSelf());
  EXPECT_LT(Scale(f.upgrade), 0.5f) << "the pop starts at scale 0";
  EXPECT_FLOAT_EQ(Scale(f.shield), 1.f) << "a shown element is not animated";
  EXPECT_FLOAT_EQ(Scale(f.mult), 1.f);
  Advance(0.35);
  EXPECT_FLOAT_EQ(Scale(f.upgrade), 1.f);
  EXPECT_FALSE(logs.Contains("[Onboarding] Loading JSON..."));
}

TEST_F(UI_StageStartupTest, AMilestoneCompletedOnTheStagePopsItsElementOnce) {
  hud_test::FakeHud f = hud_test::BuildFakeHud(true);
  Frames(2);
  ASSERT_FALSE(f.upgrade->ActiveSelf());
  TutorialEvents::TriggerCompleted(E_TutorialStep::Upgrade_Complete);
  EXPECT_TRUE(f.upgrade->ActiveSelf());
  // Read without running a frame: the event shows the element immediately, at the pop's starting
  // scale.
  EXPECT_FLOAT_EQ(Scale(f.upgrade), 0.f);
  Advance(0.35);
  EXPECT_FLOAT_EQ(Scale(f.upgrade), 1.f);
  TutorialEvents::TriggerCompleted(E_TutorialStep::Upgrade_Complete);
  // A second pop would have put the scale back to 0 at this point, as the first one did.
  EXPECT_FLOAT_EQ(Scale(f.upgrade), 1.f) << "already shown: no second pop";
  // Other milestones reveal their own elements; an unrelated step changes nothing.
  TutorialEvents::TriggerCompleted(E_TutorialStep::Roll_Mult_Button);
  EXPECT_TRUE(f.mult->ActiveSelf());
  EXPECT_TRUE(f.desc->ActiveSelf());
  TutorialEvents::TriggerCompleted(E_TutorialStep::FirstAttack_Complete);
  EXPECT_FALSE(f.shield->ActiveSelf());
}

TEST_F(UI_StageStartupTest, AbsentElementsAreSkipped) {
  hud_test::FakeHud f = hud_test::BuildFakeHud(false);
  // Absence is tried in two forms: three references set to null, and a shield object destroyed
  // while the HUD may still refer to it.
  f.hud->upgradeButton = nullptr;
  f.hud->diceMultDesc = nullptr;
  f.hud->boostButtonContainer = nullptr;
  eng::DestroyImmediate(f.shield);
  Complete({E_TutorialStep::Roll_Mult_Button});
  Frames(2);
  CompleteOnboarding();
  // Runs the reveal a second time through the event path, after the start logic has already met
  // the same gaps.
  TutorialEvents::TriggerCompleted(E_TutorialStep::Onboarding_Complete);
  Frames(2);
  EXPECT_TRUE(f.mult->ActiveSelf());
  // The object still exists but the HUD no longer refers to it, so it stays as it was built, while
  // the multiplier is revealed as usual.
  EXPECT_FALSE(f.upgrade->ActiveSelf());
  EXPECT_FALSE(logs.HasError("[UI_Stage]"));
  EXPECT_EQ(f.hud->GetEventHud(""), nullptr);
}

}  // namespace
