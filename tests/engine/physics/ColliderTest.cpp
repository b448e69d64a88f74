/*
 * Checks how colliders turn their settings, transform and material into world bounds, rebounds and
 * lasting contacts. The bounds and material cases are tables worked through without stepping the
 * engine, so a new case is one more row. The other two tests put a body over a static ground and
 * step it, because their results come out of the simulation.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTest.h"
#include "tests/support/VectorExpect.h"

#include <functional>

namespace {

using namespace physics_test;
using testing_support::ExpectNear;
using eng::PhysicsMaterial;
using eng::PhysicsMaterialCombine;

class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, BoundsFollowCentreScaleAndRotation) {
  struct Case {
    const char* name;
    std::function<eng::Collider&(GameObject&)> add;
    Vector3 center, size;
  };
  const Case cases[] = {
      {"box off centre",
       [](GameObject& go) -> eng::Collider& {
         // The offset scales like the size: 0.1 times the y scale of 3 lifts the centre by 0.3.
         auto& c = go.AddComponent<eng::BoxCollider>();
         c.SetCenter({0, 0.1f, 0});
         c.SetSize({4, 2, 1});
         return c;
       },
       {1, 2 + 0.1f * 3, 0},
       {8, 6, 1}},
      {"sphere takes the largest scale",
       [](GameObject& go) -> eng::Collider& { return go.AddComponent<eng::SphereCollider>(); },
       {1, 2, 0},
       {3, 3, 3}},
      {"capsule along x",
       [](GameObject& go) -> eng::Collider& {
         // Height follows the scale along the axis, 2 * 2 = 4; the radius follows the larger of
         // the other two, 0.5 * 3 = 1.5, so 3 across.
         auto& c = go.AddComponent<eng::CapsuleCollider>();
         c.SetDirection(eng::CapsuleCollider::X);
         c.SetRadius(0.5f);
         c.SetHeight(2);
         return c;
       },
       {1, 2, 0},
       {4, 3, 3}},
      {"convex points",
       [](GameObject& go) -> eng::Collider& {
         auto& c = go.AddComponent<eng::MeshCollider>();
         c.SetPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
         return c;
       },
       {2, 3.5f, 0.5f},
       {2, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& go = GameObject::Create(c.name);
    go.GetTransform().SetPosition({1, 2, 0});
    go.GetTransform().SetLocalScale({2, 3, 1});
    const eng::Bounds b = c.add(go).GetBounds();
    ExpectNear(b.center, c.center, 1e-4f);
    ExpectNear(b.Size(), c.size, 1e-4f);
  }
  // A box turned 90 degrees about z swaps its x and y extents.
  GameObject& turned = GameObject::Create("Turned");
  turned.GetTransform().SetEulerAngles({0, 0, 90});
  auto& box = turned.AddComponent<eng::BoxCollider>();
  box.SetSize({4, 2, 1});
  ExpectNear(box.GetBounds().Size(), {2, 4, 1}, 1e-4f);
}

TEST_F(ColliderTest, MaterialsCombineByTheStrongerRule) {
  using C = PhysicsMaterialCombine;
  struct Case {
    C a, b;
    float expected;
  };
  // Where the sides name different rules, one of them wins outright: Minimum against Average gives
  // 0.2, not a blend with 0.5.
  const Case cases[] = {
      {C::Average, C::Average, 0.5f}, {C::Minimum, C::Average, 0.2f},  {C::Average, C::Multiply, 0.16f},
      {C::Maximum, C::Minimum, 0.8f}, {C::Multiply, C::Maximum, 0.8f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected);
}

TEST_F(ColliderTest, BouncinessReachesTheContacts) {
  Ground(0);
  auto peak = [&](const PhysicsMaterial& material) {
    GameObject& ball = Ball({0, 3.5f, 0});
    ball.GetComponent<eng::SphereCollider>()->SetMaterial(material);
    float lowest = 10, highest = 0;
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      const float y = ball.GetTransform().Position().y;
      lowest = std::min(lowest, y);
      // Heights count only after the ball has come down, or the drop height of 3.5 would be the
      // peak.
      if (lowest < 0.6f) highest = std::max(highest, y);
    }
    // The next drop uses the same spot, so a ball left behind would be landed on.
    eng::DestroyImmediate(ball);
    return highest;
  };
  EXPECT_LT(peak({}), 0.6f);  // no bounce
  EXPECT_GT(peak({.bounciness = 1, .bounceCombine = PhysicsMaterialCombine::Maximum}), 3.f);
  // A restitution of 0.5 gives back a quarter of the 3 m drop: 0.75 above the resting 0.5, so
  // about 1.25.
  const float half = peak({.bounciness = 1});  // averaged with the ground's 0
  EXPECT_GT(half, 0.6f);
  EXPECT_LT(half, 1.8f);
}

TEST_F(ColliderTest, ChangingAColliderWhileTouchingKeepsTheContact) {
  // A resting body whose collider grows (a squash tween on its scale) stays in contact: no
  // exit and enter again.
  Ground(0);
  GameObject& crate = Crate({0, 0.5f, 0});
  auto& log = crate.AddComponent<ContactLog>();
  Steps(5);
  for (int i = 0; i < 10; ++i) {
    // The last pass leaves the scale at 1 + 0.02 * 9 = 1.18, which the final height check uses.
    crate.GetTransform().SetLocalScale(Vector3(1.f + 0.02f * static_cast<float>(i)));
    Steps(1);
  }
  auto& box = *crate.GetComponent<eng::BoxCollider>();
  box.SetSize({1, 1.2f, 1});
  Steps(20);
  EXPECT_EQ(log.Changes(), std::vector<std::string>{"Enter Ground"});
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.6f * 1.18f, 0.02f);
}

}  // namespace
