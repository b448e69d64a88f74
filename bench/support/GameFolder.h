#pragma once
// A data folder the whole game can start from in a benchmark: the shipped settings with plain
// saves and a time server that refuses at once (the device clock), the shipped tables packed into
// the folder, an optional starting save, and the engine's random source seeded.
#include <filesystem>

namespace bench_support {

// `save` null: a new player. Call on the engine's thread before the game starts.
void PrepareGameFolder(const std::filesystem::path& folder, const char* save);

}  // namespace bench_support
