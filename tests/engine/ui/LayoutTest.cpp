/*
 * Checks the positions and sizes that layout groups, the size fitter and the rebuilder give to
 * rectangles. Each test builds a small tree, sets its layout properties, runs a frame so the
 * layout is applied, and compares the result with figures worked out by hand. The exception is the
 * forced rebuild, which must work without a frame. Coordinates have their origin at the centre of
 * the root rectangle with y pointing up, so stacking downwards means falling y values.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {
using eng::Rect;
using eng::RectTransform;
using eng::Vector2;

class LayoutTest : public testing_support::EngineTest {
 protected:
  // A child of `parent` that asks for a preferred size.
  RectTransform& Element(RectTransform& parent, const std::string& name, Vector2 preferred,
                         Vector2 flexible = {-1, -1}) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    auto& e = rt.GetGameObject().AddComponent<eng::LayoutElement>();
    e.SetPreferredWidth(preferred.x);
    e.SetPreferredHeight(preferred.y);
    // The default of -1 is passed through for an axis on which the test asks for no flexible
    // share.
    e.SetFlexibleWidth(flexible.x);
    e.SetFlexibleHeight(flexible.y);
    return rt;
  }
};

// A rectangle's x and y are its lower-left corner, so its top edge is y + height. The tolerance
// absorbs float rounding.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenInsideItsPaddingWithSpacing) {
  // Group 300 x 500 around its centre: top edge at +250, left edge at -150.
  RectTransform& group = RectTransform::Create("Group");
  group.SetSizeDelta({300, 500});
  auto& layout = group.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the sums for the preferred size below show.
  layout.SetPadding({10, 20, 30, 40});
  layout.SetSpacing(5);
  // With this off the surplus height stays free instead of going to the children, which gives the
  // alignment checks room to move the block.
  layout.SetChildForceExpandHeight(false);
  RectTransform& a = Element(group, "A", {100, 100});
  RectTransform& b = Element(group, "B", {100, 50});
  RectTransform& c = Element(group, "C", {100, 80});
  Frames(1);

  // Widths expand to the inner width (300 - 10 - 20); heights are the preferred ones.
  ExpectRect(a.CanvasRect(), {-140, 120, 270, 100}, "A");
  // A runs from 250 - 30 = 220 down to 120. After a gap of 5, B runs from 115 to 65, and C from 60
  // to -20.
  ExpectRect(b.CanvasRect(), {-140, 65, 270, 50}, "B");
  ExpectRect(c.CanvasRect(), {-140, -20, 270, 80}, "C");
  EXPECT_FLOAT_EQ(layout.PreferredHeight(), 30 + 100 + 5 + 50 + 5 + 80 + 40);
  // Across the stacking direction the children do not add up: the widest one counts, plus the side
  // padding.
  EXPECT_FLOAT_EQ(layout.PreferredWidth(), 10 + 100 + 20);

  // Alignment places the block within the surplus height.
  const std::pair<eng::TextAnchor, float> alignments[] = {{eng::TextAnchor::MiddleCenter, 250 - 30 - 95},
                                                          {eng::TextAnchor::LowerCenter, 250 - 30 - 190}};
  // The inner height is 500 - 30 - 40 = 430 and the block takes 230 + 2 * 5 = 240, leaving 190.
  // Centring lowers the top of A by half of that, 95, and lower alignment by all of it.
  for (const auto& [alignment, topOfA] : alignments) {
    layout.SetChildAlignment(alignment);
    Frames(1);
    EXPECT_NEAR(a.CanvasRect().YMax(), topOfA, 1e-3f) << static_cast<int>(alignment);
  }

  // Inactive children leave the column; the others close up.
  layout.SetChildAlignment(eng::TextAnchor::UpperLeft);
  b.GetGameObject().SetActive(false);
  Frames(1);
  // C moves up into B's place, and the spacing that belonged to B goes as well: only one gap of 5
  // remains.
  EXPECT_NEAR(c.CanvasRect().YMax(), 250 - 30 - 100 - 5, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleSize) {
  RectTransform& group = RectTransform::Create("Row");
  group.SetSizeDelta({400, 100});
  auto& layout = group.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  layout.SetChildForceExpandWidth(false);
  // The preferred widths use 200 of the 400, leaving 200 to share 1 to 3. A gets 100 + 50 = 150
  // and B gets 100 + 150 = 250.
  RectTransform& a = Element(group, "A", {100, 50}, {1, -1});
  RectTransform& b = Element(group, "B", {100, 50}, {3, -1});
  RectTransform& fixed = RectTransform::Create("Fixed", &group);
  fixed.GetGameObject().AddComponent<eng::LayoutElement>().SetIgnoreLayout(true);
  fixed.SetSizeDelta({10, 10});
  Frames(1);
  // The height is the group's 100, not the preferred 50, because only the width expansion was
  // switched off.
  ExpectRect(a.CanvasRect(), {-200, -50, 150, 100}, "A takes a quarter of the surplus");
  ExpectRect(b.CanvasRect(), {-50, -50, 250, 100}, "B takes three quarters");
  ExpectRect(fixed.CanvasRect(), {-5, -5, 10, 10}, "ignored element keeps its place");
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
  RectTransform& group = RectTransform::Create("Grid");
  // Three cells and two gaps need 3 * 100 + 2 * 10 = 320, so the columns fill the width exactly.
  group.SetSizeDelta({320, 320});
  auto& grid = group.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  grid.SetCellSize({100, 100});
  grid.SetSpacing({10, 10});
  grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(3);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&RectTransform::Create("Cell" + std::to_string(i), &group));
  Frames(1);
  ExpectRect(cells[0]->CanvasRect(), {-160, 60, 100, 100}, "first cell top-left");
  // Index 4 is row 1, column 1 counting from zero. One step is 110, so x = -160 + 110 = -50, and
  // the cell's top is 160 - 110 = 50.
  ExpectRect(cells[4]->CanvasRect(), {-50, -50, 100, 100}, "fifth cell second row, middle");
  // Five cells in three columns make two rows: 2 * 100 + 10. The group's own height of 320 plays
  // no part.
  EXPECT_FLOAT_EQ(grid.PreferredHeight(), 210);

  grid.SetStartCorner(eng::GridLayoutGroup::Corner::LowerRight);
  Frames(1);
  // The start corner reverses the filling order but not the place of the block, which stays at the
  // top. The lowest used row runs from -50 to 50, and its last column starts at 160 - 100 = 60.
  ExpectRect(cells[0]->CanvasRect(), {60, -50, 100, 100}, "first cell at the right of the lowest row used");
  // A column count of zero is refused with an exception.
  EXPECT_THROW(grid.SetConstraintCount(0), std::invalid_argument);
}

TEST_F(LayoutTest, SizeFitterGrowsWithItsContent) {
  // A text sized to its content (simple metric: glyph 0.5 x font size, line 1.2 x font size).
  RectTransform& label = RectTransform::Create("Label");
  auto& text = label.GetGameObject().AddComponent<eng::Text>();
  text.SetFontSize(20);
  text.SetText("Hello");
  auto& fitter = label.GetGameObject().AddComponent<eng::ContentSizeFitter>();
  fitter.SetHorizontalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  fitter.SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  Frames(1);
  // Five glyphs of 0.5 * 20 = 10 give 50, and one line is 1.2 * 20 = 24.
  EXPECT_EQ(label.Size(), Vector2(50, 24));
  text.SetText("<color=red>Hello</color> <sprite name=Coin>!");  // tags take no room, a sprite one em
  Frames(1);
  // Five letters, the space, the sprite at the full font size of 20, and the exclamation mark: 90
  // in total.
  EXPECT_EQ(label.Size(), Vector2(5 * 10 + 10 + 20 + 10, 24));

  // Wrapped to a fixed width, the height grows by lines.
  fitter.SetHorizontalFit(eng::ContentSizeFitter::FitMode::Unconstrained);
  // The width is now the test's to set, while the fitter still decides the height and replaces the
  // 0.
  label.SetSizeDelta({100, 0});
  text.SetText("aaaa bbbb cccc");
  Frames(1);
  // A width of 100 holds ten glyphs. "aaaa bbbb" takes nine and the third word would not fit, so
  // there are two lines of 24.
  EXPECT_EQ(label.Size(), Vector2(100, 48));

  // A column sized by a fitter grows downwards (pivot at the top) as children arrive.
  RectTransform& list = RectTransform::Create("List");
  list.SetPivot({0.5f, 1});
  list.SetSizeDelta({200, 0});
  auto& column = list.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  column.SetSpacing(10);
  column.SetChildForceExpandHeight(false);
  auto& listFitter = list.GetGameObject().AddComponent<eng::ContentSizeFitter>();
  listFitter.SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  Element(list, "Row0", {200, 40});
  Frames(1);
  EXPECT_FLOAT_EQ(list.Size().y, 40);
  Element(list, "Row1", {200, 40});
  RectTransform& moved = RectTransform::Create("Moved");
  // Only the height is requested, since the column's height is all that is checked.
  moved.GetGameObject().AddComponent<eng::LayoutElement>().SetPreferredHeight(20);
  moved.SetParent(&list, false);  // a child moved in from elsewhere is picked up too
  Frames(1);
  EXPECT_FLOAT_EQ(list.Size().y, 40 + 10 + 40 + 10 + 20);
  // The top edge stays at 0, where the pivot is, so all the growth went downwards.
  EXPECT_NEAR(list.CanvasRect().YMax(), 0, 1e-3f);
}

TEST_F(LayoutTest, ForcedRebuildAppliesAtOnce) {
  RectTransform& group = RectTransform::Create("Group");
  group.SetSizeDelta({100, 100});
  group.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  RectTransform& a = Element(group, "A", {10, 10});
  // No frame runs in this test, so the size checked next can come only from this call.
  eng::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  // The child is widened from its preferred 10 to the group's full width.
  EXPECT_FLOAT_EQ(a.Size().x, 100);
}

}  // namespace
