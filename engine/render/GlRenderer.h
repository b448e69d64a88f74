#pragma once
// Draws a frame's RenderPlan with OpenGL 3.3 into an off-screen frame of the plan's size, which
// is then copied to the window; the frame stays readable until the next one (screenshots). The
// plan's off-screen targets are drawn first, each into a texture of its own (kept while a camera
// draws into it or something shows it: a target drawn once keeps that picture), which the items
// that show the target then sample.
// Meshes are lit by the plan's directional lights and ambient light; 2D items are blended in the
// plan's order, clipped by scissor; particles are round point sprites. Needs the window's GL
// context to be current for its whole life.
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshCache.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace eng {

class FontLibrary;

class GlRenderer {
 public:
  // Without fonts, texts are not drawn. Throws GlError when the shaders cannot be built.
  GlRenderer(std::shared_ptr<FontLibrary> fonts, std::function<std::filesystem::path()> contentFolder);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // What the scene collector asks about image files.
  const IImageSource& Images() const { return textures_; }
  size_t LoadedImageFiles() const { return textures_.LoadedFiles(); }

  void Draw(const RenderPlan& plan);
  // Copies the last frame onto the bound window framebuffer of `width` x `height` pixels.
  void Present(int width, int height);
  // The last frame drawn, rows from the top, opaque. Empty before the first frame.
  RgbaImage ReadFrame() const;
  int FrameWidth() const { return frameWidth_; }
  // The pixels of an off-screen target as last drawn (8-bit RGBA, rows from the bottom); none for a
  // target that has no picture.
  std::optional<std::vector<std::uint8_t>> ReadTarget(int target) const;
  int FrameHeight() const { return frameHeight_; }

  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
  };
  const Stats& LastFrameStats() const { return stats_; }

 private:
  struct Batch;
  void EnsureFrame(int width, int height);
  void DrawPass(const RenderPlan& plan, const CameraPass& pass);
  void DrawMesh(const MeshDraw& m, const Matrix4& viewProjection);
  void SetupMeshProgram(const RenderPlan& plan);
  // Draws 2D items through `viewProjection`, clipped to `viewport` and each item's clip.
  void DrawItems(std::span<const DrawItem> items, const Matrix4& viewProjection, const Rect& viewport,
                 float projectionScale);
  void DrawItem2D(const DrawItem& item, Batch& batch);
  void AddText(const DrawItem& item, Batch& batch);
  void Flush(Batch& batch);
  void SetScissor(const Rect& viewport, const std::optional<Rect>& clip);
  void DrawTargets(const RenderPlan& plan);
  // The texture an item samples; 0 for a target that was not drawn this frame.
  GLuint TextureFor(const TextureRef& ref) const;

  struct TargetBuffer {
    GLuint frameBuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  void Release(TargetBuffer& buffer);
  std::unordered_map<int, TargetBuffer> targets_;

  std::shared_ptr<FontLibrary> fonts_;
  TextureCache textures_;
  MeshCache meshes_;
  std::unique_ptr<GlyphAtlas> glyphs_;
  std::unique_ptr<GlProgram> meshProgram_, spriteProgram_, pointProgram_;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  GLuint repeatSampler_ = 0;  // for tiled images: their art file's texture repeats
  GLuint frameBuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  Stats stats_;
};

}  // namespace eng
