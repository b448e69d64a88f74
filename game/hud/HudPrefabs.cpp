/*
 * Walks the booster enum's table and registers a button builder and a popup builder for each kind,
 * so a kind added to the enum gets both.
 */
#include "game/hud/HudPrefabs.h"

#include "engine/assets/Assets.h"
#include "game/core/EnumTable.h"
#include "game/hud/BoostButton.h"
#include "game/hud/BoostGoldRushPopup.h"
#include "game/hud/BoostPopup.h"

#include <string>
#include <utility>

void HudPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  for (const auto& entry : EnumTable<E_BoostType>::kEntries) {
    const E_BoostType type = entry.value;
    // The kind is captured by value, since the builder is stored and runs after this loop has
    // moved on.
    add(std::string(entry.name),
        [type](eng::Transform* parent) -> eng::GameObject& { return BoostButton::Build(type, parent); });
    // Gold rush has a popup class and key of its own; the other kinds share BoostPopup.
    if (type == E_BoostType::Boost_GoldRush)
      add(BoostGoldRushPopup::KEY, &BoostGoldRushPopup::Build);
    else
      add(BoostPopup::KeyFor(type),
          [type](eng::Transform* parent) -> eng::GameObject& { return BoostPopup::Build(type, parent); });
  }
}
