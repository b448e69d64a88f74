#include "game/slot/kestrom/SlotMachineBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WinController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Kestrom {

SlotController& SlotMachineBuilder::Build(const GameData::SlotSymbolData::List& rows, const Settings& settings) {
  eng::GameObject& machine = eng::GameObject::Create(settings.name, settings.parent);
  auto& controller = machine.AddComponent<SlotController>();
  controller.machineID = settings.name;

  std::vector<const GameData::SlotSymbolData*> sorted;
  for (const auto& row : rows)
    if (row) sorted.push_back(row.get());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
  for (const auto* row : sorted) {
    auto icon = std::make_shared<SlotIcon>();
    icon->iconSprite = eng::SpriteRegistry::Get().Get(fmt::format("Slot_{0:02}", row->symbol));
    controller.slotIcons.push_back(std::move(icon));
  }

  eng::GameObject& tile = eng::GameObject::Create("Tile", &machine.GetTransform());
  tile.AddComponent<eng::SpriteRenderer>();
  tile.AddComponent<SlotSymbol>();
  tile.SetActive(false);
  controller.tilePrefab = &tile;
  controller.slotTilesCount = kTiles;

  std::vector<int> everyIcon(controller.slotIcons.size());
  std::iota(everyIcon.begin(), everyIcon.end(), 0);
  for (int r = 0; r < settings.reelCount; ++r) {
    eng::GameObject& go = eng::GameObject::Create("Reel" + std::to_string(r), &machine.GetTransform());
    go.GetTransform().SetLocalPosition(eng::Vector3(
        (static_cast<float>(r) - static_cast<float>(settings.reelCount - 1) / 2.f) * settings.reelSpacing, 0, 0));
    auto& reel = go.AddComponent<SlotGroupBehavior>();
    reel.SetSymbOrder(static_cast<size_t>(r) < settings.strips.size() ? settings.strips[static_cast<size_t>(r)]
                                                                      : everyIcon);
    reel.SetSpinDirDown(true);
    // Probes on the cylinder's front face at the rows' ring angles (row 0 lowest).
    const double step = 2.0 * SlotGroupBehavior::PI / kTiles;
    const double radius = (reel.tileSizeY / 2.0) / std::tan(step / 2.0);
    for (int j = 0; j < kRows; ++j) {
      eng::GameObject& probe = eng::GameObject::Create("RayCaster" + std::to_string(j), &go.GetTransform());
      const double a = (j - (kRows - 1) / 2.0) * step;
      probe.GetTransform().SetLocalPosition(
          eng::Vector3(0, static_cast<float>(radius * std::sin(a)), static_cast<float>(radius * (1 - std::cos(a)))));
      reel.rayCasters.emplace_back(&probe.AddComponent<RayCaster>());
    }
    controller.slotGroupsBeh.emplace_back(&reel);
  }

  auto& controls = machine.AddComponent<SlotControls>();
  controls.slot = &controller;
  controller.controls = &controls;
  controller.winController = &machine.AddComponent<WinController>();

  eng::GameObject& playerObject = eng::GameObject::Create("SlotPlayer", &machine.GetTransform());
  auto& player = playerObject.AddComponent<SlotPlayer>();
  player.saveData = false;

  controller.OnValidate();
  controls.OnValidate();
  player.OnValidate();
  return controller;
}

}  // namespace Kestrom
