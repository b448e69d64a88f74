/*
 * Runs the package's windows and flying texts in a live engine scene. The fixture puts a canvas
 * and a GuiController on one object and registers two prefab factories, one that yields a window
 * and one that does not. The window tests open messages and pop-ups through the controller, then
 * press, close or wait, and count the callbacks to show that each runs once and in its turn. The
 * flyer test clones a template and checks its position at chosen moments of the flight. Timings
 * are picked just before and just after each expected change.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/GUIFlyer.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/SoundMaster.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kestrom::GuiController;
using Kestrom::PopUpsController;
using Kestrom::WarningMessController;

// A package window that counts its redraws.
class CountingWindow : public PopUpsController {
 public:
  int refreshes = 0;
  void RefreshWindow() override { ++refreshes; }
};

class PackageWindowsTest : public testing_support::EngineTest {
 protected:
  PackageWindowsTest() {
    eng::RectTransform& rt = eng::RectTransform::Create("GUI");
    canvas = &rt.GetGameObject().AddComponent<eng::Canvas>();
    gui = &rt.GetGameObject().AddComponent<GuiController>();
    // The factory builds a fresh object under the parent it is given, with the window component on
    // the root object.
    Assets().RegisterPrefab("kx_test_window", [](eng::Transform* parent) -> eng::GameObject& {
      eng::RectTransform& w = eng::RectTransform::Create("TestWindow", parent);
      w.GetGameObject().AddComponent<CountingWindow>();
      return w.GetGameObject();
    });
    // Same shape but without a PopUpsController, so the controller can find the prefab and still
    // has to refuse it.
    Assets().RegisterPrefab("kx_not_a_window", [](eng::Transform* parent) -> eng::GameObject& {
      return eng::RectTransform::Create("Plain", parent).GetGameObject();
    });
  }
  eng::Assets& Assets() { return Engine().Service<eng::Assets>(); }
  eng::Canvas* canvas;
  GuiController* gui;
};

TEST_F(PackageWindowsTest, ASelfClosingMessageRunsItsCallbackAfterItsTimeThenClosesWithItsSound) {
  auto& sound = eng::GameObject::Create("Sound").AddComponent<Kestrom::SoundMaster>();
  sound.saveSettings = false;
  // The clip's name is what the audio backend counts below. Its length of 1 s keeps it playing
  // until the check 0.3 s after the close.
  sound.closeWindow = std::make_shared<const eng::AudioClipAsset>(eng::AudioClipAsset{"sfx_close", 1, {}});
  Frames(1);
  EXPECT_EQ(GuiController::Instance(), gui);

  int done = 0;
  WarningMessController* window = gui->ShowMessage("Jackpot", "You won 500", 2.f, [&] { ++done; });
  ASSERT_NE(window, nullptr);
  // The window is destroyed during the test. The Ref then turns false, while the raw pointer would
  // dangle and must not be used after that point.
  const eng::Ref<WarningMessController> ref(window);
  EXPECT_EQ(window->GetGameObject().Parent(), &canvas->GetGameObject());
  EXPECT_TRUE(window->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->caption->GetText(), "Jackpot");
  EXPECT_EQ(window->message->GetText(), "You won 500");
  EXPECT_FALSE(window->yesButton->GetGameObject().ActiveSelf());  // no actions: no buttons
  EXPECT_EQ(gui->OpenWindows().size(), 1u);

  // 1.9 s is just short of the 2 s display time; the next 0.15 s brings it to 2.05 s, just past
  // it.
  Advance(1.9);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(ref);
  Advance(0.15);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(ref);  // closed and destroyed
  EXPECT_TRUE(gui->OpenWindows().empty());
  auto& out = *Engine().Service<eng::AudioMixer>().NullBackend();
  EXPECT_EQ(out.PlayingCount("sfx_close"), 0);  // 0.2 s after the close
  // About 0.05 s have gone by since the close, so 0.25 s more passes the 0.2 s delay of the sound.
  Advance(0.25);
  EXPECT_EQ(out.PlayingCount("sfx_close"), 1);
  // A long wait after the close shows that the callback does not come a second time.
  Advance(3);
  EXPECT_EQ(done, 1);
}

TEST_F(PackageWindowsTest, AnAnswerClosesTheMessageThenRunsOnlyItsAction) {
  std::vector<std::string> answers;
  // The actions are passed in the order yes, cancel, no, as the pushed words show, so cancel
  // stands between the two answers.
  WarningMessController* window = gui->ShowMessageWithYesNoCloseButton(
      "Buy?", "100 coins", [&] { answers.push_back("yes"); }, [&] { answers.push_back("cancel"); },
      [&] { answers.push_back("no"); });
  ASSERT_NE(window, nullptr);
  int closes = 0;
  window->CloseEvent.Add([&] { ++closes; });
  // Both buttons are fetched while the window is open. Closing does not destroy the window on the
  // spot, so the second press and the IsVisible check in this same frame still reach live objects.
  eng::Button* no = window->noButton.TryGet();
  eng::Button* yes = window->yesButton.TryGet();
  ASSERT_TRUE(no && yes);
  EXPECT_TRUE(no->GetGameObject().ActiveInHierarchy());
  no->Press();
  yes->Press();  // the window is closing: no second answer
  EXPECT_EQ(answers, std::vector<std::string>{"no"});
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(window->IsVisible());
}

TEST_F(PackageWindowsTest, PopUpsOpenFromTheirKeyWithTheirCallbacksAndBadKeysOpenNothing) {
  int opened = 0, closed = 0;
  PopUpsController* window = gui->ShowPopUp(
      "kx_test_window", [&] { ++opened; }, [&] { ++closed; });
  ASSERT_NE(window, nullptr);
  auto* counting = dynamic_cast<CountingWindow*>(window);
  ASSERT_NE(counting, nullptr);
  // No frame has passed since ShowPopUp, so the open callback and the first redraw both happen
  // inside that call.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(counting->refreshes, 1);
  EXPECT_EQ(window->GetGameObject().Parent(), &canvas->GetGameObject());
  window->CloseWindow();
  // Closing a window that is already closing must not run the close callback again.
  window->CloseWindow();
  EXPECT_EQ(closed, 1);

  eng::RectTransform& holder = eng::RectTransform::Create("Holder", &canvas->GetTransform());
  // This overload takes its own parent instead of the canvas, and the position is compared in
  // world space.
  PopUpsController* placed = gui->ShowPopUp("kx_test_window", &holder, eng::Vector3(5, 6, 0));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetGameObject().Parent(), &holder.GetGameObject());
  EXPECT_EQ(placed->GetTransform().Position(), eng::Vector3(5, 6, 0));

  testing_support::LogCapture log;
  EXPECT_EQ(gui->ShowPopUp("kx_missing_window"), nullptr);
  EXPECT_TRUE(log.HasError("kx_missing_window"));
  // The prefab exists but carries no window component, so the result is null and the error names
  // the key.
  EXPECT_EQ(gui->ShowPopUp("kx_not_a_window"), nullptr);
  EXPECT_TRUE(log.HasError("kx_not_a_window"));
  EXPECT_EQ(eng::GameObject::Find("kx_not_a_window(Clone)"), nullptr);
  int done = 0;  // a message that cannot open still hands its flow on
  EXPECT_EQ(gui->ShowMessage("kx_missing_window", "a", "b", 1.f, [&] { ++done; }), nullptr);
  EXPECT_EQ(done, 1);
}

TEST_F(PackageWindowsTest, AFlyerRisesThenMovesToItsTargetAtItsSpeedThenDestroysItself) {
  canvas->SetRenderMode(eng::CanvasRenderMode::WorldSpace);
  eng::RectTransform& templ = eng::RectTransform::Create("FlyerTemplate", &canvas->GetTransform());
  templ.GetGameObject().AddComponent<eng::Text>();
  auto& flyerTemplate = templ.GetGameObject().AddComponent<Kestrom::GUIFlyer>();
  // Equal limits leave a single possible rise of 200 units, which the positions below rely on.
  flyerTemplate.distanceMin = flyerTemplate.distanceMax = 200;
  templ.GetGameObject().SetActive(false);
  const eng::Vector3 start = templ.Position();
  // The target is level with the top of the 200 unit rise, so the second leg is purely sideways
  // and exactly 300 units long.
  const eng::Vector3 target = start + eng::Vector3(300, 200, 0);

  EXPECT_EQ(flyerTemplate.CreateFlyer(nullptr, "+5"), nullptr);
  Kestrom::GUIFlyer* flyer = flyerTemplate.CreateFlyer(canvas, "+500", target);
  ASSERT_NE(flyer, nullptr);
  const eng::Ref<Kestrom::GUIFlyer> ref(flyer);
  EXPECT_EQ(flyer->text->GetText(), "+500");
  EXPECT_EQ(flyer->text->GetGameObject().GetComponent<Kestrom::GUIFlyer>(), flyer);  // its own text
  int started = 0;
  double endedAt = -1;
  // The handlers are added after CreateFlyer returns and still hear the start, so the flight
  // begins on a later frame.
  flyer->StartEvent.Add([&] { ++started; });
  flyer->EndEvent.Add([&] { endedAt = eng::Time::Scaled(); });
  const double t0 = eng::Time::Scaled();

  // Half of the 1.5 s rise. A steady rise would stand at exactly 100 here, so being above it shows
  // the ease-out.
  Advance(0.75);
  EXPECT_EQ(started, 1);
  EXPECT_GT(flyer->GetTransform().Position().y, start.y + 100);  // an ease-out rise, past half way
  EXPECT_LT(flyer->GetTransform().Position().y, start.y + 200);
  // At 1.55 s the rise is over and the move is 0.05 s old: about 15 units at 300 per second,
  // inside the limit of 30.
  Advance(0.8);
  EXPECT_NEAR(flyer->GetTransform().Position().y, start.y + 200, 1e-3);
  EXPECT_GT(flyer->GetTransform().Position().x, start.x);  // on its way to the target
  EXPECT_LT(flyer->GetTransform().Position().x, start.x + 30);
  EXPECT_FLOAT_EQ(flyer->flyTimeToTarget, 1.f);  // 300 units at 300 per second
  ASSERT_TRUE(RunUntil([&] { return !ref; }, 3));
  // 1.5 s of rise and 1 s of travel, with some slack for whole frames.
  EXPECT_NEAR(endedAt - t0, 2.5, 0.05);
  EXPECT_NE(eng::GameObject::FindIncludingInactive("FlyerTemplate"), nullptr);  // the template stays
}

}  // namespace
