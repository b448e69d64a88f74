// The steal raid scene on the manual clock: the scene built as the game registers it (with a
// counting pool), pushed from a stand-in stage over the real popup layer and scene stack; floors
// decided beforehand where a test needs a given outcome (a floor keeps its decision).
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/raids/RaidPrefabs.h"
#include "game/raids/StealPlayerBox.h"
#include "game/raids/StealPlayerFloor.h"
#include "game/raids/StealPlayerManager.h"
#include "game/raids/StealScene.h"
#include "game/raids/UI_StealPlayer.h"
#include "game/tutorial/OnboardingAction.h"
#include "game/tutorial/OnboardingActions.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/tutorial/TutorialPrefabs.h"
#include "game/ui/IInstancePool.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/SoundManager.h"
#include "tests/game/raids/RaidsTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using raids_test::RaidsTest;

constexpr const char* kClose = "PopupManager/BasePoupCanvas(Clone)/PopupResult_Steal(Clone)/Panel/CloseButton";
// 10 coins a hit at stage 1: 14 coins a unit.
constexpr int kCoinUnit = 14;

std::string LiveCamera() {
  eng::VirtualCamera* live = eng::VirtualCamera::Live();
  return live ? live->GetGameObject().Name() : "";
}

class ScenePool : public eng::Component, public IInstancePool {
 public:
  eng::Task<eng::GameObject*> GetAsync(const std::string& key, eng::Transform*) override {
    eng::GameObject& go = eng::GameObject::Create(key);
    go.SetActive(false);
    co_return &go;
  }
};

class StealRaid : public RaidsTest {
 protected:
  void SetUp() override {
    RaidsTest::SetUp();
    UseRoster(10, 3);
    player_test::FillConfig({{"Balance_Base_Coin_Per_Hit", "10"}});
    eng::Assets& assets = Engine().Service<eng::Assets>();
    assets.LoadCatalog(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "Catalog.json");
    PopupPrefabs::RegisterAll(assets);
    RaidPrefabs::RegisterAll(assets);
    Engine().RegisterScene("1_MainScene", [](eng::Scene&) {
      eng::GameObject& cam = eng::GameObject::Create("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<eng::Camera>();
    });
    Engine().RegisterScene(StealScene::NAME, [this](eng::Scene& scene) {
      StealScene::Build(scene);
      eng::GameObject::Create("PoolManager").AddComponent<ScenePool>();
      if (onBuild) onBuild();
    });
    Engine().LoadScene("1_MainScene");
    Frames(1);
    eng::Task<void> init = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
  }

  // Into the raid, up to the arrows of row 0.
  void Enter() {
    SceneStackManager::Instance()->PushScene(StealScene::NAME);
    ASSERT_TRUE(RunUntil([] { return eng::GameObject::Find("StealPlayerManager") != nullptr; }, 10));
    manager = eng::GameObject::Find("StealPlayerManager")->GetComponent<StealPlayerManager>();
    ASSERT_TRUE(RunUntil([&] { return Ready(0); }, 10));
  }
  static StealPlayerFloor& Floor(int row, int i) {
    return *eng::GameObject::FindIncludingInactive("Floors/Floor_" + std::to_string(row) + "_" + std::to_string(i))
                ->GetComponent<StealPlayerFloor>();
  }
  // The row's arrows show and the camera has come back to the character.
  bool Ready(int row) const {
    const auto* brain = eng::Camera::Main()->GetGameObject().GetComponent<eng::CameraBrain>();
    return ArrowsOf(row) && !brain->IsBlending();
  }
  bool ArrowsOf(int row) const {
    const int count = manager->floorRowConfig.at(row);
    for (int i = 0; i < count; ++i)
      if (!Floor(row, i).IsArrowShown()) return false;
    return true;
  }
  static void Decide(int row, int i, bool right) { Floor(row, i).IsRightFloor(50, right ? 0.f : 100.f); }
  static void TapFloor(int row, int i, int pointer = 0) {
    eng::EventSystem::Get().TapObject("Floors/Floor_" + std::to_string(row) + "_" + std::to_string(i), pointer);
  }
  // Taps a floor of each row in turn while it shows its arrows.
  void PlayRows(int rows) {
    for (int row = 0; row < rows; ++row) {
      ASSERT_TRUE(RunUntil([&] { return Ready(row); }, 20)) << row;
      TapFloor(row, 0);
      Frames(2);
    }
  }
  static eng::GameObject* Popup() { return eng::GameObject::Find("PopupResult_Steal(Clone)"); }
  bool WaitPopup() {
    return RunUntil([] { return Popup() != nullptr; }, 30);
  }
  static std::string PopupCoins() {
    return Popup()->GetTransform().Find("Panel/CoinText")->GetGameObject().GetComponent<eng::Text>()->GetText();
  }
  LargeNumber Coins() { return UDS().GetItemCount(E_ItemType::Coin_A); }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& call : Engine().Service<eng::AudioMixer>().NullBackend()->Calls())
      n += call.op == eng::NullAudioBackend::Op::Play && call.clip.find(clip) != std::string::npos ? 1 : 0;
    return n;
  }

  // The onboarding as the game ships it: its pointer overlay, its steps and its script.
  void UseOnboarding() {
    eng::Assets& assets = Engine().Service<eng::Assets>();
    TutorialPrefabs::RegisterAll(assets);
    assets.SetContentPath(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content");
    TutorialDataLoader::ClearCache();
    TutorialConfig::ClearCache();
    TutorialConfig::Initialize();
  }
  void TearDown() override {
    TutorialDataLoader::ClearCache();
    TutorialConfig::ClearCache();
    RaidsTest::TearDown();
  }
  // The shipped script's steal raid: the actions between the wait for the raid's start and the
  // wait for the way back.
  static std::vector<OnboardingAction> ShippedStealRaid() {
    const std::vector<OnboardingAction> all =
        TutorialDataLoader::ConvertToOnboardingActions(TutorialDataLoader::LoadFromJson().get());
    std::vector<OnboardingAction> raid;
    bool in = false;
    for (const OnboardingAction& a : all) {
      if (a.actionType == E_OnboardingActionType::WaitForSceneReturn) {
        if (in) break;
        in = a.description == "The steal raid starts";
      } else if (in) {
        raid.push_back(a);
      }
    }
    return raid;
  }
  // Runs the actions one after another, as the onboarding's step loop does; true once all ended.
  static std::shared_ptr<bool> Play(std::vector<OnboardingAction> actions) {
    auto done = std::make_shared<bool>(false);
    [](std::vector<OnboardingAction> list, std::shared_ptr<bool> flag) -> eng::Task<void> {
      for (const OnboardingAction& a : list) co_await OnboardingActions::Execute(a);
      *flag = true;
    }(std::move(actions), done)
                                                                              .Forget();
    return done;
  }
  static OnboardingAction PointAt(const std::string& path) {
    OnboardingAction a;
    a.actionType = E_OnboardingActionType::ShowPointerOnly;
    a.tutorialStep = E_TutorialStep::Roll_Button;
    a.pointerTargetPath = path;
    return a;
  }
  static bool PointerArmed() {
    for (TutorialHelper* helper : eng::GameObject::FindObjectsOfType<TutorialHelper>())
      if (helper->Target() && helper->IsTapArmed()) return true;
    return false;
  }
  // The player who taps what the pointer shows as soon as it shows, and again (the scripted
  // player's way): a 3D target only while the camera faces it.
  static void TapThePointedTarget() {
    for (TutorialHelper* helper : eng::GameObject::FindObjectsOfType<TutorialHelper>()) {
      eng::GameObject* target = helper->Target();
      if (!target || !helper->IsTapArmed()) continue;
      if (!dynamic_cast<eng::RectTransform*>(&target->GetTransform()) &&
          eng::Camera::Main()->WorldToScreenPoint(target->GetTransform().Position()).z < 0.f)
        return;
      eng::EventSystem::Get().TapObject(target->Path());
      return;
    }
  }

  StealPlayerManager* manager = nullptr;
  std::function<void()> onBuild;
  testing_support::LogCapture log;
};

TEST_F(StealRaid, EveryPictureTheSceneAsksForIsDrawn) {
  Enter();
  EXPECT_EQ(raids_test::UndrawnRaidArt(), std::vector<std::string>{});
}

TEST_F(StealRaid, TheOnboardingsFirstStealWinsEveryRowEvenOnFloorsRolledWrong) {
  Enter();
  EXPECT_TRUE(log.Contains("[UI_StealPlayer] Final bot set: "));
  EXPECT_EQ(LiveCamera(), "PlayerCam");
  for (int row = 0; row < 3; ++row) Decide(row, 0, false);
  const LargeNumber before = Coins();
  PlayRows(3);
  ASSERT_TRUE(WaitPopup());
  EXPECT_EQ(log.Count("[StealPlayerManager] First steal - guaranteed success"), 3);
  EXPECT_EQ(log.Count("- Already determined as WRONG"), 3);
  EXPECT_TRUE(log.Contains("isSuccess: True, allWin: True, successCount: 3"));
  const LargeNumber allWin = Balancing::GetStealPlayerRewardAmount(true, 3);
  EXPECT_EQ(allWin, LargeNumber(2 * 60 * kCoinUnit));
  // Granted while the popup is still open; the HUD's last step shows the same amount.
  EXPECT_EQ(Coins(), before + allWin);
  EXPECT_EQ(UDS().LastStealSuccessCount, 3);
  EXPECT_EQ(PopupCoins(), AlphabeticNotationExtension::ToAlphabetFrom100B(allWin));
  ASSERT_TRUE(RunUntil(
      [] {
        auto* text = eng::GameObject::Find("HUDCanvas/UI_StealPlayer/CurrentStoleCoinText");
        return text &&
               text->GetComponent<eng::Text>()->GetText() ==
                   AlphabeticNotationExtension::ToAlphabetFrom100B(Balancing::GetStealPlayerRewardAmount(true, 3));
      },
      5));
  EXPECT_TRUE(eng::GameObject::Find("HUDCanvas/UI_StealPlayer/Confetti"));
  EXPECT_EQ(Plays("sfx_steal_win_huge"), 1);
  EXPECT_EQ(Plays("sfx_steal_win_normal"), 4);  // every box, the big one too

  // Closing: the exit music at once, the stage's music once the curtain opens on the stage.
  Advance(2.0);
  eng::EventSystem::Get().TapObject(kClose);
  ASSERT_TRUE(RunUntil([] { return SoundManager::Instance()->GetCurrentBgm() == "bgm_cloud_exit"; }, 2));
  EXPECT_TRUE(log.Contains("Popup Closed"));
  ASSERT_TRUE(RunUntil([&] { return SoundManager::Instance()->GetCurrentBgm() == "bgm_main"; }, 20));
  EXPECT_EQ(Engine().ActiveScene().Name(), "1_MainScene");
}

TEST_F(StealRaid, AWrongFloorOnRowOneFallsWithTheFallCameraAndPaysForOneRightFloor) {
  CompleteOnboarding();
  Enter();
  Decide(0, 1, true);
  Decide(1, 0, false);
  TapFloor(0, 1);
  ASSERT_TRUE(RunUntil([&] { return ArrowsOf(1); }, 20));
  EXPECT_TRUE(log.Contains("[StealPlayerManager] Attempt count increased to 1, Success count: 1"));
  TapFloor(1, 0);
  ASSERT_TRUE(RunUntil([] { return LiveCamera() == "FallCam"; }, 5));
  StealPlayerFloor& fell = Floor(1, 0);
  EXPECT_FALSE(fell.isClickable);
  ASSERT_TRUE(WaitPopup());
  EXPECT_FALSE(fell.GetGameObject().ActiveSelf());
  EXPECT_TRUE(log.Contains("<color=red>FAILURE</color>"));
  EXPECT_TRUE(log.Contains("isSuccess: False, allWin: False, successCount: 1"));
  EXPECT_EQ(UDS().LastStealSuccessCount, 1);
  EXPECT_EQ(PopupCoins(),
            AlphabeticNotationExtension::ToAlphabetFrom100B(Balancing::GetStealPlayerRewardAmount(false, 1)));
  EXPECT_EQ(Plays("sfx_steal_win_huge"), 0);

  // No floor reacts while the popup is open.
  Floor(2, 0).ShowArrow(true);
  TapFloor(2, 0);
  Frames(3);
  EXPECT_EQ(log.Count("========== ATTEMPT #"), 2);
}

TEST_F(StealRaid, AFailureOnRowZeroPaysTheMinimumAndTheResultClosesOnATapInItsFirstFrame) {
  CompleteOnboarding();
  Enter();
  Decide(0, 0, false);
  const LargeNumber before = Coins();
  TapFloor(0, 0);
  ASSERT_TRUE(WaitPopup());
  EXPECT_EQ(UDS().LastStealSuccessCount, 0);
  // The minimum of ten units, never nothing.
  EXPECT_EQ(Coins() - before, LargeNumber(10 * kCoinUnit));
  // Routed in the frame after the popup opened, before its Start.
  eng::EventSystem::Get().TapObject(kClose);
  Frames(1);
  EXPECT_TRUE(log.Contains("Popup Closed"));
}

TEST_F(StealRaid, ABigBoxOnAnEarlierRowEndsWithoutTheAllWin) {
  CompleteOnboarding();
  onBuild = [] {
    auto* box = eng::GameObject::FindIncludingInactive("Floors/Reward_0_0_0/Box")->GetComponent<StealPlayerBox>();
    box->isBigReward = true;
  };
  Enter();
  Decide(0, 0, true);
  TapFloor(0, 0);
  ASSERT_TRUE(WaitPopup());
  EXPECT_TRUE(log.Contains("isSuccess: True, allWin: False, successCount: 1"));
  EXPECT_EQ(Plays("sfx_steal_win_huge"), 0);
  EXPECT_FALSE(ArrowsOf(1));
}

TEST_F(StealRaid, TheLastRowEndsTheRaidEvenWithoutABigBoxAndABareRightFloorGoesStraightOn) {
  CompleteOnboarding();
  record->BoosterRecordMap[E_BoostType::Boost_JackpotHeist].EndDate = TimeSystem::GetCurTime().AddHours(1);
  onBuild = [] {
    // Row 0's first floor leads nowhere; row 2's first floor keeps its reward floors, no boxes.
    Floor(0, 0).nextRewardFloors.clear();
    Floor(2, 0).rewardBoxes.clear();
  };
  Enter();
  for (int row = 0; row < 3; ++row) Decide(row, 0, true);
  const LargeNumber before = Coins();
  TapFloor(0, 0);
  // Landing at 1.5 s, and at once the next row.
  ASSERT_TRUE(RunUntil([&] { return ArrowsOf(1); }, 2.0));
  for (int row = 1; row < 3; ++row) {
    ASSERT_TRUE(RunUntil([&] { return ArrowsOf(row); }, 20));
    TapFloor(row, 0);
    Frames(2);
  }
  ASSERT_TRUE(WaitPopup());
  EXPECT_TRUE(log.Contains("isSuccess: True, allWin: True, successCount: 3"));
  // The booster's four times instead of two.
  EXPECT_EQ(Coins() - before, LargeNumber(4 * 60 * kCoinUnit));
}

TEST_F(StealRaid, TwoPressesInOneFrameStartOneJump) {
  CompleteOnboarding();
  Enter();
  Decide(0, 0, true);
  TapFloor(0, 0, eng::Input::kMouse);
  TapFloor(0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return ArrowsOf(1); }, 20));
  EXPECT_EQ(log.Count("========== ATTEMPT #"), 1);
  EXPECT_EQ(manager->successCount, 1);
}

TEST_F(StealRaid, ChancesByAttemptAndFloorsByPosition) {
  Enter();
  const float expected[] = {80, 60, 35, 35, 35};
  for (int a = 0; a < 5; ++a) {
    manager->attemptCount = a;
    EXPECT_EQ(manager->GetSuccessProbability(), expected[a]) << a;
  }
  manager->successProbabilities.clear();
  EXPECT_EQ(manager->GetSuccessProbability(), 50.f);
  EXPECT_TRUE(log.HasWarning("[StealPlayerManager] successProbabilities is null or empty, using default 50%"));

  const eng::Vector3 centre = Floor(1, 1).floorCollider->GetBounds().center;
  EXPECT_EQ(manager->FindFloorAtPosition(centre + eng::Vector3(0.49f, 7.f, 0.f)), &Floor(1, 1));
  EXPECT_EQ(manager->FindFloorAtPosition(centre + eng::Vector3(0.f, 0.f, 0.5f)), nullptr);
}

TEST_F(StealRaid, AnEmptyChanceListOnTheAssetBecomesTheStartDefaults) {
  onBuild = [] {
    eng::GameObject::Find("StealPlayerManager")->GetComponent<StealPlayerManager>()->successProbabilities.clear();
  };
  Enter();
  EXPECT_EQ(manager->successProbabilities, (std::vector<float>{80, 60, 40}));
}

// An onboarding pointer on a floor ends with the tap the raid takes on the pointed floor's row,
// and with no other: not with a row 0 tap, not with a tap on it while its arrow is off.
TEST_F(StealRaid, APointerOnAFloorEndsOnlyWithATapTheRaidTakesOnItsRow) {
  UseOnboarding();
  Enter();
  std::shared_ptr<bool> pointed = Play({PointAt("Floors/Floor_1_0")});
  ASSERT_TRUE(RunUntil(PointerArmed, 2));
  TapFloor(0, 0);
  Frames(3);
  EXPECT_EQ(log.Count("========== ATTEMPT #"), 0);  // counted at the landing
  EXPECT_FALSE(*pointed);
  TapFloor(1, 0);  // its arrow is off while the character jumps
  ASSERT_TRUE(RunUntil([&] { return log.Contains("========== ATTEMPT #1"); }, 3));
  EXPECT_FALSE(*pointed);
  ASSERT_TRUE(RunUntil([&] { return ArrowsOf(1); }, 20));
  EXPECT_FALSE(*pointed);
  // The neighbour of the pointed floor: the row is passed, so the step ends too.
  TapFloor(1, 1);
  Frames(2);
  EXPECT_TRUE(*pointed);
  EXPECT_TRUE(log.Contains("[Onboarding] ShowPointerOnly completed"));
  EXPECT_FALSE(PointerArmed());
}

// The shipped onboarding's steal raid from the raid's start: a pointer at a floor of each row and
// then at the result's close button, each target there when its step comes and each step ended by
// the tap the raid took, the pauses between them run in this scene, and the close goes home.
TEST_F(StealRaid, TheShippedOnboardingPointsAtEveryRowAndAtTheResultsClose) {
  UseOnboarding();
  const std::vector<OnboardingAction> raid = ShippedStealRaid();
  ASSERT_FALSE(raid.empty());
  SceneStackManager::Instance()->PushScene(StealScene::NAME);
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::Find("HUDCanvas/UI_StealPlayer") != nullptr; }, 10));
  std::shared_ptr<bool> done = Play(raid);
  int frame = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (frame++ % 15 == 0) TapThePointedTarget();
        return *done;
      },
      60));
  const std::vector<std::string> targets = {"Floors/Floor_0_0", "Floors/Floor_1_0", "Floors/Floor_2_0", kClose};
  for (const std::string& target : targets)
    EXPECT_EQ(log.Count("[Onboarding] ShowPointerOnly - Step: Roll_Button, Target: " + target), 1) << target;
  EXPECT_EQ(log.Count("[Onboarding] ShowPointerOnly completed"), 4);
  EXPECT_FALSE(log.HasError("ShowPointerOnly"));
  EXPECT_EQ(log.Count("[Onboarding] Delay finished"), log.Count("[Onboarding] Delay started"));
  EXPECT_EQ(log.Count("[StealPlayerManager] First steal - guaranteed success"), 3);
  EXPECT_TRUE(log.Contains("Popup Closed"));
  ASSERT_TRUE(RunUntil([&] { return Engine().ActiveScene().Name() == "1_MainScene"; }, 20));
}

}  // namespace
