#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {
using eng::Rect;
using eng::RectTransform;
using eng::Vector2;

class RectTransformTest : public testing_support::EngineTest {};

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// Counts the size changes of its rectangle.
class SizeWatcher : public eng::UIBehaviour {
 public:
  ENG_CLONEABLE(SizeWatcher)
  int changes = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangleInTheParent) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect inParent;
  };
  // Parent: 400 x 200 around its centre, so its rectangle is (-200, -100) .. (200, 100).
  const Case cases[] = {
      {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-40, -5, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {-195, 45, 50, 50}},
      {"top strip hanging from the middle", {0, .5f}, {1, .5f}, {.5f, 1}, {0, 0}, {0, 30}, {-200, -30, 400, 30}},
  };
  RectTransform& parent = RectTransform::Create("Parent");
  parent.SetSizeDelta({400, 200});
  for (const Case& c : cases) {
    RectTransform& child = RectTransform::Create(c.name, &parent);
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchored);
    ExpectRect(child.CanvasRect(), c.inParent, c.name);
    EXPECT_EQ(child.AnchoredPosition(), c.anchored) << c.name;
  }
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsMoveTheEdges) {
  RectTransform& parent = RectTransform::Create("Parent");
  parent.SetSizeDelta({400, 200});
  RectTransform& child = RectTransform::Create("Child", &parent);
  child.Stretch();
  child.SetOffsetMin({10, 20});
  child.SetOffsetMax({-30, -40});
  ExpectRect(child.CanvasRect(), {-190, -80, 360, 140}, "offsets");
  EXPECT_EQ(child.OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(child.OffsetMax(), Vector2(-30, -40));

  child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
  const Rect r = child.CanvasRect();
  EXPECT_NEAR(r.YMax(), 100 - 15, 1e-3f);
  EXPECT_NEAR(r.height, 50, 1e-3f);

  child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(child.CanvasRect().width, 100, 1e-3f);
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPlacesAndReportsSizeChangesOnly) {
  RectTransform& parent = RectTransform::Create("Parent");
  parent.SetSizeDelta({400, 200});
  RectTransform& stretched = RectTransform::Create("Stretched", &parent);
  stretched.Stretch();
  stretched.SetOffsetMin({10, 10});
  stretched.SetOffsetMax({-10, -10});
  auto& stretchedWatch = stretched.GetGameObject().AddComponent<SizeWatcher>();
  RectTransform& corner = RectTransform::Create("Corner", &parent);
  corner.SetAnchors({1, 0}, {1, 0});
  corner.SetSizeDelta({20, 20});
  corner.SetAnchoredPosition({-20, 20});
  auto& cornerWatch = corner.GetGameObject().AddComponent<SizeWatcher>();

  parent.SetSizeDelta({600, 300});

  ExpectRect(stretched.CanvasRect(), {-290, -140, 580, 280}, "stretched child follows");
  ExpectRect(corner.CanvasRect(), {270, -140, 20, 20}, "corner child keeps its distance");
  EXPECT_EQ(stretchedWatch.changes, 1);
  EXPECT_EQ(cornerWatch.changes, 0);

  stretched.SetAnchoredPosition({5, 5});  // a move is not a size change
  EXPECT_EQ(stretchedWatch.changes, 1);
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPlaceOrTheWorldPlace) {
  RectTransform& a = RectTransform::Create("A");
  a.SetSizeDelta({400, 200});
  RectTransform& b = RectTransform::Create("B");
  b.SetSizeDelta({200, 100});
  b.SetLocalPosition({1000, 0, 0});
  RectTransform& child = RectTransform::Create("Child", &a);
  child.SetAnchors({1, 1}, {1, 1});
  child.SetSizeDelta({20, 20});
  child.SetAnchoredPosition({-10, -10});

  child.SetParent(&b, false);
  EXPECT_EQ(child.AnchoredPosition(), Vector2(-10, -10));
  EXPECT_NEAR(child.WorldCorners()[2].x, 1000 + 100 - 10 + 10, 1e-3f);  // top-right corner
  EXPECT_NEAR(child.WorldCorners()[2].y, 50 - 10 + 10, 1e-3f);

  const auto before = child.WorldCorners();
  child.SetParent(&a, true);
  const auto after = child.WorldCorners();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::length(after[i] - before[i]), 0.f, 1e-3f);
  // Top-right of A is (200, 100); the pivot now sits at (1090, 40) in A's space.
  EXPECT_NEAR(child.AnchoredPosition().x, 1090 - 200, 1e-3f);
  EXPECT_NEAR(child.AnchoredPosition().y, 40 - 100, 1e-3f);
}

// The frame's layout pass visits only trees in which something was created or moved: each case
// changes a tree without reading its geometry (reads lay out what they read) and then lets the
// pass run; the local position shows whether the rectangle was laid out against its new parent.
TEST_F(RectTransformTest, TheFramePassLaysOutMovedAndNewRectanglesAndTheirChildren) {
  RectTransform& small = RectTransform::Create("Small");
  small.SetSizeDelta({100, 100});
  RectTransform& large = RectTransform::Create("Large");
  large.SetSizeDelta({400, 200});
  // A child pinned to its parent's top-right corner, with a stretched grandchild.
  RectTransform& corner = RectTransform::Create("Corner", &small);
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetSizeDelta({20, 20});
  RectTransform& fill = RectTransform::Create("Fill", &corner);
  fill.Stretch();
  auto& fillWatch = fill.GetGameObject().AddComponent<SizeWatcher>();
  Frames(1);
  EXPECT_EQ(corner.LocalPosition(), eng::Vector3(50, 50, 0));

  corner.SetParent(&large, false);  // moved under a larger parent
  Frames(1);
  EXPECT_EQ(corner.LocalPosition(), eng::Vector3(200, 100, 0));
  EXPECT_EQ(fillWatch.changes, 0);

  // A new size and pivot lay the children out at once: the rectangle is now (0, 0) .. (300, 300).
  large.SetSizeDelta({300, 300});
  large.SetPivot({0, 0});
  Frames(1);
  EXPECT_EQ(corner.LocalPosition(), eng::Vector3(300, 300, 0));

  // A new rectangle inside an inactive object under the large parent (centred in it), and a copy
  // of the corner's tree under the small one.
  eng::GameObject& hidden = eng::GameObject::Create("Hidden", &large);
  hidden.SetActive(false);
  RectTransform& hiddenRect = hidden.AddComponent<RectTransform>();
  eng::GameObject& copy = eng::GameObject::Instantiate(corner.GetGameObject(), &small);
  Frames(1);
  EXPECT_EQ(hiddenRect.LocalPosition(), eng::Vector3(150, 150, 0));
  EXPECT_EQ(copy.GetTransform().LocalPosition(), eng::Vector3(50, 50, 0));

  // A resize inside a moved tree is reported once, by the pass.
  corner.SetParent(&small, false);
  fill.SetParent(&large, false);
  Frames(1);
  EXPECT_EQ(fillWatch.changes, 1);
  EXPECT_EQ(fill.Size(), Vector2(300, 300));
}

TEST_F(RectTransformTest, UiComponentsGiveTheirObjectARectTransform) {
  eng::GameObject& go = eng::GameObject::Create("Plain");
  go.GetTransform().SetLocalPosition({3, 4, 5});
  auto& watcher = go.AddComponent<SizeWatcher>();
  auto* rt = dynamic_cast<RectTransform*>(&go.GetTransform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(&watcher.GetRectTransform(), rt);
  EXPECT_EQ(rt->LocalPosition(), eng::Vector3(3, 4, 5));
}

}  // namespace
