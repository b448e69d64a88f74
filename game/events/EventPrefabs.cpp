/*
 * Registers builder functions for the event popups with the asset loader, so no popup is built at
 * this point. Harvest popups come from a scan of the item enum, the rank popups from fixed keys.
 */
#include "game/events/EventPrefabs.h"

#include "engine/assets/Assets.h"
#include "game/core/E_ItemType.h"
#include "game/core/EnumTable.h"
#include "game/events/Event_HarvestPopup.h"
#include "game/events/Event_RankInfoPopup.h"
#include "game/events/Event_RankPopup.h"

#include <string>
#include <utility>

void EventPrefabs::RegisterAll(eng::Assets& assets) {
  // A key that is already present is left alone, which makes repeated calls harmless.
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  // The harvest currencies: the items above the abstract Event_Harvest in its range.
  for (const auto& entry : EnumTable<E_ItemType>::kEntries) {
    const int value = static_cast<int>(entry.value);
    // Both ends are exclusive, so neither marker item gets a popup of its own.
    if (value <= static_cast<int>(E_ItemType::Event_Harvest) || value >= static_cast<int>(E_ItemType::Event_Rank))
      continue;
    const std::string eventKey(entry.name);
    // The key is captured by value because the builder outlives this loop pass.
    add("Popup_" + eventKey,
        [eventKey](eng::Transform* parent) -> eng::GameObject& { return Event_HarvestPopup::Build(eventKey, parent); });
  }
  // The rank race: the running cycle, the ended cycle with its claim, and the help.
  add(Event_RankPopup::KEY, [](eng::Transform* parent) -> eng::GameObject& {
    return Event_RankPopup::Build(Event_RankPopup::KEY, false, parent);
  });
  add(Event_RankPopup::RESULT_KEY, [](eng::Transform* parent) -> eng::GameObject& {
    return Event_RankPopup::Build(Event_RankPopup::RESULT_KEY, true, parent);
  });
  add(Event_RankPopup::INFO_KEY,
      [](eng::Transform* parent) -> eng::GameObject& { return Event_RankInfoPopup::Build(parent); });
}
