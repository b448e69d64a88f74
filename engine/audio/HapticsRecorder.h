#pragma once
// The headless haptics output: keeps the clips played, with their level and when they came; a
// long run keeps the latest kKeptClips at least, so that what it keeps does not grow with the run.
#include "engine/audio/IHapticsBackend.h"

#include <cstddef>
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

  static constexpr size_t kKeptClips = 256;

 private:
  std::vector<Played> played_;
};

}  // namespace eng
