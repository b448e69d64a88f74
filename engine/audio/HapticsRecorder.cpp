/*
 * Stamps each played clip with engine time, frame and level, and trims the list in batches.
 */
#include "engine/audio/HapticsRecorder.h"

#include "engine/core/Engine.h"

namespace eng {

void HapticsRecorder::Play(const HapticClip& clip, float level) {
  const Engine* engine = Engine::TryGet();
  played_.push_back({engine ? engine->UnscaledTime() : 0.0, engine ? engine->FrameCount() : 0, level, clip.Text()});
  // At 512 entries the oldest 256 go at once, so not every play pays for the shift.
  if (played_.size() >= 2 * kKeptClips) played_.erase(played_.begin(), played_.end() - kKeptClips);
}

}  // namespace eng
