/*
 * Checks an outline made by copying a mesh's vertices, shifted around circles and recoloured, and
 * placing the copies ahead of the originals. Several cases pass hand-made vertices straight to
 * ModifyVertices and compare counts and shifts; copy k starts at vertex k times the source size.
 * Texts and images get different patterns, and images also keep a cached result, whose reuse is
 * probed by moving the source. One case goes the whole way from components through the scene
 * collector to the draw items.
 */
#include "engine/core/GameObject.h"
#include "engine/render/SceneCollector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CircleOutline.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using eng::UIVertex;
using eng::Vector2;
using eng::Vector3;

// Vertex i lies at x = at + i, so a shift can be read by subtraction and the origin of a copy told
// from its x. The non-zero uv1 shows whether the copies clear it, and the colour differs from the
// effect colours used here.
std::vector<UIVertex> Quad(int triangles, float at = 0) {
  std::vector<UIVertex> verts(static_cast<size_t>(triangles) * 3);
  for (size_t i = 0; i < verts.size(); ++i) {
    verts[i].position = {at + static_cast<float>(i), 1, 0};
    verts[i].uv0 = {0.5f, 0.25f, 0, 0};
    verts[i].uv1 = {9, 9, 9, 9};
    verts[i].color = {10, 20, 30, 40};
  }
  return verts;
}

class CircleOutlineTest : public testing_support::EngineTest {
 protected:
  // The graphic on the same object selects the pattern, so the Text is added before the outline,
  // as the Image is in OnImage.
  CircleOutline& OnText() {
    eng::GameObject& go = eng::RectTransform::Create("Label").GetGameObject();
    go.AddComponent<eng::Text>();
    return go.AddComponent<CircleOutline>();
  }
  CircleOutline& OnImage(eng::Vector2 size = {100, 100}) {
    eng::RectTransform& rt = eng::RectTransform::Create("Icon");
    rt.SetSizeDelta(size);
    rt.GetGameObject().AddComponent<eng::Image>();
    return rt.GetGameObject().AddComponent<CircleOutline>();
  }
};

TEST_F(CircleOutlineTest, TextGetsTwoRingsOfNineCopiesBeforeItsOwnVertices) {
  CircleOutline& outline = OnText();
  outline.effectDistance = {2, -2};
  // In bytes the green of 0.5 gives 127.5, rounded to 128, and the alpha of 1 is scaled by 0.8 to
  // 204.
  outline.effectColor = {1, 0.5f, 0, 1};
  const std::vector<UIVertex> source = Quad(2);  // one character: 6 vertices
  std::vector<UIVertex> verts = source;
  outline.ModifyVertices(verts);
  // 6 source vertices times 4 + 5 copies, plus the 6 originals. Those come last, from index 54, so
  // that they are drawn over the outline.
  ASSERT_EQ(verts.size(), 60u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(verts[54 + i].position, source[i].position);

  // Ring 1: 4 copies at 45, 135, 225, 315 degrees, half the distance; ring 2: 5 copies at 0, 60,
  // ..., 240 degrees, the full distance.
  const float ring1[] = {45, 135, 225, 315};
  for (int k = 0; k < 4; ++k) {
    // Vertex k * 6 is the first of copy k, so its distance from source vertex 0 is that copy's
    // shift. At 135 degrees it is about (-0.71, -0.71), from half the distance, (1, -1).
    const Vector3 shift = verts[static_cast<size_t>(k) * 6].position - source[0].position;
    EXPECT_NEAR(shift.x, 1 * CircleOutline::FastCos(ring1[k]), 1e-6f) << k;
    EXPECT_NEAR(shift.y, -1 * CircleOutline::FastSin(ring1[k]), 1e-6f) << k;
  }
  for (int k = 0; k < 5; ++k) {
    // The four copies of ring 1 come first, hence 4 + k. At 60 degrees the shift is about (1,
    // -1.73). The angles are spaced for six positions, but the one at 300 degrees is left out.
    const Vector3 shift = verts[static_cast<size_t>(4 + k) * 6].position - source[0].position;
    EXPECT_NEAR(shift.x, 2 * CircleOutline::FastCos(60.f * static_cast<float>(k)), 1e-6f) << k;
    EXPECT_NEAR(shift.y, -2 * CircleOutline::FastSin(60.f * static_cast<float>(k)), 1e-6f) << k;
  }
  // The copies: effect colour with 0.8 of its alpha, first texture coordinates kept, others cleared.
  EXPECT_EQ(verts[0].color, (UIVertex::Color32{255, 128, 0, 204}));
  EXPECT_EQ(verts[0].uv0, source[0].uv0);
  EXPECT_EQ(verts[0].uv1, eng::Vector4(0));
  EXPECT_EQ(verts[54].color, source[0].color);
}

TEST_F(CircleOutlineTest, VertexCountsForOtherSettings) {
  struct Case {
    int circles, first, increment;
    size_t copiesPerVertex;
  };
  // Ring i has first + increment (i - 1) positions, of which max(2, that - i / 2) are used.
  const std::vector<Case> cases = {{1, 4, 2, 4}, {3, 4, 2, 4 + 5 + 7}, {2, 2, 1, 2 + 2}, {0, 4, 2, 0}};
  // For {3, 4, 2} the rings have 4, 6 and 8 positions and lose 0, 1 and 1, giving 4 + 5 + 7 = 16
  // copies, so 3 vertices become 51. In {2, 2, 1} the second ring has 3 - 1 = 2. With no circles
  // the source stays alone.
  for (const Case& c : cases) {
    CircleOutline& outline = OnText();
    // The fields are set directly because the setter would raise the zero circles of the last case
    // to 1.
    outline.m_circleCount = c.circles;
    outline.m_firstSample = c.first;
    outline.m_sampleIncrement = c.increment;
    std::vector<UIVertex> verts = Quad(1);
    outline.ModifyVertices(verts);
    EXPECT_EQ(verts.size(), 3 * (c.copiesPerVertex + 1)) << c.circles << "/" << c.first << "/" << c.increment;
  }
}

TEST_F(CircleOutlineTest, SettersKeepTheirMinimumsAndAskForARebuild) {
  CircleOutline& outline = OnText();
  outline.circleCount(0);
  outline.firstSample(1);
  outline.sampleIncrement(-3);
  EXPECT_EQ(outline.circleCount(), 1);
  EXPECT_EQ(outline.firstSample(), 2);
  EXPECT_EQ(outline.sampleIncrement(), 1);
  // One request from each of the three setter calls, including those whose value was raised to its
  // minimum.
  EXPECT_EQ(outline.RebuildRequests(), 3);
}

TEST_F(CircleOutlineTest, AngleTables) {
  // Angles are rounded to whole degrees with halves going to the even neighbour, so 0.5 gives 0
  // and 1.5 gives 2. The result is then wrapped into 0 to 359: -90 becomes 270 and 725 becomes 5.
  EXPECT_EQ(CircleOutline::LutIndex(0.5f), 0);
  EXPECT_EQ(CircleOutline::LutIndex(1.5f), 2);
  EXPECT_EQ(CircleOutline::LutIndex(-90.2f), 270);
  EXPECT_EQ(CircleOutline::LutIndex(725.f), 5);
  EXPECT_FLOAT_EQ(CircleOutline::FastSin(90), 1.f);
  EXPECT_FLOAT_EQ(CircleOutline::FastCos(180), -1.f);
  // Compared exactly, so the table must be filled with this same single-precision product of
  // degrees and radians per degree.
  EXPECT_EQ(CircleOutline::SinLUT()[30], static_cast<float>(std::sin(30.f * 0.017453292f)));
}

TEST_F(CircleOutlineTest, ImagesGetOneRingOfFourOrNothing) {
  CircleOutline& outline = OnImage();
  // With a single ring the copies use the full distance, where the inner of a text's two rings
  // uses half.
  outline.effectDistance = {3, 3};
  std::vector<UIVertex> verts = Quad(2);
  const std::vector<UIVertex> source = verts;
  outline.ModifyVertices(verts);
  ASSERT_EQ(verts.size(), 30u);  // 4 copies at 0, 90, 180, 270 degrees
  EXPECT_FLOAT_EQ(verts[0].position.x - source[0].position.x, 3.f);
  // Vertex 6 starts the second copy, at 90 degrees, where the shift is entirely in y.
  EXPECT_NEAR(verts[6].position.y - source[0].position.y, 3.f, 1e-6f);

  CircleOutline& plain = OnImage();
  plain.m_useForImages = false;
  verts = source;
  plain.ModifyVertices(verts);
  EXPECT_EQ(verts.size(), source.size());
  EXPECT_EQ(verts[0].position, source[0].position);

  // The limits are raised to 5 rings and 8 samples so that the vertex count alone is what brings
  // the pattern down to 4 copies.
  CircleOutline& large = OnImage();
  large.m_circleCount = 5;
  large.m_imageMaxCircles = 5;
  large.m_imageMaxSamples = 8;
  large.m_firstSample = 8;
  verts = Quad(400);  // 1200 vertices: the smallest pattern
  large.ModifyVertices(verts);
  EXPECT_EQ(verts.size(), 1200u * 5);
}

TEST_F(CircleOutlineTest, AnUnchangedImageReusesItsCachedOutline) {
  // Each case: an outline cached from vertices at x = 0.., then a rebuild of vertices moved to
  // x = 50..; a reused cache still shows copies of the old vertices.
  auto copyAfter = [&](const std::function<void(CircleOutline&)>& change, size_t triangles = 2) {
    CircleOutline& outline = OnImage();
    std::vector<UIVertex> first = Quad(2, 0);
    outline.ModifyVertices(first);
    EXPECT_TRUE(outline.HasImageCache());
    change(outline);
    std::vector<UIVertex> moved = Quad(static_cast<int>(triangles), 50);
    outline.ModifyVertices(moved);
    // The first vertex belongs to the copy at 0 degrees, so its x is the source's x plus the
    // distance's x: 1 from the cache, 51 when rebuilt with the default distance.
    return moved[0].position.x;
  };
  const float cached = copyAfter([](CircleOutline&) {});
  EXPECT_FLOAT_EQ(cached, 0 + 1);  // the old vertex shifted by the distance's x
  // A new colour, distance or size makes the cache stale, and so does a different vertex count,
  // the last case with 9 vertices for 6. Moved positions alone do not, as the case above shows.
  EXPECT_FLOAT_EQ(copyAfter([](CircleOutline& o) { o.effectColor = {1, 1, 1, 1}; }), 51);
  EXPECT_FLOAT_EQ(copyAfter([](CircleOutline& o) { o.effectDistance = {4, 4}; }), 54);
  EXPECT_FLOAT_EQ(copyAfter([](CircleOutline& o) {
                    o.GetComponent<eng::Image>()->GetRectTransform().SetSizeDelta({50, 50});
                  }),
                  51);
  EXPECT_FLOAT_EQ(copyAfter([](CircleOutline&) {}, 3), 51);
  // Outlines of more than 5000 copied vertices are not cached.
  CircleOutline& big = OnImage();
  std::vector<UIVertex> many = Quad(334);  // 1002 vertices, 4008 copies: cached
  big.ModifyVertices(many);
  EXPECT_TRUE(big.HasImageCache());
  big.m_imageMaxCircles = 2;
  // 900 vertices still get both rings, while the 1200 in the image test above get the smallest
  // pattern. This is how fewer vertices can exceed the cache limit.
  std::vector<UIVertex> fewer = Quad(300);  // 900 vertices, 2 rings of 4: 7200 copies
  big.m_circleCount = 2;
  big.ModifyVertices(fewer);
  EXPECT_EQ(fewer.size(), 900u * 9);
  // The cache left by the 1002-vertex mesh must be dropped as well, not just left unrenewed.
  EXPECT_FALSE(big.HasImageCache());
}

// Image source that finds nothing, since the draw items are checked here and no pixels are needed.
class NoArt : public eng::IImageSource {
 public:
  const std::string* Image(const std::string&) const override { return nullptr; }
};

// The graphics' mesh hook: what the outline made is what is drawn, and a changed text rebuilds it.
TEST_F(CircleOutlineTest, AnOutlinedTextOrImageIsDrawnWithItsCopiesInTheEffectColour) {
  auto& canvas = eng::RectTransform::Create("Canvas").GetGameObject().AddComponent<eng::Canvas>();
  eng::RectTransform& labelRt = eng::RectTransform::Create("Label", &canvas.GetTransform());
  labelRt.SetSizeDelta({300, 60});
  auto& label = labelRt.GetGameObject().AddComponent<eng::Text>();
  label.SetText("A");
  auto& textOutline = labelRt.GetGameObject().AddComponent<CircleOutline>();
  textOutline.effectColor = {1, 0, 0, 1};
  textOutline.effectDistance = {2, -2};
  eng::RectTransform& iconRt = eng::RectTransform::Create("Icon", &canvas.GetTransform());
  iconRt.SetSizeDelta({50, 50});
  iconRt.GetGameObject().AddComponent<eng::Image>();
  auto& imageOutline = iconRt.GetGameObject().AddComponent<CircleOutline>();
  imageOutline.effectColor = {0, 1, 0, 1};
  imageOutline.effectDistance = {3, 3};

  NoArt art;
  // Collects the scene afresh on each call, so a changed text is seen. The item is matched by
  // instance id on the first overlay canvas.
  auto collect = [&](const std::string& name) {
    const eng::RenderPlan plan = eng::SceneCollector(art).Collect(Engine());
    for (const eng::DrawItem& item : plan.canvases.at(plan.overlays.at(0)).items)
      if (item.objectId == eng::GameObject::Find(name)->InstanceId()) return item;
    ADD_FAILURE() << name << " is not drawn";
    // An empty item lets the caller go on to its size assertion, which ends the test before any
    // glyph or vertex is indexed.
    return eng::DrawItem{};
  };
  // The copies' colour: the effect colour with 0.8 of its alpha.
  const UIVertex::Color32 red{255, 0, 0, 204}, green{0, 255, 0, 204};
  // Draw items hold float colours; comparing them as bytes avoids rounding trouble with the 0.8
  // alpha.
  auto c32 = [](const eng::Color& c) { return UIVertex::ToColor32(c); };

  eng::DrawItem text = collect("Label");
  ASSERT_EQ(text.text.glyphs.size(), 10u);  // 9 copies behind the glyph
  const eng::GlyphDraw& own = text.text.glyphs[9];
  EXPECT_EQ(own.color, eng::Color::White());
  // The expected shifts in drawing order: the inner ring's four, then the outer ring's five.
  std::vector<Vector2> shifts;
  for (float a : {45.f, 135.f, 225.f, 315.f})
    shifts.emplace_back(CircleOutline::FastCos(a), -CircleOutline::FastSin(a));
  for (float a : {0.f, 60.f, 120.f, 180.f, 240.f})
    shifts.emplace_back(2 * CircleOutline::FastCos(a), -2 * CircleOutline::FastSin(a));
  for (size_t k = 0; k < 9; ++k) {
    const eng::GlyphDraw& copy = text.text.glyphs[k];
    EXPECT_EQ(copy.codePoint, U'A');
    EXPECT_EQ(c32(copy.color), red) << k;
    EXPECT_NEAR(copy.origin.x - own.origin.x, shifts[k].x, 1e-4f) << k;
    EXPECT_NEAR(copy.origin.y - own.origin.y, shifts[k].y, 1e-4f) << k;
  }
  label.SetText("AB");
  text = collect("Label");
  ASSERT_EQ(text.text.glyphs.size(), 20u);
  // Copies are whole texts laid one after another, so with two characters the ninth copy takes
  // glyphs 16 and 17 and the label's own are 18 and 19.
  EXPECT_EQ(text.text.glyphs[17].codePoint, U'B');
  EXPECT_EQ(c32(text.text.glyphs[17].color), red);
  EXPECT_EQ(text.text.glyphs[19].codePoint, U'B');
  EXPECT_EQ(text.text.glyphs[19].color, eng::Color::White());

  const eng::DrawItem icon = collect("Icon");
  ASSERT_EQ(icon.vertices.size(), 30u);  // 4 copies of the quad at 0, 90, 180, 270 degrees
  const float x[] = {3, 0, -3, 0}, y[] = {0, 3, 0, -3};
  // The quad has 6 vertices, so copy j starts at j * 6 and the icon's own quad at 24.
  for (size_t j = 0; j < 4; ++j) {
    EXPECT_EQ(c32(icon.vertices[j * 6].color), green) << j;
    EXPECT_NEAR(icon.vertices[j * 6].position.x - icon.vertices[24].position.x, x[j], 1e-4f) << j;
    EXPECT_NEAR(icon.vertices[j * 6].position.y - icon.vertices[24].position.y, y[j], 1e-4f) << j;
  }
  EXPECT_EQ(icon.vertices[24].color, eng::Color::White());
}

// ModifyVertices is called directly here, so the effect itself has to check that it is enabled.
TEST_F(CircleOutlineTest, AnInactiveEffectLeavesTheMeshAlone) {
  CircleOutline& outline = OnText();
  outline.SetEnabled(false);
  std::vector<UIVertex> verts = Quad(2);
  outline.ModifyVertices(verts);
  EXPECT_EQ(verts.size(), 6u);
}

}  // namespace
