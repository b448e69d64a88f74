#include "game/raids/RaidPrefabs.h"

#include "engine/assets/Assets.h"
#include "game/raids/HistoryPopup.h"
#include "game/raids/ResultPopup.h"

#include <string>

void RaidPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(HistoryPopup::KEY, &HistoryPopup::Build);
  add(ResultPopup::ATTACK_KEY, &ResultPopup::BuildAttack);
  add(ResultPopup::STEAL_KEY, &ResultPopup::BuildSteal);
}
