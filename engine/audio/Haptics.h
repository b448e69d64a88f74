#pragma once
// The haptics library: one global switch, the level at which clips play, and play. Headless it
// plays into a HapticsRecorder.
#include "engine/audio/HapticClip.h"
#include "engine/audio/IHapticsBackend.h"

#include <memory>

namespace eng {

class Engine;
class HapticsRecorder;

class Haptics {
 public:
  // Starts switched on, at level 1, with a recorder.
  explicit Haptics(Engine& engine);
  Haptics();
  ~Haptics();

  void SetBackend(std::unique_ptr<IHapticsBackend> backend);
  // The backend when it is the recorder, else null.
  HapticsRecorder* Recorder();

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  float ClipLevel() const { return level_; }
  // Throws std::invalid_argument for a level outside [0, 1].
  void SetClipLevel(float level);

  // Plays the clip at the clip level; does nothing while switched off. Throws std::invalid_argument
  // for an empty clip or one that is not a clip document (JSON with
  // signals.continuous.envelopes.amplitude as a list).
  void Play(const HapticClip& clip);

 private:
  std::unique_ptr<IHapticsBackend> backend_;
  bool enabled_ = true;
  float level_ = 1;
};

}  // namespace eng
