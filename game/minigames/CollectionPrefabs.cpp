/*
 * Makes the card collection's popups available by key and hooks its album button into the stage
 * HUD. RegisterAll pairs keys with builder functions, while AddStageButtons works on objects
 * already in the scene, so the HUD must exist before it is called.
 */
#include "game/minigames/CollectionPrefabs.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/minigames/CardGachaPopup.h"
#include "game/minigames/Event_CollectionButton.h"
#include "game/minigames/Event_CollectionCard.h"
#include "game/minigames/Event_CollectionCardViewPopup.h"
#include "game/minigames/Event_CollectionChangePopup.h"
#include "game/minigames/Event_CollectionCompleteCategory.h"
#include "game/minigames/Event_CollectionPopup.h"

#include <string>
#include <utility>

void CollectionPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    // A prefab already registered under a key stays in place.
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(CardGachaPopup::KEY, &CardGachaPopup::Build);
  add(Event_CollectionCompleteCategory::POPUP_KEY, &Event_CollectionCompleteCategory::BuildPopup);
  add(Event_CollectionChangePopup::KEY, &Event_CollectionChangePopup::Build);
  add(Event_CollectionCard::VIEW_POPUP_KEY, &Event_CollectionCardViewPopup::Build);
  add(Event_CollectionPopup::KEY, &Event_CollectionPopup::Build);
}

void CollectionPrefabs::AddStageButtons() {
  eng::GameObject* column = eng::GameObject::FindIncludingInactive("Btn_Collection");
  if (!column) return;
  eng::Transform& t = column->GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    eng::GameObject& child = t.GetChild(i).GetGameObject();
    // Searching from position 0 makes this a prefix test: Collection_Event_2 passes,
    // Old_Collection_Event_2 does not. Only direct children are looked at.
    if (child.Name().rfind("Collection_Event_", 0) == 0) Event_CollectionButton::Attach(child);
  }
}
