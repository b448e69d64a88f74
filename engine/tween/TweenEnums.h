#pragma once
// Settings shared by tweens, sequences and the tween factories.

namespace eng {

// How a tween repeats: from its start, back and forth, or each run continuing from the last.
enum class LoopType { Restart, Yoyo, Incremental };

// When a tween advances: once per frame (after the resumption pass), or at every fixed physics step.
enum class UpdateType { Normal, Fixed };

// How a rotation tween reaches its Euler target.
enum class RotateMode {
  Fast,           // the shortest way to the target orientation
  FastBeyond360,  // the Euler angles move linearly to the target, whole turns included
  WorldAxisAdd,   // the target is added to the start rotation about the world axes
  LocalAxisAdd,   // the target is added to the start rotation about the object's own axes
};

// The curve of a path tween through its waypoints.
enum class PathType { Linear, CatmullRom };

// What a tween linked to a GameObject does with the object's life.
enum class LinkBehaviour {
  KillOnDestroy,   // killed when the object is destroyed
  PauseOnDisable,  // also held still while the object is inactive in the hierarchy
};

}  // namespace eng
