#include "game/raids/RaidPrefabs.h"

#include "engine/assets/Assets.h"
#include "game/raids/HistoryPopup.h"

#include <string>

void RaidPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(HistoryPopup::KEY, &HistoryPopup::Build);
}
