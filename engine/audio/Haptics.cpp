/*
 * Checks a haptic clip before it reaches the output: Play parses the document, walks down to its
 * amplitude list, and only then hands the unchanged clip and the stored level to the backend.
 */
#include "engine/audio/Haptics.h"

#include "engine/audio/HapticsRecorder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace eng {

Haptics::Haptics() : backend_(std::make_unique<HapticsRecorder>()) {}
Haptics::Haptics(Engine&) : Haptics() {}
Haptics::~Haptics() = default;

void Haptics::SetBackend(std::unique_ptr<IHapticsBackend> backend) {
  if (!backend) throw std::invalid_argument("Haptics: no backend given");
  backend_ = std::move(backend);
}

HapticsRecorder* Haptics::Recorder() { return dynamic_cast<HapticsRecorder*>(backend_.get()); }

void Haptics::SetClipLevel(float level) {
  // The range test is negated so that NaN, which fails both comparisons, is refused too.
  if (!(level >= 0 && level <= 1))
    throw std::invalid_argument(fmt::format("Haptics: clip level {} is outside 0 to 1", level));
  level_ = level;
}

void Haptics::Play(const HapticClip& clip) {
  // Tested before the clip, so while switched off even an empty or malformed clip passes without
  // an exception.
  if (!enabled_) return;
  if (clip.IsEmpty()) throw std::invalid_argument("Haptics: cannot play an empty clip");
  // The false turns off the parser's own exceptions: bad text gives a discarded value, which is
  // reported below as std::invalid_argument.
  nlohmann::json doc = nlohmann::json::parse(clip.Json().begin(), clip.Json().end(), nullptr, false);
  if (doc.is_discarded()) throw std::invalid_argument("Haptics: the clip is not valid JSON");
  const auto* amplitude = doc.is_object() ? &doc : nullptr;
  // Goes one key deeper on each pass. The type and the key are checked first because indexing a
  // const JSON object with a missing key is undefined.
  for (const char* key : {"signals", "continuous", "envelopes", "amplitude"}) {
    if (!amplitude || !amplitude->is_object() || !amplitude->contains(key)) {
      amplitude = nullptr;
      break;
    }
    amplitude = &(*amplitude)[key];
  }
  if (!amplitude || !amplitude->is_array())
    throw std::invalid_argument("Haptics: the clip has no amplitude envelope (signals.continuous.envelopes.amplitude)");
  backend_->Play(clip, level_);
}

}  // namespace eng
