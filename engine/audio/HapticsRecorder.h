#pragma once
// The headless haptics output: keeps every clip played, with its level and when it came.
#include "engine/audio/IHapticsBackend.h"

#include <string>
#include <vector>

namespace eng {

class HapticsRecorder final : public IHapticsBackend {
 public:
  struct Played {
    double time;  // the engine's unscaled time (0 without an engine)
    long frame;
    float level;
    std::string json;
  };

  void Play(const HapticClip& clip, float level) override;
  const std::vector<Played>& PlayedClips() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<Played> played_;
};

}  // namespace eng
