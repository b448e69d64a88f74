/*
 * Turns a RenderPlan into OpenGL calls on an off-screen framebuffer, which can then be copied to
 * the window or read back. Draw sets the shared state, renders the targets, then the camera passes
 * and last the overlay canvases. Each mesh is a draw call of its own, while 2D items gather in a
 * Batch that is flushed when the next item needs another texture, clip or mode. Much GL state is
 * passed on silently: the blend function, front face and light uniforms are set once in Draw and
 * relied on by the later steps.
 */
#include "engine/render/GlRenderer.h"

#include "engine/render/FontLibrary.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Must equal the length of the light arrays in kMeshFragment.
constexpr int kMaxLights = 4;

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Interpolated normals lose their unit length, so they are normalised again. A light's direction
// points away from the light, hence the minus: a normal (0, 1, 0) under a light shining along (0,
// -1, 0) gets its full colour. Alpha is left unlit.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) light += max(dot(n, -uLightDirection[i]), 0.0) * uLightColor[i];
  vec4 base = uColor * vColor * texture(uTexture, vUv);
  fragColor = vec4(base.rgb * light, base.a);
}
)";

// Shared by the sprite and the point program. For points, aUv.x holds the size instead of a
// texture coordinate: size 0.5 with uPointScale 600 at w = 10 gives 30 pixels. Points never shrink
// below one pixel.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uPointScale;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  gl_PointSize = max(1.0, aUv.x * uPointScale / gl_Position.w);
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Here r is the squared distance from the centre, 1 at the rim and 2 in the corners, which are
// discarded. Alpha stays full up to r = 0.5, about 0.71 of the radius, then fades to zero at the
// rim.
const char* kPointFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 d = gl_PointCoord * 2.0 - 1.0;
  float r = dot(d, d);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";

// Three floats of position, two of uv and four of colour. The attribute pointers in the
// constructor and the vertices written by DrawItem2D and AddText must keep this layout.
constexpr int kFloatsPerVertex = 9;

}  // namespace

// Vertices waiting for one draw call, with the state they share. The matrix, viewport and point
// scale hold for a whole DrawItems call; texture, clip, points and repeat may change between
// flushes. While `open` is set, a change to one of those four needs a Flush first.
struct GlRenderer::Batch {
  std::vector<float> vertices;
  GLuint texture = 0;
  std::optional<Rect> clip;
  bool points = false;
  bool repeat = false;
  bool open = false;
  Matrix4 viewProjection{1.f};
  Rect viewport;
  float pointScale = 1;
};

GlRenderer::GlRenderer(std::shared_ptr<FontLibrary> fonts, std::function<std::filesystem::path()> contentFolder)
    : fonts_(std::move(fonts)), textures_(std::move(contentFolder)) {
  // Without fonts this stays null, which AddText and Draw check.
  if (fonts_) glyphs_ = std::make_unique<GlyphAtlas>(fonts_);
  meshProgram_ = std::make_unique<GlProgram>("mesh", kMeshVertex, kMeshFragment);
  spriteProgram_ = std::make_unique<GlProgram>("sprite", kSpriteVertex, kSpriteFragment);
  pointProgram_ = std::make_unique<GlProgram>("point", kSpriteVertex, kPointFragment);
  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  // Each attribute pointer records the buffer bound at that moment, so the buffer is bound before
  // the layout is described. Flush then refills this same buffer and needs only the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  // Art files have mipmaps (see TextureCache).
  glGenSamplers(1, &repeatSampler_);
  // A bound sampler object overrides the texture's own parameters, so one texture can repeat for
  // tiled items and keep its own wrapping for the others.
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

// The programs and other members are destroyed after this body, so the context must outlast it as
// well.
GlRenderer::~GlRenderer() {
  glDeleteSamplers(1, &repeatSampler_);
  glDeleteBuffers(1, &spriteVbo_);
  glDeleteVertexArrays(1, &spriteVao_);
  if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  for (auto& [id, buffer] : targets_) Release(buffer);
}

// Resetting the fields to zero makes DrawTargets build the buffer anew. Zero handles are skipped,
// so a fresh entry may be passed too.
void GlRenderer::Release(TargetBuffer& buffer) {
  if (buffer.frameBuffer) glDeleteFramebuffers(1, &buffer.frameBuffer);
  if (buffer.color) glDeleteTextures(1, &buffer.color);
  if (buffer.depth) glDeleteRenderbuffers(1, &buffer.depth);
  buffer = {};
}

// Leaves the last target's framebuffer, viewport and scissor in force, so Draw sets its own again
// afterwards.
void GlRenderer::DrawTargets(const RenderPlan& plan) {
  // Buffers of targets that no camera draws and nothing shows any more go; a target shown but not
  // drawn keeps its last picture (a camera drew it once).
  auto shown = [&](int id) {
    auto samples = [id](const DrawItem& item) {
      return item.texture.kind == TextureKind::Target && item.texture.target == id;
    };
    for (const CanvasDraw& c : plan.canvases)
      if (std::any_of(c.items.begin(), c.items.end(), samples)) return true;
    return std::any_of(plan.world.begin(), plan.world.end(), [&](const WorldDraw& w) { return samples(w.item); });
  };
  // Erasing invalidates the iterator, so the loop advances either by ++ or by what erase returns,
  // never both.
  for (auto it = targets_.begin(); it != targets_.end();) {
    const bool drawn = std::any_of(plan.targets.begin(), plan.targets.end(),
                                   [&](const TargetDraw& t) { return t.target == it->first; });
    if (drawn || shown(it->first)) {
      ++it;
    } else {
      Release(it->second);
      it = targets_.erase(it);
    }
  }
  for (const TargetDraw& t : plan.targets) {
    // A framebuffer with an attachment of zero size is incomplete, so each side is at least 1.
    const int width = std::max(1, t.width), height = std::max(1, t.height);
    TargetBuffer& b = targets_[t.target];
    // A new entry has no framebuffer and is built here. An existing one is rebuilt only when its
    // size changes, for example from 256 x 256 to 512 x 256, and loses its old picture.
    if (!b.frameBuffer || b.width != width || b.height != height) {
      Release(b);
      glGenFramebuffers(1, &b.frameBuffer);
      glGenTextures(1, &b.color);
      glGenRenderbuffers(1, &b.depth);
      glBindTexture(GL_TEXTURE_2D, b.color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // The texture has a single level, and the default minifying filter expects mipmaps, without
      // which the texture would be incomplete and could not be sampled.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
      glBindFramebuffer(GL_FRAMEBUFFER, b.frameBuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, b.depth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GlError("GlRenderer: the render texture of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels cannot be made");
      // Recorded only after the check. If that throws, the size stays zero and the next attempt
      // builds the buffer again.
      b.width = width;
      b.height = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, b.frameBuffer);
    // glClear obeys the scissor and the depth mask, so both are opened up to clear the whole
    // target. The clear to transparent black keeps undrawn parts see-through.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Targets are drawn in the plan's order, so a later one can show an earlier one's picture from
    // this same frame.
    for (const CameraPass& pass : t.passes) DrawPass(plan, pass);
  }
}

// For a target, 0 means that it has no buffer. One kept from an earlier frame still gives its last
// picture.
GLuint GlRenderer::TextureFor(const TextureRef& ref) const {
  if (ref.kind != TextureKind::Target) return textures_.Get(ref);
  auto it = targets_.find(ref.target);
  return it == targets_.end() ? 0 : it->second.color;
}

// Allocates only when the size changes. The handles stay and glRenderbufferStorage replaces their
// storage, so the old picture is lost. An unchanged size returns before anything is bound, which
// is why Draw binds the framebuffer itself.
void GlRenderer::EnsureFrame(int width, int height) {
  if (frameBuffer_ && width == frameWidth_ && height == frameHeight_) return;
  if (!frameBuffer_) {
    glGenFramebuffers(1, &frameBuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw GlError("GlRenderer: the off-screen frame of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels cannot be made");
  frameWidth_ = width;
  frameHeight_ = height;
}

void GlRenderer::Draw(const RenderPlan& plan) {
  // Reset before the targets are drawn, so the counts cover them as well as the main frame.
  stats_ = {};
  meshes_.Prune();
  if (glyphs_) glyphs_->BeginFrame();
  EnsureFrame(std::max(1, plan.width), std::max(1, plan.height));
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frameWidth_, frameHeight_);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_PROGRAM_POINT_SIZE);
  // Alpha has its own factors so that coverage builds up correctly in transparent targets. Alpha
  // 0.5 over an empty pixel stores 0.5; with the colour factors it would be 0.5 * 0.5 = 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);  // the engine's front faces, seen through its mirrored view matrix
  glCullFace(GL_BACK);

  // Must come before DrawTargets, whose passes draw meshes with the same lights. The values stay
  // in the program when another one is used in between.
  SetupMeshProgram(plan);
  DrawTargets(plan);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frameWidth_, frameHeight_);
  for (const CameraPass& pass : plan.passes) DrawPass(plan, pass);

  // Overlay canvases: screen pixels, over everything.
  const Rect screen(0, 0, static_cast<float>(frameWidth_), static_cast<float>(frameHeight_));
  glViewport(0, 0, frameWidth_, frameHeight_);
  // Overlays stack by plan order alone: without a depth test, later items cover earlier ones
  // whatever their z.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // One unit is one pixel with the origin at the bottom left. The wide depth range keeps items
  // with a large z offset from being cut off.
  const Matrix4 ortho = glm::ortho(0.f, screen.width, 0.f, screen.height, -100000.f, 100000.f);
  // The last argument comes to 1, as ortho[1][1] is 2 / height: for 1080 rows, 2 / 1080 * 1080 *
  // 0.5. A point's size on an overlay is thus in pixels.
  for (size_t i : plan.overlays) DrawItems(plan.canvases[i].items, ortho, screen, ortho[1][1] * screen.height * 0.5f);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::SetupMeshProgram(const RenderPlan& plan) {
  meshProgram_->Use();
  glUniform3f(meshProgram_->Uniform("uAmbient"), plan.ambient.r, plan.ambient.g, plan.ambient.b);
  // Lights after the fourth are ignored. Array entries beyond the count may hold values of an
  // earlier frame, but the shader's loop stops before them.
  const int count = std::min<int>(kMaxLights, static_cast<int>(plan.lights.size()));
  glUniform1i(meshProgram_->Uniform("uLightCount"), count);
  for (int i = 0; i < count; ++i) {
    const LightDraw& l = plan.lights[static_cast<size_t>(i)];
    // Each element of a uniform array is looked up under its own indexed name.
    glUniform3f(meshProgram_->Uniform(fmt::format("uLightDirection[{}]", i).c_str()), l.direction.x, l.direction.y,
                l.direction.z);
    glUniform3f(meshProgram_->Uniform(fmt::format("uLightColor[{}]", i).c_str()), l.color.r, l.color.g, l.color.b);
  }
  glUniform1i(meshProgram_->Uniform("uTexture"), 0);
}

// Draws opaque meshes first with depth writes, then the blended list with the depth test alone.
// Blended things are so hidden by opaque ones but never by each other, which makes the order of
// pass.blended decide how they overlap.
void GlRenderer::DrawPass(const RenderPlan& plan, const CameraPass& pass) {
  const Rect& v = pass.viewport;
  // The edges are rounded rather than the size, so that neighbours meet exactly. Viewports from 0
  // to 100.5 and from 100.5 to 201 both take 101 as their common edge, giving widths of 101 and
  // 100.
  const GLint x = static_cast<GLint>(std::lround(v.x)), y = static_cast<GLint>(std::lround(v.y));
  const GLsizei w = static_cast<GLsizei>(std::lround(v.XMax())) - x,
                h = static_cast<GLsizei>(std::lround(v.YMax())) - y;
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glViewport does not limit glClear; the scissor keeps this pass from wiping what other passes
  // drew beside it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  GLbitfield clear = 0;
  if (pass.clearColor) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
  glDepthMask(GL_TRUE);
  if (clear) glClear(clear);

  const Matrix4 viewProjection = pass.projection * pass.view;
  // Pixels per unit at w = 1. With a vertical field of view of 90 degrees projection[1][1] is 1,
  // so 600 rows give 300, and a point of size 1 at distance 10 covers 30 pixels.
  const float pointScale = pass.projection[1][1] * static_cast<float>(h) * 0.5f;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  meshProgram_->Use();
  for (const MeshDraw& m : pass.opaque) DrawMesh(m, viewProjection);

  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // The index refers to a different list for each kind. Kinds may alternate, and DrawItems
  // switches to another program, so each case sets the culling and program it needs.
  for (const CameraPass::Blended& b : pass.blended) {
    switch (b.kind) {
      case CameraPass::Blended::Kind::Mesh:
        glEnable(GL_CULL_FACE);
        meshProgram_->Use();
        DrawMesh(pass.transparentMeshes[b.index], viewProjection);
        break;
      case CameraPass::Blended::Kind::World: {
        glDisable(GL_CULL_FACE);
        // A span of one item keeps each world item in its own draw call, so its place among the
        // meshes and canvases is preserved.
        DrawItems(std::span<const DrawItem>(&plan.world[b.index].item, 1), viewProjection, v, pointScale);
        break;
      }
      case CameraPass::Blended::Kind::Canvas:
        glDisable(GL_CULL_FACE);
        DrawItems(plan.canvases[b.index].items, viewProjection, v, pointScale);
        break;
    }
  }
  glDepthMask(GL_TRUE);
  glScissor(x, y, w, h);
}

// Expects the mesh program to be in use, with the lights already set by SetupMeshProgram.
void GlRenderer::DrawMesh(const MeshDraw& m, const Matrix4& viewProjection) {
  const MeshCache::GpuMesh& gpu = meshes_.Get(m.mesh);
  // A missing material shows as magenta instead of leaving the mesh out.
  const Color c = m.missingMaterial ? Color(1, 0, 1, 1) : m.material.GetColor();
  glUniformMatrix4fv(meshProgram_->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(m.model));
  glUniformMatrix4fv(meshProgram_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scale. With scale
  // (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) and the surface direction (1, -1, 0)
  // becomes (2, -1, 0); their dot product is still 0.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m.model)));
  glUniformMatrix3fv(meshProgram_->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(meshProgram_->Uniform("uColor"), c.r, c.g, c.b, c.a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.Get(m.texture));
  glBindVertexArray(gpu.vao);
  // A mirroring scale turns the winding over.
  const bool mirrored = glm::determinant(glm::mat3(m.model)) < 0.f;
  // A scale of (-1, 1, 1) has determinant -1, and without this switch its outer faces would be
  // culled. The clockwise setting is put back at once, since the other meshes rely on it.
  if (mirrored) glFrontFace(GL_CCW);
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  if (mirrored) glFrontFace(GL_CW);
  ++stats_.drawCalls;
  stats_.triangles += gpu.indexCount / 3;
}

// Intersects the clip with the viewport, both in framebuffer pixels. When they do not meet, the
// size becomes 0 instead of negative, which glScissor would reject: a viewport ending at 100 and a
// clip from 120 give width 0, and nothing is drawn.
void GlRenderer::SetScissor(const Rect& viewport, const std::optional<Rect>& clip) {
  Rect r = viewport;
  if (clip) {
    const float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
    const float x1 = std::min(r.XMax(), clip->XMax()), y1 = std::min(r.YMax(), clip->YMax());
    r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
  }
  const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
  glScissor(x, y, std::max(0, static_cast<GLint>(std::lround(r.XMax())) - x),
            std::max(0, static_cast<GLint>(std::lround(r.YMax())) - y));
}

void GlRenderer::DrawItems(std::span<const DrawItem> items, const Matrix4& viewProjection, const Rect& viewport,
                           float projectionScale) {
  glEnable(GL_SCISSOR_TEST);
  Batch batch;
  batch.viewProjection = viewProjection;
  batch.viewport = viewport;
  batch.pointScale = projectionScale;
  for (const DrawItem& item : items) DrawItem2D(item, batch);
  // The loop flushes only on a change of state, so the last run of items is still waiting here.
  Flush(batch);
  SetScissor(viewport, std::nullopt);
}

void GlRenderer::DrawItem2D(const DrawItem& item, Batch& batch) {
  // Skipped before the batch is touched, so an item with an empty clip does not split a run.
  if (item.clip && (item.clip->width <= 0.f || item.clip->height <= 0.f)) return;
  // Pending vertices belong to the old state, so they are drawn before it is overwritten. Only
  // neighbouring items are joined: textures A, A, B take two draws and A, B, A three, because
  // blending depends on the order.
  auto begin = [&](GLuint texture, bool points) {
    if (batch.open &&
        (batch.texture != texture || batch.points != points || batch.repeat != item.repeat || batch.clip != item.clip))
      Flush(batch);
    batch.texture = texture;
    batch.points = points;
    batch.repeat = item.repeat;
    batch.clip = item.clip;
    batch.open = true;
  };
  auto push = [&](const Vertex2D& v) {
    batch.vertices.insert(batch.vertices.end(), {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.color.r,
                                                 v.color.g, v.color.b, v.color.a});
  };
  switch (item.kind) {
    case DrawItem::Kind::Triangles: {
      const GLuint texture = TextureFor(item.texture);
      if (!texture) return;  // a target nothing drew this frame
      begin(texture, false);
      for (const Vertex2D& v : item.vertices) push(v);
      break;
    }
    case DrawItem::Kind::Points:
      // The point shader samples no texture; using the same one for all points lets neighbouring
      // items share a batch.
      begin(textures_.White(), true);
      for (const Vertex2D& v : item.vertices) push(v);
      break;
    case DrawItem::Kind::Text:
      AddText(item, batch);
      break;
  }
}

// Places each glyph as two triangles, transformed to world space here on the CPU, so that texts
// with different transforms can share a draw call.
void GlRenderer::AddText(const DrawItem& item, Batch& batch) {
  if (!glyphs_) return;
  const TextDraw& t = item.text;
  for (const GlyphDraw& g : t.glyphs) {
    // The size to rasterise at: 0.5 units at 40 pixels per unit gives 20. Glyphs that round to
    // less than 2 pixels are left out.
    const int pixels = static_cast<int>(std::lround(g.size * t.pixelsPerUnit));
    if (pixels < 2) continue;
    const GlyphAtlas::Glyph& glyph = glyphs_->Get(g.codePoint, t.font, pixels, g.bold);
    if (!glyph.texture) continue;
    // The texture can differ from one glyph to the next, so this test runs for each glyph and not
    // once per text.
    if (batch.open && (batch.texture != glyph.texture || batch.points || batch.repeat || batch.clip != item.clip))
      Flush(batch);
    batch.texture = glyph.texture;
    batch.points = false;
    batch.repeat = false;
    batch.clip = item.clip;
    batch.open = true;
    // Makes up for the rounding above: a size of 12.3 at one pixel per unit is rasterised at 12
    // and stretched by 1.025, so the glyph fits the measured layout.
    const float s = g.size / static_cast<float>(pixels);  // local units per glyph pixel
    const float x0 = g.origin.x + static_cast<float>(glyph.left) * s, x1 = x0 + static_cast<float>(glyph.width) * s;
    // The y axis points up and `top` is the distance from the baseline to the upper edge. With s =
    // 1, a baseline at 100, top 9 and height 12, the quad runs from 97 to 109.
    const float y1 = g.origin.y + static_cast<float>(glyph.top) * s, y0 = y1 - static_cast<float>(glyph.height) * s;
    const float slant = g.italic ? 0.2f : 0.f;
    // On screen-pixel canvases the glyph's corner lands on a whole pixel, so that it stays sharp.
    Vector2 snap(0.f);
    if (t.pixelSnap) {
      const Vector4 p = t.toWorld * Vector4(x0, y0, 0.f, 1.f);
      // Taken from the lower left corner without slant and added to all corners, so the glyph
      // moves without changing its size. A corner at x = 10.3 shifts the whole glyph by -0.3.
      snap = Vector2(std::round(p.x) - p.x, std::round(p.y) - p.y);
    }
    // Slants about the baseline: a point 10 above it moves right by 2, one 5 below it moves left
    // by 1.
    auto corner = [&](float x, float y, float u, float v) {
      const Vector4 p = t.toWorld * Vector4(x + (y - g.origin.y) * slant, y, 0.f, 1.f);
      batch.vertices.insert(batch.vertices.end(),
                            {p.x + snap.x, p.y + snap.y, p.z, u, v, g.color.r, g.color.g, g.color.b, g.color.a});
    };
    // Both triangles share the diagonal from lower left to upper right; uv0 belongs to the lower
    // left corner and uv1 to the upper right.
    corner(x0, y0, glyph.uv0.x, glyph.uv0.y);
    corner(x0, y1, glyph.uv0.x, glyph.uv1.y);
    corner(x1, y1, glyph.uv1.x, glyph.uv1.y);
    corner(x0, y0, glyph.uv0.x, glyph.uv0.y);
    corner(x1, y1, glyph.uv1.x, glyph.uv1.y);
    corner(x1, y0, glyph.uv1.x, glyph.uv0.y);
  }
}

// Sets the program, uniforms, texture, sampler, scissor and buffers itself, since mesh draws may
// have come in between. The blend, depth and cull settings are the caller's.
void GlRenderer::Flush(Batch& batch) {
  if (batch.vertices.empty()) {
    batch.open = false;
    return;
  }
  GlProgram& program = batch.points ? *pointProgram_ : *spriteProgram_;
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(batch.viewProjection));
  glUniform1f(program.Uniform("uPointScale"), batch.pointScale);
  glUniform1i(program.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batch.texture);
  // Sampler 0 means none, which brings the texture's own parameters back.
  glBindSampler(0, batch.repeat ? repeatSampler_ : 0);
  SetScissor(batch.viewport, batch.clip);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  // Giving the buffer new storage for each batch lets the driver keep the old data for draws that
  // are still pending.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(float)), batch.vertices.data(),
               GL_STREAM_DRAW);
  // One glyph quad is 54 floats, so 6 vertices and 2 triangles.
  const auto count = static_cast<GLsizei>(batch.vertices.size() / kFloatsPerVertex);
  glDrawArrays(batch.points ? GL_POINTS : GL_TRIANGLES, 0, count);
  ++stats_.drawCalls;
  if (!batch.points) stats_.triangles += count / 3;
  // Matrix, viewport and point scale stay, so the caller can go on filling the same batch.
  batch.vertices.clear();
  batch.open = false;
}

void GlRenderer::Present(int width, int height) {
  if (!frameBuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit is cut by the scissor of the framebuffer it writes to.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    width == frameWidth_ && height == frameHeight_ ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::optional<std::vector<std::uint8_t>> GlRenderer::ReadTarget(int target) const {
  auto it = targets_.find(target);
  if (it == targets_.end() || !it->second.frameBuffer) return std::nullopt;
  const TargetBuffer& b = it->second;
  // The casts come before the multiplication, so a large target does not overflow int.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, b.frameBuffer);
  // Rows are packed without padding, as the size of the vector assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return pixels;
}

RgbaImage GlRenderer::ReadFrame() const {
  RgbaImage image;
  if (!frameBuffer_) return image;
  image.width = frameWidth_;
  image.height = frameHeight_;
  std::vector<std::uint8_t> bottomFirst(static_cast<size_t>(frameWidth_) * frameHeight_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  image.pixels.resize(bottomFirst.size());
  const size_t row = static_cast<size_t>(frameWidth_) * 4;
  // OpenGL delivers the bottom row first, so the rows are turned over: in a frame of 3 rows,
  // output row 0 comes from row 2.
  for (int y = 0; y < frameHeight_; ++y)
    std::copy_n(bottomFirst.data() + static_cast<size_t>(frameHeight_ - 1 - y) * row, row,
                image.pixels.data() + y * row);
  // Opaque meshes are drawn without blending and write their own alpha into the frame, so every
  // fourth byte is set to full.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace eng
