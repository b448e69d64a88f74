/*
 * Finds the drill's part models by name and switches them on or off from the part levels in the
 * user data. InitializeModules fills moduleMap and basicDrill, and both CheckModuleVisibility and
 * the getters read from them, so it has to run first, and again when the model tree is replaced.
 * GetActiveDrill reads back the active flags of the two tips.
 */
#include "game/stage/DrillModuleChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"

#include <stdexcept>
#include <string>

namespace {

eng::GameObject* Find(eng::Transform& root, std::string_view name) {
  eng::Transform* t = ComponentExtensions::FindChildByName(&root, name, true);
  return t ? &t->GetGameObject() : nullptr;
}

// The part's level in the current stage; none when the record holds no level for it.
const int* LevelOf(E_DrillParts part) {
  GameServices* services = GameServices::TryGet();
  if (!services) return nullptr;
  const auto& map = services->UserDataSys().GetUD().DrillRecord.UpgradeMap;
  // The returned pointer aims into the user data's own map, so it is read at once and not kept.
  auto it = map.find(part);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void DrillModuleChecker::Start() {
  if (!autoInitialize) return;
  InitializeModules();
  CheckModuleVisibility();
}

void DrillModuleChecker::InitializeModules() {
  moduleMap.clear();
  eng::Transform& root = GetTransform();
  // A part with no model in the tree gets no entry and HasModule is false for it; the basic tip
  // alone is compulsory.
  for (const auto& entry : EnumTable<E_DrillParts>::kEntries)
    if (eng::GameObject* go = Find(root, entry.name)) moduleMap[entry.value] = *go;
  eng::GameObject* basic = Find(root, BASIC_DRILL_NAME);
  if (!basic) throw std::runtime_error("[DrillModuleChecker] No \"Basic_Drill\" under " + GetGameObject().Name());
  basicDrill = *basic;
  isInitialized = true;
}

void DrillModuleChecker::CheckModuleVisibility() {
  for (const auto& [part, ref] : moduleMap) {
    eng::GameObject* model = ref.TryGet();
    if (!model) continue;
    const int* level = LevelOf(part);
    const bool upgraded = level && *level == UPGRADED_LEVEL;
    model->SetActive(upgraded);
    // The basic tip follows the Drill part's level: with no level, or at level 4, it shows; at 5
    // it gives way to the upgraded tip.
    if (part == E_DrillParts::Drill)
      if (eng::GameObject* basic = basicDrill.TryGet()) basic->SetActive(!level || *level < UPGRADED_LEVEL);
  }
}

bool DrillModuleChecker::HasModule(E_DrillParts moduleType) const { return GetModule(moduleType) != nullptr; }

eng::GameObject* DrillModuleChecker::GetModule(E_DrillParts moduleType) const {
  auto it = moduleMap.find(moduleType);
  // An entry whose model is gone reads as null, the same as a part that was not found.
  return it == moduleMap.end() ? nullptr : it->second.TryGet();
}

bool DrillModuleChecker::TryGetModule(E_DrillParts moduleType, eng::GameObject*& module) const {
  module = GetModule(moduleType);
  return module != nullptr;
}

eng::GameObject* DrillModuleChecker::GetActiveDrill() const {
  if (!isInitialized) return nullptr;
  if (eng::GameObject* tip = GetModule(E_DrillParts::Drill); tip && tip->ActiveSelf()) return tip;
  if (eng::GameObject* basic = basicDrill.TryGet(); basic && basic->ActiveSelf()) return basic;
  return nullptr;
}

bool DrillModuleChecker::TryGetActiveDrill(eng::GameObject*& drill) const {
  drill = GetActiveDrill();
  return drill != nullptr;
}
