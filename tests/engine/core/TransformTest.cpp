#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using testing_support::EngineTest;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
class TransformTest : public EngineTest {};
}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  auto& parent = GameObject::Create("P");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  auto& child = GameObject::Create("C", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});  // +Z turned 90 degrees about Y is +X
  child.GetTransform().SetPosition({10, 4, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseByDefault) {
  auto& a = GameObject::Create("A");
  a.GetTransform().SetPosition({5, 5, 5});
  auto& b = GameObject::Create("B");
  b.GetTransform().SetPosition({1, 2, 3});
  b.GetTransform().SetParent(&a.GetTransform());
  ExpectNear(b.GetTransform().Position(), {1, 2, 3});
  ExpectNear(b.GetTransform().LocalPosition(), {-4, -3, -2});
  b.GetTransform().SetParent(nullptr, false);
  ExpectNear(b.GetTransform().Position(), {-4, -3, -2});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(45, 0, 350), Vector3(300, 100, 5)}) {
    Vector3 back = math::EulerAngles(math::Euler(e));
    ExpectNear(math::Euler(back) * Vector3(1, 2, 3), math::Euler(e) * Vector3(1, 2, 3));
  }
  ExpectNear(math::EulerAngles(math::Euler(10, 20, 30)), {10, 20, 30});
}

TEST_F(TransformTest, SiblingOrderAndCycleGuard) {
  auto& root = GameObject::Create("R");
  auto& a = GameObject::Create("a", &root.GetTransform());
  auto& b = GameObject::Create("b", &root.GetTransform());
  GameObject::Create("c", &root.GetTransform());
  b.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(root.GetTransform().GetChild(0).GetGameObject().Name(), "b");
  EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1);
  a.GetTransform().SetAsLastSibling();
  EXPECT_EQ(root.GetTransform().GetChild(2).GetGameObject().Name(), "a");
  EXPECT_THROW(root.GetTransform().SetParent(&a.GetTransform()), std::invalid_argument);
  EXPECT_THROW(root.GetTransform().GetChild(3), std::out_of_range);
}

TEST(ColorTest, ParsesHtmlColours) {
  Color c;
  ASSERT_TRUE(TryParseHtmlColor("#FF000080", c));
  EXPECT_FLOAT_EQ(c.r, 1.f);
  EXPECT_NEAR(c.a, 128 / 255.f, 1e-6);
  ASSERT_TRUE(TryParseHtmlColor("#0f0", c));
  EXPECT_FLOAT_EQ(c.g, 1.f);
  ASSERT_TRUE(TryParseHtmlColor("white", c));
  EXPECT_EQ(c, Color::White());
  Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
  for (auto bad : {"", "#12345", "#GGGGGG", "nocolour"}) {
    Color keep = untouched;
    EXPECT_FALSE(TryParseHtmlColor(bad, keep)) << bad;
    EXPECT_EQ(keep, untouched);
  }
}
