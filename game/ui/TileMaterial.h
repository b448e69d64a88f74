#pragma once
// The properties of a tiled background's material that the tile scroll writes: texture offsets
// by texture property name ("_MainTex") and vectors by property name ("_Tiling"). The engine's
// UI images carry no material of their own yet, so the tiled background's asset hands its
// material to the TileComponent.
#include "engine/core/Math.h"

#include <map>
#include <string>

class TileMaterial {
 public:
  void SetTextureOffset(const std::string& property, const eng::Vector2& offset) { offsets_[property] = offset; }
  // (0, 0) for a property never set.
  eng::Vector2 GetTextureOffset(const std::string& property) const;
  void SetVector(const std::string& property, const eng::Vector4& value) { vectors_[property] = value; }
  // (0, 0, 0, 0) for a property never set.
  eng::Vector4 GetVector(const std::string& property) const;

 private:
  std::map<std::string, eng::Vector2> offsets_;
  std::map<std::string, eng::Vector4> vectors_;
};
