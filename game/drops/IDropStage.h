#pragma once
// What the pickups and the drop manager ask of the stage: the drill, the stage HUD, the roll
// button and the top of the ground column. The stage implements it on a component of the drop
// manager's object; without one there is no drill (height 0), no HUD and no ground.
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class IDropStage {
 public:
  virtual ~IDropStage() = default;
  // The drill's transform; none without a drill.
  virtual eng::Transform* GetDrill() const = 0;
  // The world height of the drill (0 without one).
  virtual float GetDrillY() const = 0;
  // The stage HUD's object ("UI_Stage"); none without a HUD.
  virtual eng::GameObject* GetHud() const = 0;
  // The roll button's object on the stage HUD; none without one.
  virtual eng::GameObject* GetDiceButton() const = 0;
  // The highest active ground block; none when the column is empty.
  virtual eng::Transform* GetTopGround() const = 0;
};
