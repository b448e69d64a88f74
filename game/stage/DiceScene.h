#pragma once
// The dice's part of the stage scene and the die asset.
//
// "DefaultDice": the engine's die mesh on a unit box collider, a rigid body and a Dice whose faces
// are 1..6 along the mesh's pips. "DiceManager": the dice camera (an overlay of the main camera
// that draws the layer "Dice"), the backdrop, the Double and Lucky particles and effects (each
// effect with an animator state "Hide"), the floor and the four walls of the throw area.
// "ProjectionSceneManager": box colliders of the same floor and walls, which move with it into the
// prediction scene.
#include "engine/core/Math.h"

namespace eng {
class Assets;
class GameObject;
class Transform;
}  // namespace eng
class DiceManager;

class DiceScene {
 public:
  static constexpr const char* DICE_LAYER = "Dice";
  static constexpr const char* CAMERA_NAME = "DiceCamera";
  static constexpr const char* DIMMED_NAME = "Dimmed";
  // The top of the throw area's floor, and its extent.
  static constexpr float FLOOR_Y = 8.f;
  static constexpr float AREA_HALF_WIDTH = 3.f;
  static constexpr float AREA_BACK_Z = -14.5f;
  static constexpr float AREA_FRONT_Z = -5.5f;
  // The dice camera's view is shifted down by this share of its height, so the dice land above the
  // top of the ground rather than over the roll button.
  static constexpr float CAMERA_LENS_SHIFT_Y = -0.3f;
  // The die asset's body.
  static constexpr float DIE_MASS = 1.f;
  static constexpr float DIE_DRAG = 0.1f;
  static constexpr float DIE_ANGULAR_DRAG = 0.8f;
  static constexpr float DIE_FRICTION = 0.8f;
  static constexpr float DIE_BOUNCE = 0.2f;
  // Kinetic energy per mass below which the die may fall asleep (rest).
  static constexpr float DIE_SLEEP_THRESHOLD = 0.02f;

  // Each key once per asset loader.
  static void RegisterAssets(eng::Assets& assets);
  static eng::GameObject& BuildDefaultDice(eng::Transform* parent);
  // "DiceManager" and "ProjectionSceneManager" in the active scene.
  static DiceManager& Build();
  // The throw area's floor and walls as box colliders under `parent`.
  static void BuildThrowArea(eng::Transform& parent);
};
