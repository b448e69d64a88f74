// The Lucky slot's machine: its reels stand in the frame's windows, nothing of a spinning reel is
// drawn beyond the frame, the marker sits on the paying middle row, and a spin moves slowly enough
// per frame at 60 Hz to be followed.
#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/LuckySlotFrame.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "tests/game/slot/LuckySlotTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using lucky_test::LuckySlotTest;

// A point in the machine's own units.
eng::Vector3 InMachine(const Kestrom::SlotController& machine, const eng::Vector3& world) {
  return machine.GetTransform().InverseTransformPoint(world);
}

struct Box {
  float x0, y0, x1, y1;
  bool Contains(const Box& b, float slack = 1e-3f) const {
    return b.x0 >= x0 - slack && b.x1 <= x1 + slack && b.y0 >= y0 - slack && b.y1 <= y1 + slack;
  }
};

// A sprite's drawn rectangle in the machine's units.
Box Drawn(const Kestrom::SlotController& machine, const eng::SpriteRenderer& r) {
  const eng::Vector2 size = r.GetSprite()->WorldSize();
  const eng::Transform& t = r.GetTransform();
  const eng::Vector3 a = InMachine(machine, t.TransformPoint({-size.x / 2, -size.y / 2, 0.f}));
  const eng::Vector3 b = InMachine(machine, t.TransformPoint({size.x / 2, size.y / 2, 0.f}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

TEST_F(LuckySlotTest, TheReelsStandInTheFramesWindowsAndNothingSpinsBeyondIt) {
  MakeSlot();
  slot->ShowLuckySlot();
  Frames(3);
  Kestrom::SlotController& machine = *slot->luckySlot;
  eng::Transform& root = machine.GetTransform();
  auto piece = [&](const std::string& name) -> eng::SpriteRenderer& {
    eng::GameObject* go = eng::GameObject::FindIncludingInactive(name);
    EXPECT_NE(go, nullptr) << name;
    EXPECT_EQ(go->Parent(), &root.GetGameObject()) << name;
    return *go->GetComponent<eng::SpriteRenderer>();
  };
  const eng::SpriteRenderer& frame = piece(LuckySlotFrame::FRAME_NAME);
  const eng::SpriteRenderer& payLine = piece(LuckySlotFrame::PAY_LINE_NAME);
  const Box outer = Drawn(machine, frame);
  EXPECT_NEAR(outer.x1 - outer.x0, LuckySlotFrame::FRAME_WIDTH, 1e-3);
  EXPECT_NEAR(outer.y1 - outer.y0, LuckySlotFrame::FRAME_HEIGHT, 1e-3);

  // The marker lies on the middle row of every reel; each reel's drum behind its window.
  for (size_t r = 0; r < machine.slotGroupsBeh.size(); ++r) {
    const Kestrom::SlotGroupBehavior& reel = *machine.slotGroupsBeh[r];
    const eng::Vector3 middle = InMachine(machine, reel.rayCasters[1]->GetTransform().Position());
    const Box line = Drawn(machine, payLine);
    EXPECT_NEAR((line.y0 + line.y1) / 2, middle.y, 1e-3) << "reel " << r;
    const eng::SpriteRenderer& drum = piece(LuckySlotFrame::WINDOW_NAME + std::to_string(r));
    const Box window = Drawn(machine, drum);
    EXPECT_NEAR((window.x0 + window.x1) / 2, InMachine(machine, reel.GetTransform().Position()).x, 1e-3);
    EXPECT_TRUE(outer.Contains(window));
    EXPECT_LT(drum.SortingOrder(), 10);
  }
  EXPECT_GT(frame.SortingOrder(), 10);
  EXPECT_GT(payLine.SortingOrder(), frame.SortingOrder());

  // Through a whole spin: at rest every row's symbol lies inside its reel's window; while the reels
  // turn, every symbol drawn lies inside the frame, which covers what is outside the windows.
  auto windowOf = [&](size_t r) { return Drawn(machine, piece(LuckySlotFrame::WINDOW_NAME + std::to_string(r))); };
  auto drawnTiles = [&](size_t r) {
    std::vector<Box> boxes;
    for (const auto& ref : machine.slotGroupsBeh[r]->slotSymbols)
      if (const Kestrom::SlotSymbol* tile = ref.TryGet())
        if (const auto* renderer = tile->GetComponent<eng::SpriteRenderer>();
            renderer && renderer->IsActiveAndEnabled() && renderer->GetSprite())
          boxes.push_back(Drawn(machine, *renderer));
    return boxes;
  };
  for (size_t r = 0; r < machine.slotGroupsBeh.size(); ++r) {
    const std::vector<Box> atRest = drawnTiles(r);
    EXPECT_EQ(atRest.size(), 3u) << "reel " << r;
    for (const Box& b : atRest) EXPECT_TRUE(windowOf(r).Contains(b)) << "reel " << r;
  }
  slot->SetFixedSlotValues(1, 2, 3);
  sm->gameState = E_GameState::Processing;
  slot->RunLuckySlot();
  int spinningFrames = 0;
  bool inside = true;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (machine.ReelsSpin) ++spinningFrames;
        for (size_t r = 0; r < machine.slotGroupsBeh.size(); ++r)
          for (const Box& b : drawnTiles(r)) inside = inside && outer.Contains(b);
        return spinningFrames > 0 && !machine.ReelsSpin;
      },
      10));
  EXPECT_GT(spinningFrames, 10);
  EXPECT_TRUE(inside);
}

TEST_F(LuckySlotTest, AReelTurnsAtMostAThirdOfASymbolInAFrameAt60Hertz) {
  MakeSlot();
  Kestrom::SlotController& machine = *slot->luckySlot;
  machine.mainRotateTime = 4.f;  // the machine's own main time (the fixture shortens it)
  slot->SetFixedSlotValues(4, 9, 2);
  sm->gameState = E_GameState::Processing;
  slot->ShowLuckySlot();
  Frames(3);
  slot->RunLuckySlot();
  std::vector<double> last;
  for (const auto& reel : machine.slotGroupsBeh) last.push_back(reel->reelAngleX);
  double fastest = 0;
  int frames = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        ++frames;
        for (size_t r = 0; r < last.size(); ++r) {
          const double now = machine.slotGroupsBeh[r]->reelAngleX;
          double step = std::fabs(now - last[r]);
          step = std::min(step, 360.0 - step);
          fastest = std::max(fastest, step / machine.slotGroupsBeh[r]->anglePerTileDeg);
          last[r] = now;
        }
        return frames > 2 && !machine.ReelsSpin;
      },
      20, 1.0 / 60.0));
  RecordProperty("fastest_symbols_per_frame", std::to_string(fastest));
  EXPECT_GT(fastest, 0.05) << "the reels turned";
  EXPECT_LE(fastest, 1.0 / 3.0) << "symbols per frame at the fastest";
}

}  // namespace
