#pragma once
// Lamps that blink on and off (onTime lit, offTime dark) until told to stop; the stop flag says
// what the lamps show once the routine ends: all off, all on, or the states they had at start.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <utility>
#include <vector>

namespace Kestrom {

class BlinkLampsRealistic : public eng::Component {
 public:
  enum class StopFlag { None = 0, Restore = 1, Active = 2, Disable = 3 };

  std::vector<eng::Ref<eng::GameObject>> objects;
  float onTime = 0.5f;
  float offTime = 0.5f;
  bool autoStart = true;
  std::vector<std::pair<eng::Ref<eng::GameObject>, bool>> initialStateDict;
  bool blink = false;
  StopFlag stopFlag = StopFlag::None;

  void StartBlink();
  void StoptBlink();
  void StoptAndRestoreState();
  void SetActiveObjects(bool active);
  void RestorState();

 protected:
  void Start() override;

 private:
  eng::Task<void> Blink(eng::CancellationToken token);
};

}  // namespace Kestrom
