#pragma once
// A soft, round outline for UI texts (and optionally images): the graphic is drawn several more
// times behind itself, each copy shifted to a point on a circle around it and painted in the
// effect colour; rings of growing radius fill the outline out to the effect distance. Texts get
// rings whose position count grows ring by ring; images get a smaller, capped pattern and a
// cache, so that an unchanged image reuses its outline.
//
// ModifyVertices is the mesh hook (see eng::IMeshModifier): it takes the graphic's flat
// triangle-vertex list at every mesh rebuild and leaves the outline copies first, then the
// graphic's own vertices, so the graphic draws on top.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/ShadowEffectBase.h"
#include "engine/ui/UIVertex.h"

#include <array>
#include <optional>
#include <vector>

namespace eng {
class RectTransform;
}

class CircleOutline : public eng::ShadowEffectBase {
 public:
  using UIVertex = eng::UIVertex;
  ENG_CLONEABLE(CircleOutline)
  static constexpr int LUT_SIZE = 360;
  static constexpr int LARGE_IMAGE_VERTEX_THRESHOLD = 1000;
  static constexpr int MAX_CACHED_VERTICES = 5000;

  CircleOutline() = default;
  // A copy has the same settings and empty working lists and cache.
  CircleOutline(const CircleOutline& other);

  // Settings (set on the asset; these bypass the property setters).
  int m_circleCount = 2;
  int m_firstSample = 4;
  int m_sampleIncrement = 2;
  bool m_useForImages = true;
  int m_imageMaxCircles = 1;
  int m_imageMaxSamples = 4;

  int circleCount() const { return m_circleCount; }
  void circleCount(int value);  // at least 1
  int firstSample() const { return m_firstSample; }
  void firstSample(int value);  // at least 2
  int sampleIncrement() const { return m_sampleIncrement; }
  void sampleIncrement(int value);  // at least 1

  // The mesh hook, called at every rebuild of the graphic's mesh.
  void ModifyVertices(std::vector<UIVertex>& verts) override;

  // The angle tables: entry i holds the sine (cosine) of i degrees.
  static const std::array<float, LUT_SIZE>& SinLUT();
  static const std::array<float, LUT_SIZE>& CosLUT();
  // Table lookups by an angle in degrees, rounded to the nearest whole degree (halves to even).
  static float FastSin(float degrees);
  static float FastCos(float degrees);
  static int LutIndex(float degrees);

  // Appends one copy of every source vertex, moved by (x, y), in `color` with 0.8 of its alpha.
  static void ApplyShadowOptimized(std::vector<UIVertex>& outline, UIVertex::Color32 color,
                                   const std::vector<UIVertex>& source, float x, float y);

  // Whether the last image rebuild left a cached outline (for diagnostics and tests).
  bool HasImageCache() const { return m_cachedOutline.has_value(); }

 protected:
  std::size_t SettingsKey() const override;

 private:
  void TextPath(std::vector<UIVertex>& verts);
  void ImagePath(std::vector<UIVertex>& verts);
  bool CacheValid(size_t vertexCount, const eng::RectTransform* rect) const;

  std::vector<UIVertex> m_outlineVerts;
  std::vector<UIVertex> m_finalVerts;
  int m_lastVertCount = 0;
  std::optional<std::vector<UIVertex>> m_cachedOutline;
  eng::Vector2 m_lastEffectDistance{0.f, 0.f};
  UIVertex::Color32 m_lastEffectColor;
  eng::Ref<eng::RectTransform> m_lastRectTransform;
  eng::Vector2 m_lastRectSize{0.f, 0.f};
  UIVertex m_tempVertex;
};
