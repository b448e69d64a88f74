#pragma once
// The visual effect of the booster thruster: named four-component vector properties
// ("color-highlight", "color-trail") that its particles are drawn in, and the particle system it
// drives (on the same object).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>
#include <string>

class ThrusterEffect : public eng::Component {
 public:
  static constexpr const char* HIGHLIGHT_PROPERTY = "color-highlight";
  static constexpr const char* TRAIL_PROPERTY = "color-trail";

  void SetVector4(const std::string& name, const eng::Vector4& value) { vectors[name] = value; }
  bool HasVector4(const std::string& name) const { return vectors.count(name) != 0; }
  // Zero for a property never set.
  eng::Vector4 GetVector4(const std::string& name) const;

 private:
  std::map<std::string, eng::Vector4> vectors;
};
