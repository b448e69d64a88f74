#pragma once
// A triangle mesh: vertex positions with optional normals, texture coordinates and colours, and
// triangles as triples of vertex indices. Meshes are immutable, shared values: build the data,
// then make the mesh with Mesh::Create, which checks it.
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to (clockwise seen
// from that side, the engine's convention); the renderer culls triangles seen from behind.
#include "engine/camera/Bounds.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct MeshData {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty: computed from the triangles
  std::vector<Vector2> uvs;      // empty: all (0, 0)
  std::vector<Color> colors;     // empty: all white; multiplied with the material's colour
  std::vector<std::uint32_t> indices;
};

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

class Mesh {
 public:
  // Checks the data and makes the mesh. Throws std::invalid_argument naming the mesh and the fault:
  // an index count that is not a multiple of 3, an index outside the vertices, a normal, uv or
  // colour list whose length is neither 0 nor the vertex count, or a coordinate that is not finite.
  static MeshPtr Create(MeshData data);

  const std::string& Name() const { return data_.name; }
  const std::vector<Vector3>& Vertices() const { return data_.vertices; }
  const std::vector<Vector3>& Normals() const { return data_.normals; }
  const std::vector<Vector2>& Uvs() const { return data_.uvs; }
  const std::vector<Color>& Colors() const { return data_.colors; }
  const std::vector<std::uint32_t>& Indices() const { return data_.indices; }
  size_t VertexCount() const { return data_.vertices.size(); }
  size_t TriangleCount() const { return data_.indices.size() / 3; }
  bool HasColors() const { return !data_.colors.empty(); }
  // Bounds of the vertices in the mesh's own space.
  const Bounds& GetBounds() const { return bounds_; }

  // Normals of each vertex: the normalised sum of the normals of the triangles that use it.
  static std::vector<Vector3> ComputeNormals(const std::vector<Vector3>& vertices,
                                             const std::vector<std::uint32_t>& indices);

 private:
  explicit Mesh(MeshData data) : data_(std::move(data)) {}
  MeshData data_;
  Bounds bounds_;
};

}  // namespace eng
