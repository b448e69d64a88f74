/*
 * Tests a full-screen dimming mask that swallows taps except where a hole is open. The fixture
 * places the mask over two buttons, and TapAt reports which button a tap reached, so an empty
 * string means the mask kept it. A hole is a component on the button it uncovers and takes effect
 * once it is given the mask. The same hole is checked both for letting taps through and for its
 * gap in the dimmed area.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HighlightHole.h"
#include "engine/ui/HighlightMask.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {
using eng::Vector2;

// A canvas with a button at the centre (200 x 200) and another 400 px above it, covered by a
// full-screen highlight mask drawn after both.
class HighlightTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    eng::Canvas& canvas = uitest::MakeCanvas("Canvas");
    root = &canvas.GetGameObject().GetTransform();
    centre = &uitest::MakeButton(*root, "Centre", {0.f, 0.f}, {200.f, 200.f}, clicks);
    uitest::MakeButton(*root, "Above", {0.f, 400.f}, {200.f, 200.f}, clicks);
    // Must be created after the buttons: as the last sibling it lies on top and gets the taps
    // first.
    eng::RectTransform& dim = eng::RectTransform::Create("Dim", root);
    dim.Stretch();
    mask = &dim.GetGameObject().AddComponent<eng::HighlightMask>();
    mask->SetColor(eng::Color(0.f, 0.f, 0.f, 0.7f));
    Frames(1);
  }
  std::string TapAt(Vector2 point) {
    // Emptied first, so the result belongs to this tap alone.
    clicks->clear();
    eng::EventSystem::Get().Tap(point);
    Frames(1);
    return clicks->empty() ? "" : clicks->front();
  }

  std::shared_ptr<std::vector<std::string>> clicks = std::make_shared<std::vector<std::string>>();
  eng::Transform* root = nullptr;
  eng::Button* centre = nullptr;
  eng::HighlightMask* mask = nullptr;
};

TEST_F(HighlightTest, ATapPassesOnlyThroughAHole) {
  const Vector2 above = uitest::Centre() + Vector2(0.f, 400.f);
  EXPECT_EQ(TapAt(uitest::Centre()), "") << "no hole yet: the mask catches the tap";
  auto& hole = centre->GetGameObject().AddComponent<eng::HighlightHole>();
  hole.SetMask(mask);
  ASSERT_EQ(mask->Holes().size(), 1u);
  EXPECT_EQ(TapAt(uitest::Centre()), "Centre");
  EXPECT_EQ(TapAt(above), "") << "outside the hole";

  // Not catching at all: every tap reaches what is below.
  mask->SetCatchTaps(false);
  EXPECT_EQ(TapAt(above), "Above");
  mask->SetCatchTaps(true);

  // Destroying the hole closes it.
  eng::Destroy(&hole);
  // Destroy is not relied on to act at once; the frame lets the removal reach the mask.
  Frames(1);
  EXPECT_TRUE(mask->Holes().empty());
  EXPECT_EQ(TapAt(uitest::Centre()), "");
}

TEST_F(HighlightTest, TheDimCoversEverythingButTheHoles) {
  // Adds up the areas without regard to overlap, so a match with the expected area also depends on
  // the rectangles being disjoint.
  auto rectsArea = [](const std::vector<eng::Rect>& rects) {
    float area = 0.f;
    for (const eng::Rect& r : rects) area += r.width * r.height;
    return area;
  };
  const auto* rt = dynamic_cast<const eng::RectTransform*>(&mask->GetGameObject().GetTransform());
  const float whole = rt->GetRect().width * rt->GetRect().height;
  EXPECT_EQ(mask->DimmedLocalRects().size(), 1u);
  EXPECT_FLOAT_EQ(rectsArea(mask->DimmedLocalRects()), whole);

  centre->GetGameObject().AddComponent<eng::HighlightHole>().SetMask(mask);
  const std::vector<eng::Rect> parts = mask->DimmedLocalRects();
  // The button under the hole is 200 x 200, so 40000 square units must be missing. The 1 unit
  // tolerance allows for float rounding at full-screen size.
  EXPECT_NEAR(rectsArea(parts), whole - 200.f * 200.f, 1.f);
  // The mask and the button share a centre, so the hole's middle is the origin of the mask's local
  // space.
  for (const eng::Rect& r : parts) EXPECT_FALSE(r.Contains({0.f, 0.f})) << "the hole's centre is not dimmed";

  mask->SetEdgeSoftness(3.f);
  // Values above 1 are clamped to 1.
  EXPECT_FLOAT_EQ(mask->EdgeSoftness(), 1.f);
  mask->SetAlpha(0.f);
  EXPECT_FLOAT_EQ(mask->GetColor().a, 0.f);
}

}  // namespace
