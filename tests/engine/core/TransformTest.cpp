/*
 * Checks positions that are worked out by hand against a hierarchy of transforms, and then the
 * parsing of HTML colours. The transform tests set local or world values at one level and read the
 * result at another, so both directions of the conversion are covered. Reads in the middle of a
 * test matter as much as writes, since a read may leave a stored world matrix that the next change
 * above it has to make stale.
 */
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorExpect.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::ExpectNear;

namespace {

class TransformTest : public EngineTest {};
}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  auto& parent = GameObject::Create("P");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  auto& child = GameObject::Create("C", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by the
  // parent's 10, which gives x = 12.
  ExpectNear(child.GetTransform().Position(), {12, 0, 0}, 1e-4f);  // +Z turned 90 degrees about Y is +X
  child.GetTransform().SetPosition({10, 4, 0});
  // Setting the world position runs the same steps backwards: the offset from the parent is (0, 4,
  // 0), the turn about Y leaves it alone, and dividing by the scale of 2 gives 2.
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0}, 1e-4f);
}

TEST_F(TransformTest, SetParentKeepsWorldPoseByDefault) {
  auto& a = GameObject::Create("A");
  a.GetTransform().SetPosition({5, 5, 5});
  auto& b = GameObject::Create("B");
  b.GetTransform().SetPosition({1, 2, 3});
  b.GetTransform().SetParent(&a.GetTransform());
  ExpectNear(b.GetTransform().Position(), {1, 2, 3}, 1e-4f);
  // The local position is whatever keeps the world one: (1, 2, 3) minus the parent's (5, 5, 5).
  ExpectNear(b.GetTransform().LocalPosition(), {-4, -3, -2}, 1e-4f);
  // Passing false keeps the local numbers instead, so with no parent left they become the world
  // position and the object jumps.
  b.GetTransform().SetParent(nullptr, false);
  ExpectNear(b.GetTransform().Position(), {-4, -3, -2}, 1e-4f);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(45, 0, 350), Vector3(300, 100, 5)}) {
    Vector3 back = math::EulerAngles(math::Euler(e));
    // One rotation can be written as several sets of angles, such as 300 and -60 degrees, so the
    // angles that come back may differ from those put in. Turning the same vector by both compares
    // the rotations themselves.
    ExpectNear(math::Euler(back) * Vector3(1, 2, 3), math::Euler(e) * Vector3(1, 2, 3), 1e-4f);
  }
  ExpectNear(math::EulerAngles(math::Euler(10, 20, 30)), {10, 20, 30}, 1e-4f);
}

TEST_F(TransformTest, SiblingOrderAndCycleGuard) {
  auto& root = GameObject::Create("R");
  auto& a = GameObject::Create("a", &root.GetTransform());
  auto& b = GameObject::Create("b", &root.GetTransform());
  GameObject::Create("c", &root.GetTransform());
  // The order becomes b, a, c, so a moves to index 1. Sending a to the end below then gives b, c,
  // a.
  b.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(root.GetTransform().GetChild(0).GetGameObject().Name(), "b");
  EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1);
  a.GetTransform().SetAsLastSibling();
  EXPECT_EQ(root.GetTransform().GetChild(2).GetGameObject().Name(), "a");
  // a is a child of root, so this would close a loop in which walking up the parents never ends.
  EXPECT_THROW(root.GetTransform().SetParent(&a.GetTransform()), std::invalid_argument);
  EXPECT_THROW(root.GetTransform().GetChild(3), std::out_of_range);
}

// The world matrix is kept between reads: every way the pose of an ancestor or the parent can
// change must show in a descendant read before and after.
TEST_F(TransformTest, CachedWorldPoseFollowsEveryChangeAbove) {
  auto& root = GameObject::Create("Root");
  auto& mid = GameObject::Create("Mid", &root.GetTransform());
  auto& leaf = GameObject::Create("Leaf", &mid.GetTransform());
  mid.GetTransform().SetLocalPosition({1, 0, 0});
  leaf.GetTransform().SetLocalPosition({0, 1, 0});
  // This read comes before the changes on purpose: it gives the leaf a world matrix that each
  // later step must make stale.
  ExpectNear(leaf.GetTransform().Position(), {1, 1, 0}, 1e-4f);

  root.GetTransform().SetLocalPosition({10, 0, 0});  // a grandparent moves
  ExpectNear(leaf.GetTransform().Position(), {11, 1, 0}, 1e-4f);
  ExpectNear(mid.GetTransform().Position(), {11, 0, 0}, 1e-4f);

  // Read the parent only, then move the grandparent again: the leaf's stale matrix must go too.
  root.GetTransform().SetLocalScale({2, 2, 2});
  // The middle object sits at 1 under a root at 10 with scale 2, so 10 + 2 * 1 = 12.
  ExpectNear(mid.GetTransform().Position(), {12, 0, 0}, 1e-4f);
  root.GetTransform().SetLocalEulerAngles({0, 0, 90});
  ExpectNear(leaf.GetTransform().Position(), {10 - 2, 2, 0}, 1e-4f);  // (1, 1) scaled by 2, turned 90 degrees

  auto& other = GameObject::Create("Other");
  other.GetTransform().SetLocalPosition({0, 0, 5});
  mid.GetTransform().SetParent(&other.GetTransform(), false);  // reparented, local pose kept
  ExpectNear(leaf.GetTransform().Position(), {1, 1, 5}, 1e-4f);
  mid.GetTransform().SetParent(nullptr, false);
  ExpectNear(leaf.GetTransform().Position(), {1, 1, 0}, 1e-4f);

  GameObject& copy = GameObject::Instantiate(mid, &other.GetTransform());  // a copy under another parent
  // The copy keeps the local offsets (1, 0, 0) and (0, 1, 0) under a parent at z = 5. Its child
  // must not reuse the matrix of the original leaf, which is at z = 0.
  ExpectNear(copy.GetTransform().GetChild(0).Position(), {1, 1, 5}, 1e-4f);
  other.GetTransform().SetPosition({0, 0, -5});
  ExpectNear(copy.GetTransform().GetChild(0).Position(), {1, 1, -5}, 1e-4f);
  // The original has no parent at this point, so moving the copy's parent must leave it where it
  // was.
  ExpectNear(leaf.GetTransform().Position(), {1, 1, 0}, 1e-4f);
  const Matrix4 m = leaf.GetTransform().LocalToWorldMatrix();
  ExpectNear(Vector3(m * Vector4(0, 0, 0, 1)), leaf.GetTransform().Position(), 1e-4f);
}

TEST(ColorTest, ParsesHtmlColours) {
  Color c;
  ASSERT_TRUE(TryParseHtmlColor("#FF000080", c));
  EXPECT_FLOAT_EQ(c.r, 1.f);
  // The last two digits are alpha: hexadecimal 80 is 128 of 255.
  EXPECT_NEAR(c.a, 128 / 255.f, 1e-6);
  ASSERT_TRUE(TryParseHtmlColor("#0f0", c));
  EXPECT_FLOAT_EQ(c.g, 1.f);
  ASSERT_TRUE(TryParseHtmlColor("white", c));
  EXPECT_EQ(c, Color::White());
  Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
  // Five digits fit none of the accepted lengths. On failure the output must stay as it was, so a
  // caller can put a default in it beforehand.
  for (auto bad : {"", "#12345", "#GGGGGG", "nocolour"}) {
    Color keep = untouched;
    EXPECT_FALSE(TryParseHtmlColor(bad, keep)) << bad;
    EXPECT_EQ(keep, untouched);
  }
}
