#pragma once
// The assets of the ground column, registered by key: the stage blocks "S{1..5}_GroundBlock_{1,2}"
// (kind Normal), the special blocks "BG_GoldBlock" (Treasure), "BG_DiceBlock" (Dice) and
// "BG_ConcreteBlock" (with its raid label), the marker "LeftBlockCount", the broken-block shred
// "Stone_Broken" and the backgrounds "S{1..5}_Background" (one segment each).
//
// A block: the object with its GroundBlock; the slab "GroundModel" (a direct child, a box mesh
// 1 wide and 2 high at local scale y 1 with a box collider, hanging below the block's height); a decoration on top with
// a part tagged "DO_NOT_MOVE"; the health label (world text, hidden until the first hit); four crack overlays. The
// crack and slab materials are shared by every instance of one asset. The slabs and backgrounds wear
// their drawn pictures where they exist (StageArt: "<key>_Slab", "S{n}_Background").
#include "engine/core/Math.h"

#include <string>

namespace eng {
class Assets;
class GameObject;
class Transform;
}  // namespace eng

class GroundPrefabs {
 public:
  static constexpr int STAGE_LOOKS = 5;
  static constexpr float BACKGROUND_SEGMENT_HEIGHT = 8.793f;

  struct BlockLook {
    eng::Color slab;
    eng::Color decoration;
    eng::Color debris;
    eng::Color stone;
    eng::Color crack1;
    eng::Color crack2;
  };

  // Each key once per asset loader.
  static void RegisterAll(eng::Assets& assets);
  static BlockLook StageLook(int look, int variant);
};
