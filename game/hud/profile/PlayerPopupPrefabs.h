#pragma once
// Registers the player's popups under their keys: profile, nickname editor, avatar picker,
// settings, save data, review, dice for an ad and the mini-game events' opening notices. Each
// builder sits beside the component that drives it; they share AddLabel.
#include "engine/core/Math.h"

#include <string>

namespace eng {
class Assets;
class Text;
class Transform;
}  // namespace eng

class PlayerPopupPrefabs {
 public:
  // Each key once per asset loader; later calls do nothing.
  static void RegisterAll(eng::Assets& assets);
  // A centred text `name` under `parent`.
  static eng::Text& AddLabel(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size);
};
