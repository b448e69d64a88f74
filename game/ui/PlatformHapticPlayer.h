#pragma once
// Plays the game's vibrations: short waveforms stored as text resources "Haptics/<name>.hla"
// (segment lengths in milliseconds and amplitudes 0..255), converted into the haptics library's
// clip document (an amplitude envelope and a flat frequency envelope over time in seconds) and
// played at a caller-given intensity. Nothing is kept between plays; failures are logged and end
// the request without a vibration, never thrown to the caller.
#include "engine/audio/HapticClip.h"

#include <optional>
#include <string>
#include <vector>

class PlatformHapticPlayer {
 public:
  // The waveform file, read by field name. A key missing from the file leaves its field empty
  // (no list at all for the lists).
  struct HlaData {
    std::string ProjectName;
    std::string TrackName;
    int Duration = 0;
    std::optional<std::vector<int>> Timings;
    std::optional<std::vector<int>> Amplitudes;
    int Repeat = 0;
    std::optional<std::vector<std::string>> RequiredAudioFiles;
    std::optional<std::vector<std::string>> Audios;
  };

  PlatformHapticPlayer() = delete;

  // While the haptics switch is on: loads the file and plays it at `intensity` (0..1). With the
  // switch off nothing happens at all, not even the read.
  static void PlayHapticFile(const std::string& fileName, float intensity);
  // The parsed file, or none when it is missing or invalid (logged).
  static std::optional<HlaData> LoadHlaFile(const std::string& fileName);
  // Converts and plays: the clip level is set to `intensity`, then the clip plays.
  static void PlayHlaData(const HlaData& hlaData, float intensity);
  // A new clip holding the clip document, or none (logged).
  static std::optional<eng::HapticClip> ConvertHlaToHapticClip(const HlaData& hlaData, float intensity);
  // The clip document text. Needs both lists, of equal length.
  static std::string BuildHapticClipJson(const HlaData& hlaData, float intensity);
};
