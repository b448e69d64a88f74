#pragma once
// A jackpot's lamps: sprite renderers that glow in their lit colour while the lamps are lit and
// show their dark colour otherwise. Lit lamps chase: every `chaseSeconds` (scaled time) the lamps
// of one parity glow brighter than the others, alternating, so the row reads as running lights.
// Turning them off ends the chase at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteRenderer.h"

#include <vector>

namespace Kestrom {

class LampController : public eng::Component {
 public:
  ENG_CLONEABLE(LampController)
  LampController() = default;
  LampController(const LampController& other)
      : eng::Component(other),
        lamps(other.lamps),
        litColor(other.litColor),
        dimLitColor(other.dimLitColor),
        offColor(other.offColor),
        chaseSeconds(other.chaseSeconds) {}
  void RemapReferences(const eng::ObjectRemap& remap) override;

  std::vector<eng::Ref<eng::SpriteRenderer>> lamps;
  eng::Color litColor{1.f, 0.93f, 0.45f, 1.f};
  eng::Color dimLitColor{0.95f, 0.62f, 0.2f, 1.f};
  eng::Color offColor{0.32f, 0.27f, 0.3f, 1.f};
  float chaseSeconds = 0.2f;

  void LightOn();
  void LightOff();
  bool IsLit() const { return lit_; }
  // Lamps showing a lit colour now.
  int LitLampCount() const;

 protected:
  void Awake() override { Apply(); }
  void Start() override { Apply(); }  // lamps given after the component was added
  void Update() override;

 private:
  void Apply();

  bool lit_ = false;
  bool phase_ = false;
  double sincePhase_ = 0;
};

}  // namespace Kestrom
