#pragma once
// rtp-tool's commands on a machine file: each builds the package machine the file describes (on a
// headless engine of its own, on the manual clock), runs the return-to-player tool the command
// names and gives back its figures as one JSON object. A window file or machine file that cannot
// be used is a std::runtime_error naming the file and what is wrong with it, raised before
// anything is built or written.
#include "game/slot/kestrom/SlotMachineFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>

namespace RtpTool {

struct Common {
  // Lines generated when the file gives none.
  int lines = 1;
};

// The analytic payout: sumPayOut, sumPayoutFreeSpins (null when infinite).
nlohmann::ordered_json Payout(const Kestrom::SlotMachineFile& file, const Common& common);

// Every window evaluated; the four window files written into outDir (made when missing).
nlohmann::ordered_json Windows(const Kestrom::SlotMachineFile& file, const Common& common, double lineBet,
                               const std::filesystem::path& outDir);

// The strips tuned towards target +- delta on the engine's random source seeded with seed; the
// machine file with the tuned strips written to out.
nlohmann::ordered_json Tune(const Kestrom::SlotMachineFile& file, const Common& common, float target, float delta,
                            uint32_t seed, const std::filesystem::path& out);

// The four window files of dir loaded by an adjuster on the machine, as the game would load them.
nlohmann::ordered_json Check(const Kestrom::SlotMachineFile& file, const Common& common,
                             const std::filesystem::path& dir);

// The window files' names in dir.
inline constexpr const char* kLoosesFile = "loosesFile.json";
inline constexpr const char* kWinsFile = "winsFile.json";
inline constexpr const char* kWinsScatterFile = "winsScatterFile.json";
inline constexpr const char* kWinsJPFile = "winsJPFile.json";

}  // namespace RtpTool
