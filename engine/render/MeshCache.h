#pragma once
// GPU copies of meshes (vertex array, vertex and index buffers), made on first draw and dropped
// when the mesh is gone. Needs the window's GL context to be current.
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace eng {

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool colors = false;
  };
  const GpuMesh& Get(const MeshPtr& mesh);
  // Frees the copies of meshes that no longer exist.
  void Prune();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GpuMesh gpu;
  };
  static void Free(GpuMesh& gpu);
  std::unordered_map<const Mesh*, Entry> meshes_;
};

}  // namespace eng
