/*
 * Validates raw mesh data once and turns it into an immutable shared mesh, so that code using a
 * mesh can index its lists without checking again. Create runs the checks, fills in missing
 * normals and then computes the bounds; a failed check throws before a mesh exists.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace eng {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw std::invalid_argument(fmt::format("Mesh \"{}\": {}", name, what));
}

template <class T>
void CheckLength(const MeshData& d, const std::vector<T>& list, const char* what) {
  if (!list.empty() && list.size() != d.vertices.size())
    Fail(d.name,
         fmt::format("{} {} for {} vertices (give none or one per vertex)", list.size(), what, d.vertices.size()));
}

}  // namespace

MeshPtr Mesh::Create(MeshData data) {
  if (data.indices.size() % 3 != 0)
    Fail(data.name, fmt::format("{} indices is not a whole number of triangles", data.indices.size()));
  for (size_t i = 0; i < data.indices.size(); ++i)
    if (data.indices[i] >= data.vertices.size())
      Fail(data.name,
           fmt::format("index {} (at {}) is outside the {} vertices", data.indices[i], i, data.vertices.size()));
  CheckLength(data, data.normals, "normals");
  CheckLength(data, data.uvs, "uvs");
  CheckLength(data, data.colors, "colours");
  for (size_t i = 0; i < data.vertices.size(); ++i)
    if (!Finite(data.vertices[i])) Fail(data.name, fmt::format("vertex {} is not finite", i));
  for (size_t i = 0; i < data.normals.size(); ++i)
    if (!Finite(data.normals[i])) Fail(data.name, fmt::format("normal {} is not finite", i));
  for (size_t i = 0; i < data.uvs.size(); ++i)
    if (!Finite(data.uvs[i])) Fail(data.name, fmt::format("uv {} is not finite", i));
  // Must come after the index check, because ComputeNormals looks vertices up without a range
  // test.
  if (data.normals.empty()) data.normals = ComputeNormals(data.vertices, data.indices);

  // The constructor is private, which std::make_shared could not call.
  auto mesh = std::shared_ptr<Mesh>(new Mesh(std::move(data)));
  // A mesh without vertices is allowed and keeps its default bounds.
  if (!mesh->data_.vertices.empty()) {
    Vector3 lo = mesh->data_.vertices.front(), hi = lo;
    for (const Vector3& v : mesh->data_.vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    mesh->bounds_ = Bounds::FromMinMax(lo, hi);
  }
  return mesh;
}

std::vector<Vector3> Mesh::ComputeNormals(const std::vector<Vector3>& vertices,
                                          const std::vector<std::uint32_t>& indices) {
  std::vector<Vector3> normals(vertices.size(), Vector3(0.f));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vector3& a = vertices[indices[t]];
    const Vector3& b = vertices[indices[t + 1]];
    const Vector3& c = vertices[indices[t + 2]];
    // The cross product is as long as twice the triangle's area, so larger triangles pull harder
    // on a shared normal: legs of 2 and 2 at a right angle weigh 4, legs of 1 and 1 weigh 1.
    const Vector3 n = glm::cross(b - a, c - a);  // area-weighted
    for (size_t k = 0; k < 3; ++k) normals[indices[t + k]] += n;
  }
  for (Vector3& n : normals) {
    const float len = glm::length(n);
    // A vertex used by no triangle, or whose triangles cancel out, has no length to divide by and
    // points up instead.
    n = len > 0.f ? n / len : Vector3(0, 1, 0);
  }
  return normals;
}

}  // namespace eng
