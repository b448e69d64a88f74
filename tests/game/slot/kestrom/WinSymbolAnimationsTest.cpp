/*
 * Checks the two animations a winning symbol can play, a blink and a pulse, and the counter that
 * sets their drawing order. Symbol() builds a one-reel machine whose templates are the source of
 * the win objects, and ShowWinPrefab then picks one by its tag. The tests step frame by frame, at
 * 60 frames a second, and count blinks or pulses from the values they see. After each animation
 * the symbol must be as it was before.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WinSpriteBlinkBehavior.h"
#include "game/slot/kestrom/WinSpriteScaleBehavior.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Kestrom::SlotSymbol;
using Kestrom::WinSymbolBehavior;

class WinSymbolAnimationsTest : public slot_machine_test::SlotMachineTest {
 protected:
  // A machine whose shared win templates are a blink ("blink") and a pulse ("spritescale").
  SlotSymbol& Symbol() {
    // One reel is enough, since each test watches a single symbol, the one at the middle probe.
    Kestrom::SlotController& s = Make({{0, 1, 2}}, 3, false);
    eng::GameObject& holder = eng::GameObject::Create("WinTemplates");
    holder.SetActive(false);
    eng::GameObject& b = eng::GameObject::Create("Blink", &holder.GetTransform());
    // The blink needs a renderer on its own object, which is also where Alpha reads the fade.
    b.AddComponent<eng::SpriteRenderer>();
    blink = &b.AddComponent<Kestrom::WinSpriteBlinkBehavior>();
    blink->winTag = "blink";
    pulse = &eng::GameObject::Create("Pulse", &holder.GetTransform()).AddComponent<Kestrom::WinSpriteScaleBehavior>();
    pulse->winTag = "spritescale";
    s.winSymbolBehaviors = {blink, pulse};
    Frames(2);
    return *Reel(0).rayCasters[1]->GetSymbol();
  }
  // Valid while the symbol has a win object; wsb is followed without a check.
  static float Alpha(const SlotSymbol& symbol) { return symbol.wsb->GetComponent<eng::SpriteRenderer>()->GetColor().a; }
  static void ExpectScale(const SlotSymbol& symbol, float x, float y) {
    const eng::Vector3 s = symbol.GetTransform().LocalScale();
    EXPECT_NEAR(s.x, x, 1e-4);
    EXPECT_NEAR(s.y, y, 1e-4);
    EXPECT_NEAR(s.z, 1, 1e-4);
  }

  Kestrom::WinSpriteBlinkBehavior* blink = nullptr;
  Kestrom::WinSpriteScaleBehavior* pulse = nullptr;
};

TEST_F(WinSymbolAnimationsTest, TheExtraDrawingOrderRunsFrom1To100ThenWraps) {
  Frames(1);
  // The counter is static and keeps its value between tests, so it is set to a known start.
  WinSymbolBehavior::SetAddSortingOrder(0);
  std::vector<int> values;
  for (int i = 0; i < 102; ++i) values.push_back(WinSymbolBehavior::GetNextAddSortingOrder());
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[99], 100);
  // After 100 the counter returns to 0, not 1, so a full round has 101 values.
  EXPECT_EQ(values[100], 0);
  EXPECT_EQ(values[101], 1);
  EXPECT_EQ(WinSymbolBehavior::AddSortingOrder(), 1);
}

TEST_F(WinSymbolAnimationsTest, ABlinkDrawsAboveTheSymbolAndACountOf0BlinksOnce) {
  SlotSymbol& symbol = Symbol();
  symbol.sR->SetSortingOrder(10);
  // The next value is 42, and the symbol's own order of 10 makes 52; the second row gets 43 and so
  // 53.
  WinSymbolBehavior::SetAddSortingOrder(41);
  struct Case {
    int count, blinks, order;
  } cases[] = {{0, 1, 52}, {3, 3, 53}};
  for (const Case& c : cases) {
    // Set on the template before the win object is made from it. The object turns a count of 0
    // into 1.
    blink->count = c.count;
    symbol.ShowWinPrefab("blink");
    Frames(1);  // the win object starts and plays
    const auto* b = dynamic_cast<const Kestrom::WinSpriteBlinkBehavior*>(symbol.wsb.TryGet());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->count, c.blinks);
    EXPECT_EQ(b->GetComponent<eng::SpriteRenderer>()->SortingOrder(), c.order);
    EXPECT_EQ(b->SymbolSortingOrder, 10);
    EXPECT_EQ(b->Symbol.TryGet(), &symbol);
    // Count the fades out (below 0.05) and back in (above 0.95) over 2 s; 0.5 s each blink.
    int blinks = 0;
    bool out = false;
    double lastIn = 0;
    const double start = eng::Time::Scaled();
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      const float a = Alpha(symbol);
      // Two far-apart limits make sure that a blink counts once, after a full fade out and back.
      if (!out && a < 0.05f) out = true;
      if (out && a > 0.95f) {
        out = false;
        ++blinks;
        lastIn = eng::Time::Scaled() - start;
      }
    }
    EXPECT_EQ(blinks, c.blinks) << c.count;
    // The last return to full is due at 0.5 s for one blink and at 1.5 s for three.
    EXPECT_NEAR(lastIn, 0.5 * c.blinks, 0.1) << c.count;
    EXPECT_FLOAT_EQ(Alpha(symbol), 1.f);
    symbol.DestroyWinObject();
    Frames(1);
  }
}

TEST_F(WinSymbolAnimationsTest, APulseScalesTheSymbolFromItsXScaleAndPutsItsScaleBack) {
  SlotSymbol& symbol = Symbol();
  // Unequal x and y let the test tell the pulse, which sets both to the same value, from the
  // restored scale.
  symbol.GetTransform().SetLocalScale(eng::Vector3(2, 3, 1));
  symbol.ShowWinPrefab("spritescale");
  Frames(1);
  float lowest = 10, highest = 0;
  int peaks = 0;
  bool rising = true;
  float last = 2;
  for (int f = 0; f < 72; ++f) {  // 1.2 s: the three pulses and the restored scale
    Frames(1);
    const eng::Vector3 v = symbol.GetTransform().LocalScale();
    if (v.y != v.x) break;  // put back
    EXPECT_FLOAT_EQ(v.z, 1.f);
    lowest = std::min(lowest, v.x);
    highest = std::max(highest, v.x);
    // A peak is counted at the first fall after a rise, and the next needs a new rise.
    if (rising && v.x < last) {
      ++peaks;
      rising = false;
    } else if (!rising && v.x > last) {
      rising = true;
    }
    last = v.x;
  }
  // The pulse grows to 1.1 times the x scale: 2 becomes 2.2.
  EXPECT_NEAR(highest, 2.2f, 0.005f);
  EXPECT_GE(lowest, 2.f - 1e-4f);
  EXPECT_EQ(peaks, 3);
  ExpectScale(symbol, 2, 3);
  symbol.DestroyWinObject();
  Frames(1);
  ExpectScale(symbol, 2, 3);
}

TEST_F(WinSymbolAnimationsTest, DestroyingAPulseMidwayPutsTheScaleBackAtOnce) {
  SlotSymbol& symbol = Symbol();
  symbol.GetTransform().SetLocalScale(eng::Vector3(2, 3, 1));
  symbol.ShowWinPrefab("spritescale");
  Frames(1);
  Advance(0.1);
  // Proves that the pulse is under way, as the check after the destruction would otherwise pass
  // for one that had not started.
  EXPECT_GT(symbol.GetTransform().LocalScale().x, 2.f);
  eng::DestroyImmediate(&symbol.wsb->GetGameObject());
  ExpectScale(symbol, 2, 3);
  // A tween that outlived its object would move the scale again in this time.
  Advance(0.3);
  ExpectScale(symbol, 2, 3);
}

}  // namespace
