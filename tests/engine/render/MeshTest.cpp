/*
 * Checks mesh creation, the built-in primitive shapes and the way mesh renderers hold materials.
 * The first tests start from one valid triangle and either spoil it in a single way, to see
 * creation throw, or read back the normals and bounds worked out from it. The primitive tests
 * derive facing and pip counts from the vertex and index data, so they do not depend on how finely
 * a shape is divided. The renderer test uses the engine fixture because it creates and clones game
 * objects.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace {
using eng::Mesh;
using eng::MeshData;
using eng::Primitives;
using eng::PrimitiveType;
using eng::Vector3;
using testing::HasSubstr;

// Normals, uvs and colours stay empty, so a bad-data case can add exactly one fault. With 3
// vertices and indices 0 to 2, one more index makes 4, and an index of 3 is the first one out of
// range.
MeshData Triangle() {
  MeshData d;
  d.name = "Tri";
  d.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  d.indices = {0, 1, 2};
  return d;
}

TEST(MeshTest, BadDataIsRejectedNamingTheMeshAndTheFault) {
  struct Case {
    const char* name;
    std::function<void(MeshData&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"partial triangle", [](MeshData& d) { d.indices.push_back(0); }, "4 indices is not a whole number"},
      {"index past the vertices", [](MeshData& d) { d.indices[2] = 3; }, "index 3 (at 2) is outside the 3 vertices"},
      {"too few normals", [](MeshData& d) { d.normals.assign(1, Vector3(0, 0, 1)); }, "1 normals for 3 vertices"},
      {"too many uvs",
       [](MeshData& d) {
         d.uvs.assign(4, {0, 0});
       },
       "4 uvs for 3 vertices"},
      {"colours of another mesh", [](MeshData& d) { d.colors.assign(2, eng::Color::Red()); }, "2 colours for 3"},
      {"vertex not finite", [](MeshData& d) { d.vertices[1].y = std::numeric_limits<float>::quiet_NaN(); },
       "vertex 1 is not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because the case changes it and Create is then handed it by move.
    MeshData d = Triangle();
    c.spoil(d);
    try {
      Mesh::Create(std::move(d));
      // Reached only when Create does not throw; without it, wrongly accepted data would pass the
      // test unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr("Mesh \"Tri\""));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

TEST(MeshTest, ComputedNormalsFaceTheClockwiseSide) {
  // (0,0,0) -> (0,1,0) -> (1,0,0) runs clockwise seen from -Z: the triangle faces -Z.
  auto mesh = Mesh::Create(Triangle());
  // The edges from the first vertex are (0,1,0) and (1,0,0); their cross product is (0,0,-1),
  // which is already of unit length.
  for (const Vector3& n : mesh->Normals()) EXPECT_NEAR(n.z, -1.f, 1e-6f);
  EXPECT_EQ(mesh->GetBounds().Size(), Vector3(1, 1, 0));
}

// Every primitive is centred on its origin; each triangle faces outward (the way its vertex normals
// point, and away from the centre), and its bounds have the usual size.
TEST(MeshTest, PrimitivesFaceOutwardWithTheirUsualSizes) {
  // The die measures 0.004 more than the box, which is more than the tolerance of 1e-3 below, so
  // the two sizes cannot be mistaken for each other.
  const std::map<PrimitiveType, Vector3> sizes{
      {PrimitiveType::Box, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
      {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
      {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Die, {1.004f, 1.004f, 1.004f}}};
  for (const auto& [type, size] : sizes) {
    auto mesh = Primitives::Get(type);
    SCOPED_TRACE(mesh->Name());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(mesh->GetBounds().Size()[a], size[a], 1e-3f);
    EXPECT_NEAR(glm::length(mesh->GetBounds().center), 0.f, 1e-4f);
    // Bad triangles are counted and checked once at the end, so a badly wound shape gives one
    // failure with a number, not one for every triangle.
    int wrong = 0;
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& idx = mesh->Indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
      // The cross product follows the index order, so its direction is the side the winding faces;
      // swapping two indices would reverse it.
      const Vector3 face = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
      if (glm::length(face) < 1e-9f) continue;  // collapsed at a pole
      const Vector3 centre = (v[idx[t]] + v[idx[t + 1]] + v[idx[t + 2]]) / 3.f;
      const Vector3 normals = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
      // The plane lies at y = 0 through the origin, so the dot product with a triangle's centre
      // would be 0 there. Facing up is tested for it instead.
      const bool outward = type == PrimitiveType::Plane ? face.y > 0 : glm::dot(face, centre) > 0;
      if (glm::dot(face, normals) <= 0 || !outward) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(MeshTest, DieShowsEachValueOnItsFaceAndOppositeFacesAddUpToSeven) {
  auto die = Primitives::Get(PrimitiveType::Die);
  ASSERT_TRUE(die->HasColors());
  // Pips are discs in the pip colour: count their centres (the dark vertices at uv (0.5, 0.5)).
  std::map<int, int> pips;
  const auto& v = die->Vertices();
  const auto& c = die->Colors();
  const auto& uv = die->Uvs();
  for (size_t i = 0; i < v.size(); ++i) {
    // Exact comparison is sound here, since 0.5 has an exact float representation.
    if (c[i].r > 0.5f || uv[i] != eng::Vector2(0.5f, 0.5f)) continue;
    for (int value = 1; value <= 6; ++value)
      if (glm::dot(v[i], Primitives::DieFaceDirection(value)) > 0.45f) ++pips[value];
  }
  for (int value = 1; value <= 6; ++value) {
    // Indexing the map gives 0 for a face where no pip was found, so a blank face fails as well.
    EXPECT_EQ(pips[value], value) << "face " << value;
    EXPECT_EQ(Primitives::DieFaceDirection(value), -Primitives::DieFaceDirection(7 - value));
  }
  EXPECT_THROW(Primitives::DieFaceDirection(0), std::invalid_argument);
  EXPECT_THROW(Primitives::DieFaceDirection(7), std::invalid_argument);
}

TEST(MeshTest, PrimitiveSizesAreChecked) {
  EXPECT_THROW(Primitives::Sphere(0.f), std::invalid_argument);
  EXPECT_THROW(Primitives::Box({1, -1, 1}), std::invalid_argument);
  EXPECT_THROW(Primitives::Cylinder(0.5f, 1.f, 2), std::invalid_argument);
  try {
    Primitives::Capsule(1.f, 1.5f);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), HasSubstr("capsule height 1.5 is less than twice its radius 1"));
  }
}

class MeshRendererTest : public testing_support::EngineTest {};

// A renderer's own material is a copy: changing it leaves the shared material and the other
// renderers alone, and clones share it until they take their own.
TEST_F(MeshRendererTest, OwnMaterialIsACopyOfTheSharedOne) {
  auto shared = std::make_shared<eng::Material>("Stone", eng::Color::Gray());
  auto& ra = *Primitives::CreateObject(PrimitiveType::Box, "A").GetComponent<eng::MeshRenderer>();
  auto& rb = *Primitives::CreateObject(PrimitiveType::Box, "B").GetComponent<eng::MeshRenderer>();
  ra.SetSharedMaterial(shared);
  rb.SetSharedMaterial(shared);
  EXPECT_FALSE(ra.HasOwnMaterial());

  // The first call makes the renderer's own copy and later calls return that same object, so the
  // reference stays usable and the colour set through it is kept.
  eng::Material& own = ra.GetMaterial();
  own.SetColor(eng::Color::Red());
  EXPECT_EQ(&ra.GetMaterial(), &own);
  // Once the renderer has its own copy, SharedMaterial returns that copy and no longer the
  // material that was set.
  EXPECT_EQ(ra.SharedMaterial()->GetColor(), eng::Color::Red());
  EXPECT_EQ(shared->GetColor(), eng::Color::Gray());
  EXPECT_EQ(rb.SharedMaterial(), shared);
  EXPECT_EQ(own.Name(), "Stone (Instance)");

  auto& clone = eng::GameObject::Instantiate(ra.GetGameObject());
  auto& rc = *clone.GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(rc.SharedMaterial(), ra.SharedMaterial());
  // The clone starts out pointing at the copy held by A, so it must take another copy before the
  // change, or A would turn blue too.
  rc.GetMaterial().SetColor(eng::Color::Blue());
  EXPECT_EQ(ra.GetMaterial().GetColor(), eng::Color::Red());
  EXPECT_NE(clone.GetComponent<eng::MeshFilter>()->GetMesh(), nullptr);

  EXPECT_THROW(ra.SetMaterial(nullptr), std::invalid_argument);
}

}  // namespace
