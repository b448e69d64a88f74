/*
 * Uploads a mesh to GL buffers the first time it is asked for and returns the same copy
 * afterwards. Entries are found by the mesh's address but hold only a weak pointer, so the cache
 * does not keep meshes alive; Get replaces a stale entry it meets, and Prune clears out the rest.
 */
#include "engine/render/MeshCache.h"

#include <vector>

namespace eng {

MeshCache::~MeshCache() {
  for (auto& [ptr, e] : meshes_) Free(e.gpu);
}

void MeshCache::Free(GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vbo);
  glDeleteBuffers(1, &gpu.ebo);
  gpu = {};
}

const MeshCache::GpuMesh& MeshCache::Get(const MeshPtr& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    // The address may belong to a newer mesh than the one copied.
    if (it->second.mesh.lock() == mesh) return it->second.gpu;
    Free(it->second.gpu);
    meshes_.erase(it);
  }
  Entry e;
  e.mesh = mesh;
  const size_t n = mesh->VertexCount();
  std::vector<float> data;
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh->Vertices()[i];
    // Mesh::Create guarantees one normal per vertex, so only uvs and colours need a default.
    const Vector3& q = mesh->Normals()[i];
    const Vector2 uv = mesh->Uvs().empty() ? Vector2(0.f) : mesh->Uvs()[i];
    const Color c = mesh->Colors().empty() ? Color::White() : mesh->Colors()[i];
    data.insert(data.end(), {p.x, p.y, p.z, q.x, q.y, q.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glGenVertexArrays(1, &e.gpu.vao);
  glBindVertexArray(e.gpu.vao);
  glGenBuffers(1, &e.gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &e.gpu.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  const GLint sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  // Attributes 0 to 3 are position, normal, uv and colour, starting at floats 0, 3, 6 and 8 of
  // each 12-float vertex.
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
  // The vertex array remembers its index buffer, so it is unbound before later code binds another
  // one.
  glBindVertexArray(0);
  e.gpu.indexCount = static_cast<GLsizei>(mesh->Indices().size());
  e.gpu.colors = mesh->HasColors();
  // References into an unordered_map survive later insertions, so the result holds until its entry
  // is erased.
  return meshes_.emplace(mesh.get(), std::move(e)).first->second.gpu;
}

void MeshCache::Prune() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
