#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Rect.h"
#include "engine/render/IImageSource.h"
#include "engine/render/SceneCollector.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/EventData.h"
#include "game/hud/ShieldContainer.h"
#include "game/hud/UI_Stage.h"
#include "game/slot/SlotManager.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRules.h"
#include "game/stage/StageScene.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "tests/game/core/PlayerDataTestSupport.h"
#include "tests/game/data/DataTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class UI_StageTest : public player_test::PlayerDataTest {};

TEST_F(UI_StageTest, TheStageSceneShowsTheHudAndItsButtonRolls) {
  // A new player's HUD and its own rolls: no onboarding script (the onboarding has its own tests).
  Engine().Service<eng::Assets>().RegisterText(TutorialDataLoader::RESOURCES_PATH, "{}");
  UserData& u = UseRecord();
  u.TutorialProgress.CompletedSteps.insert(E_TutorialStep::Roll_Mult_Button);  // the multiplier shows
  u.Inventory[E_ItemType::Dice] = LargeNumber(30);
  Engine().Service<eng::Localization>().LoadFile(
      eng::Localization::DefaultTermsFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content"));
  UDS().AddItem(E_ItemType::Coin_A, 500);
  // The drill and the ground blocks are built from the unit rows of the small test data set.
  GameData::UnitData::CommonLoad(data_test::ReadSheets(data_test::TestSheetsFolder()), true);
  Engine().RegisterScene(StageScene::NAME, [](eng::Scene& s) {
    StageScene::Build(s);
    UI_Stage::Build();
    SlotManager::Build();
  });
  Engine().LoadScene(StageScene::NAME);
  // The start flow builds the ground column through the scene's pool before the stage is Idle.
  ASSERT_TRUE(
      RunUntil([] { return StageManager::Instance() && StageManager::Instance()->GetState() == E_GameState::Idle; }, 5))
      << "the stage did not become Idle within 5 s of the scene's load";
  for (const char* path : {"BaseCanvas/UI_Stage/RollDiceButton", "BaseCanvas/UI_Stage/TopHud/CoinText",
                           "BaseCanvas/UI_Stage/RollDiceMultButton", "BaseCanvas/UI_Stage/CurrentDiceMultiplier",
                           "BaseCanvas/UI_Stage/ShieldCounter", "BaseCanvas/UI_Stage/StageLabel", "StageManager",
                           "SlotManager", "Main Camera", "Camera_UI"})
    EXPECT_NE(eng::GameObject::Find(path), nullptr) << path;
  // The rest of the tree; a new player's HUD holds the upgrade button, the shield row and the
  // booster buttons back.
  for (const char* path : {"TopHud/AvatarButton", "TopHud/OptionButton", "UpgradeButton/RedDot", "ShieldContainer",
                           "BoostButtonContainer/inner", "RollDiceButton/Btn_Spin", "Btn_Collection"})
    EXPECT_NE(eng::GameObject::FindIncludingInactive(std::string("BaseCanvas/UI_Stage/") + path), nullptr) << path;
  for (const char* path : {"UpgradeButton", "ShieldContainer", "BoostButtonContainer"})
    EXPECT_FALSE(eng::GameObject::FindIncludingInactive(std::string("BaseCanvas/UI_Stage/") + path)->ActiveSelf())
        << path;
  EXPECT_EQ(eng::GameObject::FindIncludingInactive("BaseCanvas/UI_Stage/ShieldContainer")
                ->GetComponent<ShieldContainer>()
                ->shields.size(),
            7u);
  // The popup layer: its camera is stacked on the stage camera.
  PopupPrefabs::RegisterAll(Engine().Service<eng::Assets>());
  eng::Task<void> layer = PopupManager::Instance()->Init();
  ASSERT_TRUE(RunUntil([&] { return layer.IsCompleted(); }, 5)) << "the popup layer did not start within 5 s";
  ASSERT_TRUE(layer.IsCompletedSuccessfully()) << "the popup layer failed to start";
  StageManager* sm = StageManager::Instance();
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(sm->GetState(), E_GameState::Idle);
  EXPECT_EQ(eng::GameObject::Find("BaseCanvas/UI_Stage/RollDiceButton/LeftDiceCountText")
                ->GetComponent<eng::Text>()
                ->GetText(),
            "30/30");
  EXPECT_EQ(eng::GameObject::Find("BaseCanvas/UI_Stage/CurrentDiceMultiplier")->GetComponent<eng::Text>()->GetText(),
            "x1");
  EXPECT_EQ(eng::GameObject::Find("BaseCanvas/UI_Stage/TopHud/CoinText")->GetComponent<eng::Text>()->GetText(), "500");
  EXPECT_EQ(eng::GameObject::Find("BaseCanvas/UI_Stage/StageLabel")->GetComponent<eng::Text>()->GetText(),
            "Mossy Meadow");

  // What the window draws: the stage camera clears and draws the world; the HUD and popup cameras
  // are stacked on it, clear depth only and draw their canvases and no world object.
  {
    eng::NoImages images;
    const eng::RenderPlan plan = eng::SceneCollector(images).Collect(Engine());
    ASSERT_FALSE(plan.passes.empty());
    EXPECT_EQ(plan.passes[0].camera, eng::Camera::Main());
    EXPECT_FALSE(plan.passes[0].opaque.empty());
    std::vector<std::string> canvasCameras, stacked;
    for (size_t i = 1; i < plan.passes.size(); ++i) {
      const eng::CameraPass& pass = plan.passes[i];
      const std::string name = pass.camera->GetGameObject().Name();
      SCOPED_TRACE(name);
      EXPECT_TRUE(pass.stacked);
      stacked.push_back(name);
      EXPECT_FALSE(pass.clearColor);
      for (const auto& b : pass.blended)
        if (b.kind == eng::CameraPass::Blended::Kind::Canvas) canvasCameras.push_back(name);
      if (name == "Camera_UI" || name == PopupManager::POPUP_CAMERA_KEY + std::string("(Clone)")) {
        EXPECT_TRUE(pass.opaque.empty());
        EXPECT_TRUE(std::none_of(pass.blended.begin(), pass.blended.end(),
                                 [](const auto& b) { return b.kind != eng::CameraPass::Blended::Kind::Canvas; }));
      }
    }
    EXPECT_EQ(std::count(canvasCameras.begin(), canvasCameras.end(), "Camera_UI"), 1);
    EXPECT_EQ(std::count(stacked.begin(), stacked.end(), PopupManager::POPUP_CAMERA_KEY + std::string("(Clone)")), 1);
  }

  // The HUD's roll action is the button's click action, and each roll is counted and paid. Each
  // tap waits for what it needs rather than for a span of time: the button taking taps again (its
  // click gate opens a moment after it is back in Normal), then the tap taken (the button leaves
  // Normal: an ignored tap would leave it there and pass a wait for Normal at once), then the
  // roll's end (the stage Idle and the button back in Normal).
  auto* button = eng::GameObject::Find("BaseCanvas/UI_Stage/RollDiceButton")->GetComponent<RollDiceButton>();
  ASSERT_TRUE(button->onClickAction);
  EXPECT_TRUE(button->isAutoStop);
  eng::PointerEventData pointer;
  const auto where = [&] {
    return "button " + EnumToString(button->State()) + (button->CanClick() ? " (taking taps)" : " (gate closed)") +
           ", stage " + EnumToString(sm->GetState());
  };
  for (int roll = 1; roll <= 2; ++roll) {
    SCOPED_TRACE("roll " + std::to_string(roll));
    ASSERT_TRUE(RunUntil([&] { return button->State() == RollDiceButtonState::Normal && button->CanClick(); }, 5))
        << "the roll button did not take taps again within 5 s: " << where();
    button->OnPointerDown(pointer);
    button->OnPointerUp(pointer);
    ASSERT_EQ(button->State(), RollDiceButtonState::Wait) << "the tap was not taken: " << where();
    ASSERT_TRUE(RunUntil([&] {
      return button->State() == RollDiceButtonState::Normal && sm->GetState() == E_GameState::Idle;
    })) << "the roll did not end within 10 s: "
        << where();
    EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::DiceRollCount), roll);
  }
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), LargeNumber(28));
}

TEST_F(UI_StageTest, EveryEventRowGetsAHiddenButtonOfItsFamily) {
  UseRecord();
  player_test::FillTable<GameData::EventData>(
      {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>"},
      {{"1", "Event_TurkeyMayhem", "1", "Event_Harvest"},
       {"2", "Event_PrestigeClub", "1", "Event_Rank"},
       {"3", "Event_Moles", "1", "Event_MiniGame"},
       {"4", "Event_Cards", "1", "Event_Collection"}});
  UI_Stage& hud = UI_Stage::Build(nullptr);
  for (const char* path : {"EventButtons/Harvest_Event_TurkeyMayhem", "EventButtons/Rank_Event_PrestigeClub",
                           "EventButtons/MiniGame_Event_Moles", "Btn_Collection/Collection_Event_Cards"}) {
    eng::Transform* t = hud.GetTransform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_FALSE(t->GetGameObject().ActiveSelf()) << path;
  }
  EXPECT_EQ(hud.GetEventHud("Event_PrestigeClub"),
            &hud.GetTransform().Find("EventButtons/Rank_Event_PrestigeClub")->GetGameObject());
}

// Every label of the event buttons (names, times, counters) in the HUD root's space, with the
// button it belongs to: the four families shown at once, laid out as in a frame.
TEST_F(UI_StageTest, TheEventButtonsLabelsStandApartInsideTheScreen) {
  UseRecord();
  player_test::FillTable<GameData::EventData>(
      {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>"},
      {{"1", "Event_TurkeyMayhem", "1", "Event_Harvest"},
       {"2", "Event_EggDrop", "1", "Event_MiniGame"},
       {"3", "Event_PrestigeClub", "1", "Event_Rank"},
       {"4", "Event_CozyNights", "1", "Event_Collection"}});
  UI_Stage& hud = UI_Stage::Build(nullptr);
  struct Label {
    std::string path;
    eng::Rect box;
  };
  std::vector<Label> labels;
  for (const char* column : {"EventButtons", "Btn_Collection"}) {
    auto& rect = dynamic_cast<eng::RectTransform&>(*hud.GetTransform().Find(column));
    for (int i = 0; i < rect.ChildCount(); ++i) rect.GetChild(i).GetGameObject().SetActive(true);
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    for (eng::Text* text : rect.GetGameObject().GetComponentsInChildren<eng::Text>()) {
      const auto corners = dynamic_cast<eng::RectTransform&>(text->GetTransform()).WorldCorners();
      const auto origin = hud.GetTransform().InverseTransformPoint(corners[0]);
      const auto end = hud.GetTransform().InverseTransformPoint(corners[2]);
      labels.push_back({std::string(column) + "/" + text->GetTransform().Parent()->GetGameObject().Name() + "/" +
                            text->GetGameObject().Name(),
                        eng::Rect(origin.x, origin.y, end.x - origin.x, end.y - origin.y)});
    }
  }
  ASSERT_GE(labels.size(), 8u);
  for (std::size_t a = 0; a < labels.size(); ++a) {
    const eng::Rect& r = labels[a].box;
    EXPECT_LE(r.XMax(), 540.f) << labels[a].path << " runs off the screen's right edge";
    for (std::size_t b = a + 1; b < labels.size(); ++b) {
      const eng::Rect& o = labels[b].box;
      const bool apart = r.XMax() <= o.XMin() || o.XMax() <= r.XMin() || r.YMax() <= o.YMin() || o.YMax() <= r.YMin();
      EXPECT_TRUE(apart) << labels[a].path << " overlaps " << labels[b].path;
    }
  }
}

}  // namespace
