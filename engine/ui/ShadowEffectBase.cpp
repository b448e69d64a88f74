/*
 * Condenses the effect's enabled state, colour, distance and derived settings into one key, so a
 * change in them shows up as a different key.
 */
#include "engine/ui/ShadowEffectBase.h"

#include <functional>

namespace eng {
namespace {
void HashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}
}  // namespace

std::size_t ShadowEffectBase::MeshKey() const {
  std::size_t key = std::hash<bool>{}(IsActiveAndEnabled());
  for (float f : {effectColor.r, effectColor.g, effectColor.b, effectColor.a, effectDistance.x, effectDistance.y})
    HashCombine(key, std::hash<float>{}(f));
  // Counting requests lets SetVerticesDirty change the key even when no hashed setting differs.
  HashCombine(key, std::hash<int>{}(rebuildRequests_));
  HashCombine(key, SettingsKey());
  return key;
}

}  // namespace eng
