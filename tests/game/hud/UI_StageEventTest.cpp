/*
 * Drives the HUD's event upkeep with scripted rotation steps and checks which event buttons show,
 * when the rotation is advanced, when a mini-game's opening popup appears and how an event's
 * button is looked up. A test queues a step per event type, the HUD collects it through
 * AdvanceRotation, and the test reads the result from the button objects, the popups, the logs or
 * the list of calls. The fake service must be installed before the HUD is built, since the first
 * round of upkeep runs within the first frames.
 */
#include "game/core/EventRecord.h"
#include "game/data/EventData.h"
#include "tests/game/hud/HudTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// An event service whose rotation steps the test sets: each slot's next step is used once.
class RotatingEvents : public player_test::FakeEventService {
 public:
  std::map<E_EventType, RotationStep> next;
  std::vector<E_EventType> steps;
  // Records the call even when nothing is queued; the lookup then yields an empty step. Erasing
  // the step after use means a later tick sees no change instead of the same expiry or start
  // again.
  RotationStep AdvanceRotation(E_EventType type) override {
    steps.push_back(type);
    RotationStep step = next[type];
    next.erase(type);
    return step;
  }
  static std::shared_ptr<GameData::EventData> Row(const std::string& key, E_EventType type) {
    auto row = std::make_shared<GameData::EventData>();
    row->event_key = key;
    row->event_type = type;
    row->enable = true;
    return row;
  }
};

class UI_StageEventTest : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    CompleteOnboarding();
    InitPopups();
    IEventService::Use(events);
  }
  void TearDown() override {
    // The global service is cleared before the base teardown, so this fixture's fake is not left
    // installed for the next test.
    IEventService::Use(nullptr);
    HudTest::TearDown();
  }
  static bool Shown(const hud_test::FakeHud& f, const std::string& name) {
    // The result of Child is used unchecked, so the name must be one of the buttons given to
    // BuildFakeHud.
    return f.Child("EventButtons/" + name)->ActiveSelf();
  }
  static float Scale(const hud_test::FakeHud& f, const std::string& name) {
    return f.Child("EventButtons/" + name)->GetTransform().LocalScale().x;
  }
  std::shared_ptr<RotatingEvents> events = std::make_shared<RotatingEvents>();
};

TEST_F(UI_StageEventTest, TheButtonsFollowWhatTheRotationExpiredAndStarted) {
  struct Case {
    const char* name;
    const char* current;  // the slot's event before the step ("" for none)
    const char* expired;
    const char* started;
    bool a, b, c;  // buttons shown afterwards
    bool bPops;
  };
  // An expiry without a start shows the family's other buttons, B and C, while a start shows just
  // its own. B pops only in the last row, where no event was running before.
  const Case cases[] = {
      {"expiry with a start", "Event_A", "Event_A", "Event_B", false, true, false, false},
      {"expiry alone", "Event_A", "Event_A", "", false, true, true, false},
      {"start alone", "", "", "Event_B", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The service is shared by all rows, so the previous row's current event has to go first.
    events->currentEvents.clear();
    if (*c.current) events->SetCurrent(E_EventType::Event_Harvest, c.current);
    RotatingEvents::RotationStep step;
    if (*c.expired) step.expired = RotatingEvents::Row(c.expired, E_EventType::Event_Harvest);
    if (*c.started) step.started = RotatingEvents::Row(c.started, E_EventType::Event_Harvest);
    events->next[E_EventType::Event_Harvest] = step;
    hud_test::FakeHud f = hud_test::BuildFakeHud(true, {}, {"Harvest_Event_A", "Harvest_Event_B", "Harvest_Event_C"});
    // All three buttons are built hidden. A is shown by hand only when the row has a running
    // event, to match what the player would have seen before the step.
    f.Child("EventButtons/Harvest_Event_A")->SetActive(*c.current != 0);
    Frames(2);
    EXPECT_EQ(Shown(f, "Harvest_Event_A"), c.a);
    EXPECT_EQ(Shown(f, "Harvest_Event_B"), c.b);
    EXPECT_EQ(Shown(f, "Harvest_Event_C"), c.c);
    // A pop begins at scale 0, so after two frames a scale under 0.5 means it is under way. A
    // button shown without one is already at 1.
    EXPECT_EQ(Scale(f, "Harvest_Event_B") < 0.5f, c.bPops);
    // A HUD left alive would keep asking the shared service for steps and could take the one meant
    // for the next row.
    eng::DestroyImmediate(f.root);
  }
}

TEST_F(UI_StageEventTest, FamiliesRunInOrderOnlyWithButtonsAndWhenUnlockedAndOnTheTenSecondTick) {
  player_test::FillStarRewards({{5, "Open_Collection", 0}});
  // The button names are listed in a different order from the expected calls, so the order checked
  // below is the HUD's own and not that of the children.
  hud_test::FakeHud f =
      hud_test::BuildFakeHud(true, {}, {"MiniGame_Event_M", "Rank_Event_R", "Harvest_Event_H", "Collection_Event_C"});
  Frames(2);
  // The card collection waits for its star unlock (5 stars; the player has 1).
  EXPECT_EQ(events->steps, (std::vector<E_EventType>{E_EventType::Event_Harvest, E_EventType::Event_Rank,
                                                     E_EventType::Event_MiniGame}));
  // The first round ran at the start. 9.5 s later there is still no second one; 0.6 s more passes
  // the ten-second mark and brings the count from 3 to 6.
  Advance(9.5);
  EXPECT_EQ(events->steps.size(), 3u);
  Advance(0.6);
  EXPECT_EQ(events->steps.size(), 6u);

  // No upkeep while the new-content popup is open or the HUD is hidden.
  Engine().Service<eng::Assets>().RegisterPrefab(
      UI_Stage::CONTENTS_OPEN_POPUP, [](eng::Transform* parent) -> eng::GameObject& {
        eng::GameObject& root = PopupPrefabs::PopupRootObject(UI_Stage::CONTENTS_OPEN_POPUP, parent, false, false);
        root.AddComponent<PopupRoot>();
        return root;
      });
  PopupManager::Instance()->Add<PopupRoot>(UI_Stage::CONTENTS_OPEN_POPUP, E_PopupType::DoNotClose).Forget();
  ASSERT_TRUE(RunUntil([] { return PopupManager::Instance()->IsShowDialog(UI_Stage::CONTENTS_OPEN_POPUP); }, 2));
  // Ten seconds would normally hold a tick, so an unchanged count means that the round was held
  // back.
  Advance(10);
  EXPECT_EQ(events->steps.size(), 6u);
  Close(*OpenPopup(UI_Stage::CONTENTS_OPEN_POPUP));
  ASSERT_FALSE(PopupManager::Instance()->IsShowDialog(UI_Stage::CONTENTS_OPEN_POPUP));
  f.root->SetActive(false);
  Advance(10);
  EXPECT_EQ(events->steps.size(), 6u);
  f.root->SetActive(true);
  Advance(10);
  // Just one round of three is added: the rounds missed while the popup was open or the HUD hidden
  // are not made up for.
  EXPECT_EQ(events->steps.size(), 9u);
}

TEST_F(UI_StageEventTest, AStartedMiniGameShowsItsOpeningPopupOncePerRecord) {
  const std::string key = "Event_Moles";
  const std::string popupKey = "Popup_" + key + "_Open";
  Engine().Service<eng::Assets>().RegisterPrefab(popupKey, [popupKey](eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& root = PopupPrefabs::PopupRootObject(popupKey, parent, true, false);
    root.AddComponent<PopupRoot>();
    return root;
  });
  RotatingEvents::RotationStep step;
  step.started = RotatingEvents::Row(key, E_EventType::Event_MiniGame);
  events->next[E_EventType::Event_MiniGame] = step;
  hud_test::FakeHud f = hud_test::BuildFakeHud(true, {}, {"MiniGame_Event_Moles"});
  Advance(1);
  // Without a record the button still appears, but the opening popup is held back with a warning.
  EXPECT_TRUE(logs.HasWarning("[UI_Stage] Event record not found for Event_Moles"));
  EXPECT_TRUE(Shown(f, "MiniGame_Event_Moles"));

  // The lookup alone creates an empty record. Its key is the event key with a version suffix,
  // which the HUD has to match from the plain key.
  record->EventRecordMap["Event_Moles_v1"];
  for (int round = 0; round < 2; ++round) {
    // Queued again in both rounds because AdvanceRotation uses a step up. The repeated start of
    // the same event is what tests the once-per-record rule.
    events->next[E_EventType::Event_MiniGame] = step;
    f.hud->CheckEvents();
    Advance(1);
  }
  ASSERT_NE(OpenPopup(popupKey), nullptr);
  Close(*OpenPopup(popupKey));
  Advance(1);
  EXPECT_EQ(OpenPopup(popupKey), nullptr);
  EXPECT_EQ(logs.Count("[UI_Stage] Showing event open popup: " + popupKey), 1);
  EXPECT_TRUE(logs.Contains("[UI_Stage] Event open popup already shown for Event_Moles"));
  EXPECT_TRUE(record->EventRecordMap.at("Event_Moles_v1").Get<bool>(UI_Stage::OPEN_POPUP_SHOWN_KEY, false));
}

TEST_F(UI_StageEventTest, TheEventTargetIsTheFirstObjectWhoseNameHoldsTheKey) {
  // Both names contain Event_PrestigeClub, so the first lookup is settled by order; the longer key
  // below fits the copy alone.
  hud_test::FakeHud f = hud_test::BuildFakeHud(true, {"Rank_Event_PrestigeClub"}, {"Rank_Event_PrestigeClub_Copy"});
  EXPECT_EQ(f.hud->GetEventHud("Event_PrestigeClub"), f.Child("EventButtons/Rank_Event_PrestigeClub"));
  EXPECT_EQ(f.hud->GetEventHud("PrestigeClub_Copy"), f.Child("EventButtons/Rank_Event_PrestigeClub_Copy"));
  EXPECT_EQ(f.hud->GetEventHud(""), nullptr);
  EXPECT_EQ(f.hud->GetEventHud("Event_Nothing"), nullptr);
}

}  // namespace
