#pragma once

namespace Kestrom {

// The source of the reels' random stop positions.
enum class RNGType { EngineRandom = 0, MersenneTwister = 1 };

}  // namespace Kestrom
