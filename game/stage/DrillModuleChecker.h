#pragma once
// The map of the drill's part models: for each part (Body, Booster, Core, Drill) the upgraded
// model found by name under this component's object, and the basic drill tip "Basic_Drill".
// A part's upgraded model is shown exactly at level 5 of its upgrade card in the current stage;
// the basic tip is shown while the Drill part is below level 5. The stage drill and the upgrade
// popup's model copy each carry one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/E_DrillParts.h"

#include <map>

namespace eng {
class GameObject;
}

class DrillModuleChecker : public eng::Component {
 public:
  static constexpr int UPGRADED_LEVEL = 5;
  static constexpr const char* BASIC_DRILL_NAME = "Basic_Drill";

  // Initialise and apply the visibility when the component starts.
  bool autoInitialize = false;

  // Maps every part found under this object (depth first, inactive objects included) and the
  // basic tip. std::runtime_error naming the object when the tree has no "Basic_Drill"; the
  // checker then stays uninitialised.
  void InitializeModules();
  // Shows and hides the part models by the player's part levels.
  void CheckModuleVisibility();

  bool HasModule(E_DrillParts moduleType) const;
  eng::GameObject* GetModule(E_DrillParts moduleType) const;
  bool TryGetModule(E_DrillParts moduleType, eng::GameObject*& module) const;
  bool Isinitialized() const { return isInitialized; }
  // The upgraded tip when it is active, else the basic tip when it is active; none before
  // initialisation.
  eng::GameObject* GetActiveDrill() const;
  bool TryGetActiveDrill(eng::GameObject*& drill) const;
  eng::GameObject* BasicDrill() const { return basicDrill.TryGet(); }

 protected:
  void Start() override;

 private:
  bool isInitialized = false;
  std::map<E_DrillParts, eng::Ref<eng::GameObject>> moduleMap;
  eng::Ref<eng::GameObject> basicDrill;
};
