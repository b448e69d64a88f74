#pragma once
// The egg drop's popup "Popup_Event_EggDrop", built in code: "Panel/FarmImage" (a WorldImage with
// its camera and the farm, drawn on the layer "EggFarm") holding "ChickenContainer_{i}" (i = 1..9)
// with the chickens "Chicken_{colour}_{i}" (Red for 1-3, Blue for 4-6, Purple for 7-9; colliders,
// animator states "Idle", "Idle_2", "Jump", "Walk", children "Shadow" and "Arrow"), the egg
// templates "Egg_Red", "Egg_Blue", "Egg_Purple" and "Egg_Rainbow", the three colour views and the
// rainbow view, "Panel/MyItemCountText", "Panel/LeftTimeText" and "Panel/CloseButton". The popup
// keeps the farm far below the world (Event_EggDropPopup::FARM_ORIGIN).

namespace eng {
class Assets;
class GameObject;
class Transform;
}  // namespace eng

class EggDropPrefabs {
 public:
  static constexpr const char* POPUP_KEY = "Popup_Event_EggDrop";
  static constexpr const char* FARM_LAYER = "EggFarm";
  // The shipped egg drop's key (its badge and name) and the drawn empty egg slot.
  static constexpr const char* EVENT_KEY = "Event_EggDrop";
  static constexpr const char* EGG_SLOT_KEY = "Egg_Slot";

  static void RegisterAll(eng::Assets& assets);
  static eng::GameObject& Build(eng::Transform* parent);
};
