#pragma once
// Puts a canvas that shows particles on a named sorting layer (with vertex colours kept in gamma
// space) and keeps it there: the setting is checked a frame later and applied again until it holds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <string>

namespace eng {
class Canvas;
}

class ParticleCanvasSetter : public eng::Component {
 public:
  ENG_CLONEABLE(ParticleCanvasSetter)
  ParticleCanvasSetter() = default;
  ParticleCanvasSetter(const ParticleCanvasSetter&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override { remap.Remap(particleCanvas); }

  eng::Ref<eng::Canvas> particleCanvas;
  std::string layerName;

  // Applies the layer every second frame until the canvas reports it; an error (a destroyed
  // canvas) is logged and ends the attempts.
  eng::Task<void> Fix();

 protected:
  void Start() override;
};
