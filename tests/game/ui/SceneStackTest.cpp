/*
 * Drives the SceneStackManager through pushes, pops, a reload and failures, with small scenes that
 * hold just a camera. A push that saves puts the current scene's name on the stack at once, while
 * the switch itself goes on over many frames behind a curtain and, if asked, an overlay whose
 * video has to end first. The tests therefore check the stack right after the call, then run the
 * engine until the current switch completes and look at the active scene.
 */
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SceneStackManager.h"
#include "engine/core/Scheduler.h"
#include "game/ui/ITransitionOverlay.h"
#include "game/ui/PopupRoot.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* INTRO_KEY = "Transition_Intro";

// An overlay whose video gate opens `gateSeconds` after its creation (never when negative).
class GateOverlay : public PopupRoot, public ITransitionOverlay {
 public:
  double gateSeconds = 2.0;
  bool IsVideoPlaying() const override { return playing; }

  static eng::GameObject& Build(const std::string& key, double gateSeconds, eng::Transform* parent) {
    eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent);
    // The root is inactive while the component is added, so Awake runs only on the activation
    // below, when gateSeconds already has its value. Otherwise Awake would read the default of
    // 2.0.
    root.SetActive(false);
    root.AddComponent<GateOverlay>().gateSeconds = gateSeconds;
    root.SetActive(true);
    return root;
  }

 protected:
  void Awake() override {
    PopupRoot::Awake();
    // Zero means that the gate is open from the start, a positive value opens it after that time,
    // and a negative one leaves playing true for good because no timer is started.
    playing = gateSeconds != 0;
    if (gateSeconds > 0) OpenLater().Forget();
  }

 private:
  eng::Task<void> OpenLater() {
    // The token ends the wait when the overlay is destroyed, so the line after it does not write
    // to an object that is gone.
    co_await eng::Delay(gateSeconds, DestroyToken());
    playing = false;
  }
  bool playing = false;
};

// The switches replace the scene, so each registered one brings its own tagged main camera.
void SceneWithCamera(eng::Scene&) {
  eng::GameObject& cam = eng::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<eng::Camera>();
}

class SceneStackTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    for (const char* name : {"1_MainScene", "2_UserAttackScene", "3_UserStealScene"})
      Engine().RegisterScene(name, SceneWithCamera);
    // The first scene is loaded and given a frame before the popup layer is built, and the names
    // must be registered before any load asks for them.
    Engine().LoadScene("1_MainScene");
    Frames(1);
    InitPopupLayer();
    // A 2 s intro, and one that never ends.
    Engine().Service<eng::Assets>().RegisterPrefab(INTRO_KEY, [](eng::Transform* parent) -> eng::GameObject& {
      return GateOverlay::Build(INTRO_KEY, 2.0, parent);
    });
    Engine().Service<eng::Assets>().RegisterPrefab("Transition_Endless", [](eng::Transform* parent) -> eng::GameObject& {
      return GateOverlay::Build("Transition_Endless", -1.0, parent);
    });
  }
  SceneStackManager& Stack() { return *SceneStackManager::Instance(); }
  std::string Active() { return Engine().ActiveScene().Name(); }
  // A switch that failed counts as completed too, so a test also has to check the active scene or
  // the task's success.
  bool SwitchDone() { return Stack().CurrentSwitch().IsCompleted(); }
};

TEST_F(SceneStackTest, IntoARaidWithItsIntroAndBack) {
  std::vector<std::string> journal;
  Stack().PushSceneWithOverlay(
      "2_UserAttackScene", INTRO_KEY, true,
      [&] {
        // Noting the active scene and the curtain inside the callback shows that it runs while the
        // screen is covered and before the scenes change.
        journal.push_back("covered in " + Active() +
                          (PopupManager::Instance()->IsShowTransition() ? " (curtain)" : ""));
      },
      [&] { journal.push_back("opened in " + Active()); });
  // The scene to return to is on the stack as soon as the call returns, long before the new scene
  // is active.
  EXPECT_EQ(Stack().Stack(), std::vector<std::string>{"1_MainScene"});
  // The scene is ready long before the 2 s intro ends; the switch waits for the video.
  Advance(1.5);
  EXPECT_EQ(Active(), "1_MainScene");
  EXPECT_TRUE(PopupManager::Instance()->IsShowDialog(INTRO_KEY));
  ASSERT_TRUE(RunUntil([&] { return SwitchDone(); }, 4));
  EXPECT_EQ(Active(), "2_UserAttackScene");
  EXPECT_EQ(journal, (std::vector<std::string>{"covered in 1_MainScene (curtain)", "opened in 2_UserAttackScene"}));
  // The mode describes the scene that was left: None after leaving the main scene, AttackPlayer
  // further down after leaving the attack scene.
  EXPECT_EQ(Stack().GetBeforeGameMode(), E_GameMode::None);
  EXPECT_FALSE(PopupManager::Instance()->IsShowTransition());
  // The overlay may still be on its way out when the switch completes; the popup layer is empty
  // shortly after.
  Advance(0.5);
  EXPECT_TRUE(PopupManager::Instance()->IsEmpty());

  Stack().PopScene([&] { journal.push_back("back in " + Active()); });
  ASSERT_TRUE(RunUntil([&] { return SwitchDone(); }, 4));
  EXPECT_EQ(Active(), "1_MainScene");
  EXPECT_TRUE(Stack().IsEmpty());
  EXPECT_EQ(Stack().GetBeforeGameMode(), E_GameMode::AttackPlayer);
  EXPECT_EQ(journal.back(), "back in 1_MainScene");
}

TEST_F(SceneStackTest, AReloadWithoutSavingLeavesTheStackAlone) {
  // Passing false keeps the current scene off the stack, yet its name is still remembered as the
  // one before.
  Stack().PushScene("1_MainScene", false);
  EXPECT_TRUE(Stack().IsEmpty());
  EXPECT_EQ(Stack().GetBeforeSceneName(), "1_MainScene");
  ASSERT_TRUE(RunUntil([&] { return SwitchDone(); }, 4));
  EXPECT_TRUE(Stack().CurrentSwitch().IsCompletedSuccessfully());
}

TEST_F(SceneStackTest, AnEmptyStackCannotBePoppedAndNoCurtainShows) {
  // The refusal comes straight from the call, not through the switch task, and before a curtain
  // could be raised and left hanging.
  EXPECT_THROW(Stack().PopScene(), std::logic_error);
  EXPECT_FALSE(PopupManager::Instance()->IsShowTransition());
}

TEST_F(SceneStackTest, AnIntroThatNeverEndsHoldsTheSwitchAtMostTenSeconds) {
  ui_test::LogCapture log;
  Stack().PushSceneWithOverlay("3_UserStealScene", "Transition_Endless");
  // After 9 s the video still holds the switch. The limit of 10 s falls within the 3 s allowed
  // below, and the switch then goes on without the video.
  Advance(9.0);
  EXPECT_EQ(Active(), "1_MainScene");
  ASSERT_TRUE(RunUntil([&] { return SwitchDone(); }, 3));
  EXPECT_EQ(Active(), "3_UserStealScene");
  EXPECT_TRUE(log.Contains("did not end within 10 s"));
}

TEST_F(SceneStackTest, AFailedSwitchOpensTheCurtainAgainAndDropsItsEntry) {
  ui_test::LogCapture log;
  Stack().PushScene("NoSuchScene");
  // The entry is made before the load is tried, so the failure has to take it off again; otherwise
  // a later pop would lead back to a scene that was never left.
  EXPECT_EQ(Stack().Stack().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return SwitchDone(); }, 4));
  EXPECT_TRUE(log.HasError("[SceneStackManager] The switch to 'NoSuchScene' failed"));
  EXPECT_TRUE(Stack().IsEmpty());
  EXPECT_FALSE(PopupManager::Instance()->IsShowTransition());
  EXPECT_EQ(Active(), "1_MainScene");
}

}  // namespace
