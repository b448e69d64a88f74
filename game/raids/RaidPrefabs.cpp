/*
 * Registers the builders of the raid popups and intro overlays with the asset loader, so that each
 * can be created by its key.
 */
#include "game/raids/RaidPrefabs.h"

#include "engine/assets/Assets.h"
#include "game/raids/HistoryPopup.h"
#include "game/raids/ResultPopup.h"
#include "game/raids/Transition_Overlay.h"

#include <string>

void RaidPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    // Whatever already holds the key is kept, which makes repeated calls harmless and lets an
    // earlier registration take precedence.
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(HistoryPopup::KEY, &HistoryPopup::Build);
  add(ResultPopup::ATTACK_KEY, &ResultPopup::BuildAttack);
  add(ResultPopup::STEAL_KEY, &ResultPopup::BuildSteal);
  // A builder receives only the parent, so the lambda supplies the key and game mode that the
  // shared overlay builder also needs.
  add(Transition_Overlay::ATTACK_KEY, [](eng::Transform* parent) -> eng::GameObject& {
    return Transition_Overlay::Build(Transition_Overlay::ATTACK_KEY, E_GameMode::AttackPlayer, parent);
  });
  add(Transition_Overlay::STEAL_KEY, [](eng::Transform* parent) -> eng::GameObject& {
    return Transition_Overlay::Build(Transition_Overlay::STEAL_KEY, E_GameMode::StealPlayer, parent);
  });
}
