/*
 * Reads a property without inserting it, as the map's operator[] would.
 */
#include "game/stage/ThrusterEffect.h"

eng::Vector4 ThrusterEffect::GetVector4(const std::string& name) const {
  auto it = vectors.find(name);
  return it == vectors.end() ? eng::Vector4{0.f, 0.f, 0.f, 0.f} : it->second;
}
