/*
 * Drives click buttons through injected pointer events and simulated frames, then checks what was
 * recorded. In the DefaultButton tests a button is built inactive, configured and woken last; its
 * clicks land in a fixture list of names and engine times, from which order and spacing are read.
 * Pointer events take effect when frames run, so Frames or Advance comes between an injected event
 * and the checks on it. The price button is driven through its setters instead, and the popup
 * button through a direct Press that must bring a registered prefab on screen.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Const.h"
#include "game/ui/DefaultButton.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/PopupRoot.h"
#include "game/ui/PriceButton.h"
#include "game/ui/ShowPopupButton.h"
#include "game/ui/SoundManager.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"
#include "tests/game/ui/WidgetTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Vector2;

class DefaultButtonTest : public testing_support::EngineTest {
 protected:
  // A button (inactive until Wake) whose asset binds one click listener that records the time.
  DefaultButton& MakeButton(eng::Canvas& canvas, const std::string& name, Vector2 pos, bool hold) {
    eng::Image& image = widget_test::MakeImage(canvas.GetRectTransform(), name, pos, {200, 100});
    eng::GameObject& go = image.GetGameObject();
    // Switched off before the components are added, so their start-up waits for Wake and a test
    // can still change sfxKey or add listeners first.
    go.SetActive(false);
    auto& button = go.AddComponent<eng::Button>();
    // Registered as persistent because run-time listeners are dropped when the button starts. The
    // two strings identify the binding in the log, as in "Roll.OnClick". The name is captured by
    // value since the listener outlives this call.
    button.onClick.AddPersistentListener(name, "OnClick", [this, name] { clicks.push_back({name, Engine().Time()}); });
    auto& db = go.AddComponent<DefaultButton>();
    db.pressedActionEnable = hold;
    return db;
  }
  void Wake(DefaultButton& b) { b.GetGameObject().SetActive(true); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& c : clicks) out.push_back(c.first);
    return out;
  }
  std::vector<double> ClickTimes() const {
    std::vector<double> out;
    for (const auto& c : clicks) out.push_back(c.second);
    return out;
  }

  eng::EventSystem& es = eng::EventSystem::Get();
  // Button name and engine time of each click, in the order heard.
  std::vector<std::pair<std::string, double>> clicks;
  widget_test::LogCapture log;
};

TEST_F(DefaultButtonTest, TheDoubleTapGuardDeafensOneCanvasFor100ms) {
  // The buttons in this test keep their sfxKey, so the clip they play has to be registered before
  // the first tap.
  Engine().Service<eng::Assets>().RegisterAudioClip({"sfx_tap", 0.2, {}});
  eng::Canvas& menu = widget_test::MakeCanvas("Menu");
  // A second canvas has its own raycaster, which is what lets B3 be heard while the guard holds on
  // the first one.
  eng::Canvas& other = widget_test::MakeCanvas("Other", 1);
  DefaultButton& b1 = MakeButton(menu, "B1", {-200, 0}, false);
  DefaultButton& b2 = MakeButton(menu, "B2", {200, 0}, false);
  DefaultButton& b3 = MakeButton(other, "B3", {0, 500}, false);
  for (auto* b : {&b1, &b2, &b3}) Wake(*b);
  Frames(1);

  // The canvas centre is at pointer position (540, 960), so a button placed at x = -200 is hit at
  // 340 and one placed at y = 500 at 1460.
  es.Tap({340, 960});
  Frames(1);
  es.Tap({740, 960});  // same canvas, 17 ms later: ignored
  Frames(1);
  es.Tap({540, 1460});  // another canvas: heard
  Frames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B1", "B3"}));
  // Three frames have already passed since B1 was heard, so another 0.1 s is sure to outlast the
  // guard, and the same tap on B2 that was ignored now counts.
  Advance(0.1);
  es.Tap({740, 960});
  Frames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B1", "B3", "B2"}));

  // Each tap played the tap sound at half volume.
  Frames(2);
  int taps = 0;
  for (const auto& call : Engine().Service<eng::AudioMixer>().NullBackend()->Calls())
    if (call.op == eng::NullAudioBackend::Op::Play && call.clip == "sfx_tap") {
      ++taps;
      EXPECT_FLOAT_EQ(call.volume, 0.5f);
    }
  EXPECT_GE(taps, 2);
}

// The guard works by disabling the canvas's raycaster. Destroying the button that started it must
// enable the raycaster again, or the whole canvas would stay deaf.
TEST_F(DefaultButtonTest, TheGuardEndsWhenTheButtonIsDestroyed) {
  eng::Canvas& menu = widget_test::MakeCanvas("Menu");
  DefaultButton& b1 = MakeButton(menu, "B1", {-200, 0}, false);
  DefaultButton& b2 = MakeButton(menu, "B2", {200, 0}, false);
  b1.sfxKey.clear();
  b2.sfxKey.clear();
  Wake(b1);
  Wake(b2);
  es.Tap({340, 960});
  Frames(1);
  EXPECT_FALSE(menu.GetComponent<eng::GraphicRaycaster>()->Enabled());
  eng::Destroy(b1.GetGameObject());
  // About 50 ms have passed since the tap, half the guard's length, so the raycaster can't be back
  // on through the guard simply running out.
  Frames(2);
  EXPECT_TRUE(menu.GetComponent<eng::GraphicRaycaster>()->Enabled());
  EXPECT_EQ(SoundManager::GetInstance(), nullptr);  // silent buttons never start the sound front end
}

TEST_F(DefaultButtonTest, HoldingRepeatsFasterAndFaster) {
  eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
  DefaultButton& roll = MakeButton(canvas, "Roll", {0, 0}, true);
  roll.sfxKey.clear();
  // Added before Wake so that it is there to be removed at start-up; if it survived, the first
  // repeat would run FAIL.
  roll.GetComponent<eng::Button>()->onClick.AddListener([] { FAIL() << "run-time listeners are removed"; });
  Wake(roll);
  // Checked without running a frame: the persistent listeners are reported during activation
  // itself.
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Button has persistent event: Roll.OnClick"));
  int released = 0;
  roll.SetOnUnpressed([&] { ++released; });

  // One-millisecond frames, because the waits shrink in steps of 5 ms and would blur together at
  // the default frame length.
  const double dt = 0.001;
  es.InjectPointerDown({540, 960});
  Frames(1, dt);
  // The press is handled during the frame just run, so its end is the zero point for the first
  // wait.
  const double pressed = Engine().Time();
  EXPECT_TRUE(roll.IsPressed());
  // The 16 expected waits add up to 1.625 s, or at most 1.641 s with one late frame each, so 2 s
  // leaves room for them.
  Advance(2.0, dt);
  const std::vector<double> times = ClickTimes();
  ASSERT_GE(times.size(), 16u);
  std::vector<int> waits;
  double previous = pressed;
  for (double t : times) {
    // Each wait is the gap to the previous click, the first one being the gap to the press;
    // rounding to whole milliseconds removes floating-point noise.
    waits.push_back(static_cast<int>(std::lround((t - previous) * 1000)));
    previous = t;
  }
  // A hold of 250 ms comes before the first repeat. The interval is then 120 ms twice, falls by 5
  // ms a repeat and stays at 70 ms.
  const std::vector<int> expected = {250, 120, 120, 115, 110, 105, 100, 95, 90, 85, 80, 75, 70, 70, 70, 70};
  for (size_t i = 0; i < expected.size(); ++i) {
    // A wait ends on the first frame at or after its due time, so it may run one 1 ms frame long
    // but never short.
    EXPECT_GE(waits[i], expected[i]) << "wait " << i;
    EXPECT_LE(waits[i], expected[i] + 1) << "wait " << i;
  }
  const size_t repeats = clicks.size();
  es.InjectPointerUp({540, 960});  // released over the button: its own click too
  Frames(1, dt);
  EXPECT_FALSE(roll.IsPressed());
  EXPECT_GE(released, 1);
  // Far longer than the 70 ms interval reached by now, so a repeat chain that survived the release
  // would add clicks here.
  Advance(0.5, dt);
  EXPECT_EQ(clicks.size(), repeats + 1);
}

TEST_F(DefaultButtonTest, ShortTapsAndNewPressesStartOver) {
  eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
  DefaultButton& roll = MakeButton(canvas, "Roll", {0, 0}, true);
  roll.sfxKey.clear();
  Wake(roll);
  const double dt = 0.005;
  es.InjectPointerDown({540, 960});
  // 0.2 s is short of the 250 ms hold, so no repeat has come when the pointer goes up. The 0.5 s
  // after the release would expose one that was still pending.
  Advance(0.2, dt);
  es.InjectPointerUp({540, 960});
  Advance(0.5, dt);
  EXPECT_EQ(clicks.size(), 1u);  // only the button's own click

  clicks.clear();
  es.InjectPointerDown({540, 960});
  Frames(1, dt);
  const double first = Engine().Time();
  Advance(0.3, dt);  // one repeat at 250 ms; the next would come 120 ms later
  es.InjectPointerUp({540, 960});
  Frames(1, dt);
  // The second press comes about 10 ms after the first 0.3 s, while the old chain still waits for
  // its 370 ms mark. Since the button is down again by then, checking the pressed state alone
  // would let the old chain carry on.
  es.InjectPointerDown({540, 960});
  Frames(1, dt);
  const double second = Engine().Time();
  Advance(0.3, dt);
  // The old chain's pending wait ends at first + 370 ms and stops there: the next repeat is the
  // new chain's first, 250 ms after the second press.
  ASSERT_EQ(clicks.size(), 3u);
  // Click 0 is the first chain's repeat, click 1 the release's own click and click 2 the new
  // chain's repeat. The tolerance is one frame, plus a little for floating-point error.
  EXPECT_NEAR(clicks[0].second - first, 0.25, dt + 1e-9);
  EXPECT_NEAR(clicks[2].second - second, 0.25, dt + 1e-9);
}

TEST_F(DefaultButtonTest, SlidingOffStopsTheRepeats) {
  eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
  DefaultButton& roll = MakeButton(canvas, "Roll", {0, 0}, true);
  roll.sfxKey.clear();
  Wake(roll);
  es.InjectPointerDown({540, 960});
  Advance(0.3, 0.005);
  ASSERT_EQ(clicks.size(), 1u);
  // 440 above the centre of a button that is 100 high, so the pointer has left it while still held
  // down.
  es.InjectPointerMove({540, 1400});
  Frames(1, 0.005);
  EXPECT_FALSE(roll.IsPressed());
  // The second repeat was due 120 ms after the first; it must not come, and neither may a click
  // from the release outside.
  Advance(0.5, 0.005);
  es.InjectPointerUp({540, 1400});
  Frames(1, 0.005);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(DefaultButton::RepeatIntervalMs(0), 120);
  EXPECT_EQ(DefaultButton::RepeatIntervalMs(25), 70);
}

// ---- Price button -------------------------------------------------------------------

TEST(PriceButtonTest, PriceColoursAndTheAdvertVariant) {
  // A plain TEST has no fixture, so the harness supplies the engine and must exist before the
  // first object is created.
  testing_support::EngineHarness h;
  eng::GameObject& go = eng::RectTransform::Create("Buy").GetGameObject();
  // Kept inactive until the references below are set, so PriceButton starts with its button, texts
  // and icons in place.
  go.SetActive(false);
  auto& button = go.AddComponent<eng::Button>();
  go.AddComponent<DefaultButton>();
  auto& price = go.AddComponent<PriceButton>();
  price.button = &button;
  price.priceText = &eng::RectTransform::Create("Price", &go.GetTransform()).GetGameObject().AddComponent<eng::Text>();
  price.titleText = &eng::RectTransform::Create("Title", &go.GetTransform()).GetGameObject().AddComponent<eng::Text>();
  price.goodsIcon = &eng::RectTransform::Create("Icon", &go.GetTransform()).GetGameObject().AddComponent<eng::Image>();
  price.adsIcon = &eng::RectTransform::Create("Ads", &go.GetTransform()).GetGameObject();
  price.redDot = &eng::RectTransform::Create("Dot", &go.GetTransform()).GetGameObject();
  price.adsIcon->SetActive(false);
  go.SetActive(true);
  EXPECT_EQ(price.GetDefaultButton(), go.GetComponent<DefaultButton>());

  price.SetPrice(1500);
  EXPECT_EQ(price.priceText->GetText(), "1,500");
  // Disabling the price button must reach the eng::Button and also turn the price red; enabling it
  // restores white.
  price.SetInteractable(false);
  EXPECT_FALSE(button.Interactable());
  EXPECT_EQ(price.priceText->GetColor(), Const::ParseColor("#E42220"));
  price.SetInteractable(true);
  EXPECT_EQ(price.priceText->GetColor(), eng::Color(1, 1, 1, 1));
  // The advert variant replaces the price text and swaps the goods icon for the advert icon, which
  // was hidden above so that the change shows.
  price.SetAds();
  EXPECT_EQ(price.priceText->GetText(), "AD");
  EXPECT_EQ(price.priceText->GetColor(), eng::Color(1, 1, 1, 1));
  EXPECT_TRUE(price.adsIcon->ActiveSelf());
  EXPECT_FALSE(price.goodsIcon->GetGameObject().ActiveSelf());
  price.SetTitle("Gold");
  price.SetRedDot(false);
  EXPECT_EQ(price.titleText->GetText(), "Gold");
  EXPECT_FALSE(price.redDot->ActiveSelf());
}

// ---- Show-popup button --------------------------------------------------------------

class ShowPopupButtonTest : public ui_test::GameUiTest {};

// One string ties the steps together: the prefab's registered key, the button's popupAddrKey and
// the name the popup manager is asked about.
TEST_F(ShowPopupButtonTest, AClickOpensTheNamedPopup) {
  MakeMainCamera();
  Engine().Service<eng::Assets>().RegisterPrefab("PopupShop", [](eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& root = PopupPrefabs::PopupRootObject("PopupShop", parent, true);
    root.AddComponent<PopupRoot>();
    return root;
  });
  InitPopupLayer();
  eng::GameObject& go = eng::RectTransform::Create("ShopButton").GetGameObject();
  auto& button = go.AddComponent<eng::Button>();
  auto& show = go.AddComponent<ShowPopupButton>();
  show.popupAddrKey = "PopupShop";
  Frames(1);
  button.Press();
  // Opening is not finished when Press returns, so frames are run until the manager reports the
  // popup.
  ASSERT_TRUE(RunUntil([] { return PopupManager::Instance()->IsShowDialog("PopupShop"); }, 3));
  // Only the component is destroyed and the Button lives on. It must take its click listener with
  // it, or a later click would call into a destroyed object.
  eng::DestroyImmediate(show);
  EXPECT_EQ(button.onClick.ListenerCount(), 0);
}

}  // namespace
