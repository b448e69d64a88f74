/*
 * Builds meshes as lists of vertices, normals, UVs and triangle indices and hands each finished
 * MeshData to Mesh::Create. The builders check their arguments first, then let helpers append flat
 * quads, discs and caps or a profile turned around Y. A helper numbers its indices from the vertex
 * count it finds, so parts can follow one another in one MeshData. Caps and discs may come out
 * wound backwards, so OrientTriangles has to run after the last part.
 */
#include "engine/render/Primitives.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <stdexcept>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

void CheckSize(const char* what, float value) {
  // Written as a negated comparison so that NaN, which is not greater than anything, is refused
  // too.
  if (!(value > 0.f) || !std::isfinite(value))
    throw std::invalid_argument(fmt::format("Primitives: {} must be positive and finite, got {}", what, value));
}

void CheckSegments(const char* what, int value) {
  if (value < 3) throw std::invalid_argument(fmt::format("Primitives: {} must be at least 3, got {}", what, value));
}

// Turns every triangle to face the way its vertex normals point (cross(b - a, c - a) outward).
void OrientTriangles(MeshData& d) {
  for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
    const Vector3& a = d.vertices[d.indices[t]];
    const Vector3& b = d.vertices[d.indices[t + 1]];
    const Vector3& c = d.vertices[d.indices[t + 2]];
    // Left at whatever length it has, since only the sign of the dot product counts; a triangle
    // without area gives 0 and stays as it is.
    const Vector3 n = d.normals[d.indices[t]] + d.normals[d.indices[t + 1]] + d.normals[d.indices[t + 2]];
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.f) std::swap(d.indices[t + 1], d.indices[t + 2]);
  }
}

// One face of a box: outward normal n, and the right and up directions r, w seen from outside
// (cross(r, w) = -n in the engine's left-handed frame).
struct Face {
  Vector3 n, r, w;
};
// Plane takes entry 4, so +Y has to stay in that place; Die finds its values by normal and does
// not depend on the order.
constexpr std::array<Face, 6> kFaces{{
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
}};

// A quad of the face's plane: centre c, half extents hr along r and hw along w.
void AddQuad(MeshData& d, const Face& f, const Vector3& c, float hr, float hw, const Color& color) {
  // Each quad gets four vertices of its own, since neighbouring faces need different normals at a
  // shared corner: a box ends up with 24.
  const auto base = static_cast<std::uint32_t>(d.vertices.size());
  const Vector3 corners[4] = {c - f.r * hr - f.w * hw, c - f.r * hr + f.w * hw, c + f.r * hr + f.w * hw,
                              c + f.r * hr - f.w * hw};
  const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    d.vertices.push_back(corners[i]);
    d.normals.push_back(f.n);
    d.uvs.push_back(uvs[i]);
    d.colors.push_back(color);
  }
  // Going lower left, upper left, upper right makes cross(b - a, c - a) point along cross(w, r),
  // which is n. Box and Plane therefore need no OrientTriangles.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) d.indices.push_back(base + i);
}

// A disc of the face's plane, centre c, radius r.
void AddDisc(MeshData& d, const Face& f, const Vector3& c, float radius, const Color& color) {
  constexpr int kSides = 16;
  const auto centre = static_cast<std::uint32_t>(d.vertices.size());
  d.vertices.push_back(c);
  d.normals.push_back(f.n);
  d.uvs.push_back({0.5f, 0.5f});
  d.colors.push_back(color);
  for (int i = 0; i < kSides; ++i) {
    const float a = 2.f * kPi * static_cast<float>(i) / kSides;
    d.vertices.push_back(c + f.r * (radius * std::cos(a)) + f.w * (radius * std::sin(a)));
    d.normals.push_back(f.n);
    d.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    d.colors.push_back(color);
  }
  // A fan whose last triangle wraps to the first rim vertex: for i = 15 the modulo gives centre +
  // 1. cross(r, w) is -n, so these triangles face inward until OrientTriangles turns them.
  for (int i = 0; i < kSides; ++i) {
    d.indices.push_back(centre);
    d.indices.push_back(centre + 1 + static_cast<std::uint32_t>(i));
    d.indices.push_back(centre + 1 + static_cast<std::uint32_t>((i + 1) % kSides));
  }
}

// A surface turned around Y: `profile` holds (radius, y) points from the bottom up, `normals2` the
// (radial, y) normal at each of them.
void Lathe(MeshData& d, const std::vector<std::pair<float, float>>& profile, const std::vector<Vector2>& normals2,
           int segments) {
  const auto base = static_cast<std::uint32_t>(d.vertices.size());
  // At least two profile points are needed, or rings - 1 below divides by zero; normals2 must be
  // as long as the profile.
  const int rings = static_cast<int>(profile.size());
  for (int i = 0; i < rings; ++i) {
    // The seam at angle 0 is stored twice, with u = 0 and u = 1; sharing it would squeeze the
    // whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float ca = std::cos(a), sa = std::sin(a);
      d.vertices.push_back({profile[i].first * ca, profile[i].second, profile[i].first * sa});
      d.normals.push_back(glm::normalize(Vector3(normals2[i].x * ca, normals2[i].y, normals2[i].x * sa)));
      d.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(i) / static_cast<float>(rings - 1)});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i + 1 < rings; ++i) {
    for (int s = 0; s < segments; ++s) {
      // a and b sit in the same column, one ring apart. With 24 segments the stride is 25, so ring
      // 2, column 3 is base + 53.
      const std::uint32_t a = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + stride;
      // Skip the triangles that collapse at a pole.
      if (profile[i].first > 0.f) d.indices.insert(d.indices.end(), {a, b, a + 1});
      if (profile[i + 1].first > 0.f) d.indices.insert(d.indices.end(), {a + 1, b, b + 1});
    }
  }
}

// Adds a flat cap with rim vertices of its own, whose normals point straight up or down (ny is 1
// or -1) and so keep the rim's edge sharp. Like Lathe it stores no colours.
void AddCap(MeshData& d, float radius, float y, float ny, int segments) {
  const auto centre = static_cast<std::uint32_t>(d.vertices.size());
  d.vertices.push_back({0, y, 0});
  d.normals.push_back({0, ny, 0});
  d.uvs.push_back({0.5f, 0.5f});
  for (int s = 0; s < segments; ++s) {
    const float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    d.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    d.normals.push_back({0, ny, 0});
    d.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s)
    d.indices.insert(d.indices.end(), {centre, centre + 1 + static_cast<std::uint32_t>(s),
                                       centre + 1 + static_cast<std::uint32_t>((s + 1) % segments)});
}

// The pips of a face value at unit offsets (multiplied by a quarter of the face).
std::vector<Vector2> PipLayout(int value) {
  switch (value) {
    case 1:
      return {{0, 0}};
    case 2:
      return {{-1, -1}, {1, 1}};
    case 3:
      return {{-1, -1}, {0, 0}, {1, 1}};
    case 4:
      return {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    case 5:
      return {{-1, -1}, {-1, 1}, {0, 0}, {1, -1}, {1, 1}};
    default:
      return {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
  }
}

// Inverse of DieFaceDirection, 0 when no face matches. For unit axes the dot product is 1 on the
// right face and 0 or -1 on the others, so 0.5 separates them.
int DieValueOf(const Vector3& n) {
  for (int v = 1; v <= 6; ++v)
    if (glm::dot(Primitives::DieFaceDirection(v), n) > 0.5f) return v;
  return 0;
}

}  // namespace

MeshPtr Primitives::Get(PrimitiveType type) {
  // The first call builds all six, whichever type it asks for; the language makes this
  // initialisation happen once even with several threads.
  static const MeshPtr box = Box(), sphere = Sphere(), capsule = Capsule(), cylinder = Cylinder(), plane = Plane(),
                       die = Die();
  switch (type) {
    case PrimitiveType::Box:
      return box;
    case PrimitiveType::Sphere:
      return sphere;
    case PrimitiveType::Capsule:
      return capsule;
    case PrimitiveType::Cylinder:
      return cylinder;
    case PrimitiveType::Plane:
      return plane;
    case PrimitiveType::Die:
      return die;
  }
  throw std::invalid_argument("Primitives::Get: unknown primitive type");
}

MeshPtr Primitives::Box(const Vector3& size) {
  CheckSize("box width", size.x);
  CheckSize("box height", size.y);
  CheckSize("box depth", size.z);
  MeshData d;
  d.name = "Box";
  const Vector3 h = size * 0.5f;
  for (const Face& f : kFaces) {
    // Each axis has one nonzero component, so the dot product picks that half size. For size (2,
    // 4, 6) the +X face gets hr = 3, hw = 2 and its centre at x = 1.
    const float hr = glm::dot(glm::abs(f.r), h), hw = glm::dot(glm::abs(f.w), h);
    AddQuad(d, f, f.n * glm::dot(glm::abs(f.n), h), hr, hw, Color::White());
  }
  d.colors.clear();
  return Mesh::Create(std::move(d));
}

MeshPtr Primitives::Sphere(float radius, int segments, int rings) {
  CheckSize("sphere radius", radius);
  CheckSegments("sphere segments", segments);
  CheckSegments("sphere rings", rings);
  std::vector<std::pair<float, float>> profile;
  std::vector<Vector2> normals;
  for (int i = 0; i <= rings; ++i) {
    const float t = kPi * static_cast<float>(i) / static_cast<float>(rings);  // from the bottom pole
    const float r = std::sin(t), y = -std::cos(t);
    // Poles are set to exactly 0 because Lathe tests the radius against 0 to drop collapsed
    // triangles, and sin(t) may be a rounding error away.
    profile.emplace_back(i == 0 || i == rings ? 0.f : radius * r, radius * y);
    normals.emplace_back(r, y);
  }
  MeshData d;
  d.name = "Sphere";
  Lathe(d, profile, normals, segments);
  OrientTriangles(d);
  return Mesh::Create(std::move(d));
}

MeshPtr Primitives::Capsule(float radius, float height, int segments, int rings) {
  CheckSize("capsule radius", radius);
  CheckSize("capsule height", height);
  CheckSegments("capsule segments", segments);
  CheckSegments("capsule rings", rings);
  if (height < 2.f * radius)
    throw std::invalid_argument(
        fmt::format("Primitives: capsule height {} is less than twice its radius {}", height, radius));
  // With the default radius 0.5 and height 2 this is 0.5: the lower half spans y from -1 to -0.5,
  // the upper from 0.5 to 1. Both loops store an equator ring, and the strip Lathe puts between
  // them is the straight wall; at height = 2 * radius it has no height.
  const float half = height * 0.5f - radius;  // centre of each hemisphere
  std::vector<std::pair<float, float>> profile;
  std::vector<Vector2> normals;
  for (int i = 0; i <= rings; ++i) {  // lower hemisphere, pole to equator
    const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.emplace_back(i == 0 ? 0.f : radius * std::sin(t), -half - radius * std::cos(t));
    normals.emplace_back(std::sin(t), -std::cos(t));
  }
  for (int i = 0; i <= rings; ++i) {  // upper hemisphere, equator to pole
    const float t = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.emplace_back(i == rings ? 0.f : radius * std::sin(t), half - radius * std::cos(t));
    normals.emplace_back(std::sin(t), -std::cos(t));
  }
  MeshData d;
  d.name = "Capsule";
  Lathe(d, profile, normals, segments);
  OrientTriangles(d);
  return Mesh::Create(std::move(d));
}

MeshPtr Primitives::Cylinder(float radius, float height, int segments) {
  CheckSize("cylinder radius", radius);
  CheckSize("cylinder height", height);
  CheckSegments("cylinder segments", segments);
  const float h = height * 0.5f;
  MeshData d;
  d.name = "Cylinder";
  Lathe(d, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
  // AddCap winds both caps to face down, so the top one is right only after OrientTriangles below.
  AddCap(d, radius, h, 1.f, segments);
  AddCap(d, radius, -h, -1.f, segments);
  OrientTriangles(d);
  return Mesh::Create(std::move(d));
}

MeshPtr Primitives::Plane(float size) {
  CheckSize("plane size", size);
  MeshData d;
  d.name = "Plane";
  AddQuad(d, kFaces[4], Vector3(0.f), size * 0.5f, size * 0.5f, Color::White());
  d.colors.clear();
  return Mesh::Create(std::move(d));
}

MeshPtr Primitives::Die(float size, const Color& body, const Color& pips) {
  CheckSize("die size", size);
  MeshData d;
  d.name = "Die";
  const float h = size * 0.5f;
  for (const Face& f : kFaces) AddQuad(d, f, f.n * h, h, h, body);
  // Pips float a hair above their face so that they win the depth test.
  const float lift = size * 0.002f, step = size * 0.25f, radius = size * 0.085f;
  // For size 1 the pips have radius 0.085, sit up to 0.25 from the middle along each axis and are
  // raised by 0.002.
  for (const Face& f : kFaces)
    for (const Vector2& p : PipLayout(DieValueOf(f.n)))
      AddDisc(d, f, f.n * (h + lift) + f.r * (p.x * step) + f.w * (p.y * step), radius, pips);
  // Turns the discs; the body quads already face outward and stay as they are. The colours are
  // kept in the mesh, as they alone tell pips from body.
  OrientTriangles(d);
  return Mesh::Create(std::move(d));
}

// Also the table DieValueOf searches, so a changed direction moves the pips with it.
Vector3 Primitives::DieFaceDirection(int value) {
  switch (value) {
    case 1:
      return {0, 1, 0};
    case 2:
      return {0, 0, -1};
    case 3:
      return {1, 0, 0};
    case 4:
      return {-1, 0, 0};
    case 5:
      return {0, 0, 1};
    case 6:
      return {0, -1, 0};
  }
  throw std::invalid_argument(fmt::format("Primitives::DieFaceDirection: a die has faces 1 to 6, not {}", value));
}

GameObject& Primitives::CreateObject(PrimitiveType type, std::string name, Transform* parent) {
  GameObject& go = GameObject::Create(std::move(name), parent);
  // Objects of one type share the cached mesh, while the default MeshRenderer brings a white
  // material of its own.
  go.AddComponent<MeshFilter>().SetMesh(Get(type));
  go.AddComponent<MeshRenderer>();
  return go;
}

}  // namespace eng
