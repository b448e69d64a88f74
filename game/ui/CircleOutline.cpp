/*
 * Draws an outline by placing shifted, tinted copies of a mesh on rings around it, behind the
 * original vertices. ModifyVertices picks the way: an object with an Image goes through ImagePath,
 * which uses fewer copies and keeps the result for the next call, and anything else through
 * TextPath, which builds the rings anew. Both add copies with ApplyShadowOptimized and take their
 * angles from sine and cosine tables. The member buffers are reused between calls, so their
 * contents do not matter on entry.
 */
#include "game/ui/CircleOutline.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Compared with squared lengths, so differences below about 0.00001 count as no change.
constexpr float kSameValue = 9.9999994e-11f;

std::array<float, CircleOutline::LUT_SIZE> BuildTable(bool sine) {
  std::array<float, CircleOutline::LUT_SIZE> table{};
  for (int i = 0; i < CircleOutline::LUT_SIZE; ++i) {
    // One entry per whole degree; the factor is pi / 180.
    const float radians = static_cast<float>(i) * 0.017453292f;
    table[static_cast<size_t>(i)] = static_cast<float>(sine ? std::sin(radians) : std::cos(radians));
  }
  return table;
}

// Room for every copy before any is made; 0 when the settings give nothing sensible.
size_t Room(std::int64_t count) {
  // A count of zero or less, or of 16,777,216 and more, reserves nothing; the vector then grows as
  // copies are added.
  return count > 0 && count < (std::int64_t{1} << 24) ? static_cast<size_t>(count) : 0;
}
}  // namespace

// Copies the settings but not the cached outline or the working buffers, so the copy builds its
// own.
CircleOutline::CircleOutline(const CircleOutline& other)
    : eng::ShadowEffectBase(other),
      m_circleCount(other.m_circleCount),
      m_firstSample(other.m_firstSample),
      m_sampleIncrement(other.m_sampleIncrement),
      m_useForImages(other.m_useForImages),
      m_imageMaxCircles(other.m_imageMaxCircles),
      m_imageMaxSamples(other.m_imageMaxSamples) {}

const std::array<float, CircleOutline::LUT_SIZE>& CircleOutline::SinLUT() {
  static const std::array<float, LUT_SIZE> table = BuildTable(true);
  return table;
}

const std::array<float, CircleOutline::LUT_SIZE>& CircleOutline::CosLUT() {
  static const std::array<float, LUT_SIZE> table = BuildTable(false);
  return table;
}

// Rounds to a whole degree and wraps it into the table. fmod keeps the sign, so -90 becomes
// LUT_SIZE - 90. Infinite and NaN angles use entry 0, as converting them to int would be
// undefined.
int CircleOutline::LutIndex(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  double index = std::fmod(std::nearbyint(static_cast<double>(degrees)), static_cast<double>(LUT_SIZE));
  if (index < 0) index += LUT_SIZE;
  return static_cast<int>(index) % LUT_SIZE;
}

float CircleOutline::FastSin(float degrees) { return SinLUT()[static_cast<size_t>(LutIndex(degrees))]; }
float CircleOutline::FastCos(float degrees) { return CosLUT()[static_cast<size_t>(LutIndex(degrees))]; }

// Mixes the settings in a fixed order, so the same values in other fields normally give another
// key. Unsigned arithmetic lets overflow wrap.
std::size_t CircleOutline::SettingsKey() const {
  std::size_t key = 0;
  for (int v :
       {m_circleCount, m_firstSample, m_sampleIncrement, m_useForImages ? 1 : 0, m_imageMaxCircles, m_imageMaxSamples})
    key = key * 1000003u + static_cast<std::size_t>(static_cast<unsigned>(v));
  return key;
}

void CircleOutline::circleCount(int value) {
  // At least 1, because the effect distance is divided by this count.
  m_circleCount = std::max(1, value);
  SetVerticesDirty();
}

void CircleOutline::firstSample(int value) {
  m_firstSample = std::max(2, value);
  SetVerticesDirty();
}

void CircleOutline::sampleIncrement(int value) {
  m_sampleIncrement = std::max(1, value);
  SetVerticesDirty();
}

void CircleOutline::ApplyShadowOptimized(std::vector<UIVertex>& outline, UIVertex::Color32 color,
                                         const std::vector<UIVertex>& source, float x, float y) {
  // Copies are fainter than the effect colour: alpha 255 becomes 204. The colour is passed by
  // value, so this does not add up over several calls.
  color.a = static_cast<std::uint8_t>(static_cast<float>(color.a) * 0.8f);
  for (const UIVertex& v : source) {
    UIVertex copy;
    copy.position = v.position + eng::Vector3(x, y, 0.f);
    copy.normal = v.normal;
    copy.tangent = v.tangent;
    copy.uv0 = v.uv0;
    copy.uv1 = copy.uv2 = copy.uv3 = eng::Vector4(0.f);
    copy.color = color;
    outline.push_back(copy);
  }
}

void CircleOutline::ModifyVertices(std::vector<UIVertex>& verts) {
  if (!IsActiveAndEnabled() || verts.empty()) return;
  if (GetComponent<eng::Image>()) {
    // With the setting off, an image keeps its mesh unchanged.
    if (m_useForImages) ImagePath(verts);
    return;
  }
  TextPath(verts);
}

void CircleOutline::TextPath(std::vector<UIVertex>& verts) {
  const int n = static_cast<int>(verts.size());
  const int circles = m_circleCount, first = m_firstSample, increment = m_sampleIncrement;
  m_outlineVerts.clear();
  // Sums the positions of the rings as an arithmetic series, plus one for the original. For 2
  // circles, first sample 4 and increment 4: 2 * (4 + 8) / 2 + 1 = 13 times the vertex count.
  m_outlineVerts.reserve(
      Room(std::int64_t{n} *
           ((std::int64_t{circles} * (std::int64_t{increment} * (circles - 1) + 2 * std::int64_t{first})) / 2 + 1)));
  const UIVertex::Color32 color = UIVertex::ToColor32(effectColor);
  const float dx = effectDistance.x / static_cast<float>(circles);
  const float dy = effectDistance.y / static_cast<float>(circles);
  for (int i = 1; i <= circles; ++i) {
    const int positions = first + increment * (i - 1);
    const float step = 360.f / static_cast<float>(positions);
    // Odd rings are turned by half a step, so neighbouring rings do not line up: ring 1 with 4
    // positions starts at 45 degrees.
    const float start = step * static_cast<float>(i % 2) * 0.5f;
    // Ring i leaves out i / 2 of its positions, but keeps two copies or more: ring 2 with 8
    // positions makes 7.
    const int copies = std::max(2, positions - i / 2);
    for (int k = 0; k < copies; ++k) {
      const float angle = start + step * static_cast<float>(k);
      ApplyShadowOptimized(m_outlineVerts, color, verts, dx * static_cast<float>(i) * FastCos(angle),
                           dy * static_cast<float>(i) * FastSin(angle));
    }
  }
  m_finalVerts.clear();
  m_finalVerts.reserve(m_outlineVerts.size() + verts.size());
  m_finalVerts.insert(m_finalVerts.end(), m_outlineVerts.begin(), m_outlineVerts.end());
  // The original goes last, so it is drawn over its copies.
  m_finalVerts.insert(m_finalVerts.end(), verts.begin(), verts.end());
  verts.swap(m_finalVerts);
}

// The outline can be reused while the vertex count, effect distance, colour and rectangle size
// match those it was built with.
bool CircleOutline::CacheValid(size_t vertexCount, const eng::RectTransform* rect) const {
  if (!m_cachedOutline || static_cast<size_t>(m_lastVertCount) != vertexCount) return false;
  const eng::Vector2 d = effectDistance - m_lastEffectDistance;
  // Written as a negated "less than" so that a NaN also counts as a change.
  if (!(glm::dot(d, d) < kSameValue)) return false;
  if (!(UIVertex::ToColor32(effectColor) == m_lastEffectColor)) return false;
  if (rect && m_lastRectTransform) {
    const eng::Vector2 size = rect->GetRect().Size();
    const float w = size.x - m_lastRectSize.x, h = size.y - m_lastRectSize.y;
    if (!(w * w + h * h < kSameValue)) return false;
  }
  return true;
}

void CircleOutline::ImagePath(std::vector<UIVertex>& verts) {
  const size_t n = verts.size();
  eng::RectTransform* rect = &GetComponent<eng::Image>()->GetRectTransform();
  if (!CacheValid(n, rect)) {
    int circles, samples;
    // Large meshes get four copies, at 0, 90, 180 and 270 degrees, whatever the settings say.
    if (n > static_cast<size_t>(LARGE_IMAGE_VERTEX_THRESHOLD)) {
      circles = 1;
      samples = 4;
    } else {
      circles = std::min(m_circleCount, m_imageMaxCircles);
      samples = std::min(m_firstSample, m_imageMaxSamples);
    }
    m_outlineVerts.clear();
    m_outlineVerts.reserve(Room(static_cast<std::int64_t>(n) * std::int64_t{circles} * samples));
    const UIVertex::Color32 color = UIVertex::ToColor32(effectColor);
    for (int i = 1; i <= circles; ++i) {
      for (int j = 0; j < samples; ++j) {
        const float angle = 360.f / static_cast<float>(samples) * static_cast<float>(j);
        ApplyShadowOptimized(m_outlineVerts, color, verts,
                             effectDistance.x / static_cast<float>(circles) * static_cast<float>(i) * FastCos(angle),
                             effectDistance.y / static_cast<float>(circles) * static_cast<float>(i) * FastSin(angle));
      }
    }
    // An outline above the limit is used once and not kept, so the next call builds it again.
    if (m_outlineVerts.size() > static_cast<size_t>(MAX_CACHED_VERTICES)) {
      m_cachedOutline.reset();
    } else {
      m_lastEffectDistance = effectDistance;
      m_lastVertCount = static_cast<int>(n);
      m_lastEffectColor = color;
      m_cachedOutline = m_outlineVerts;
      m_lastRectTransform = rect;
      m_lastRectSize = rect->GetRect().Size();
    }
  } else {
    // A copy, so the cache stays intact for later calls.
    m_outlineVerts = *m_cachedOutline;
  }
  m_finalVerts.clear();
  m_finalVerts.reserve(m_outlineVerts.size() + n);
  m_finalVerts.insert(m_finalVerts.end(), m_outlineVerts.begin(), m_outlineVerts.end());
  m_finalVerts.insert(m_finalVerts.end(), verts.begin(), verts.end());
  // The caller receives the joined mesh, and its old buffer stays here for reuse.
  verts.swap(m_finalVerts);
}
