/*
 * Turns a symbol table or a parsed machine file into a tree of game objects. Both Build functions
 * first make the icon array, whose positions are the indices that strips refer to, then hand it to
 * Assemble for the controller, reels, probes, controls and player. The file variant afterwards
 * sets the pay rules and adds jackpots and lines, because lines borrow probes that exist only once
 * the reels do.
 */
#include "game/slot/kestrom/SlotMachineBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotMachineFile.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WinController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Kestrom {

SlotController& SlotMachineBuilder::Build(const GameData::SlotSymbolData::List& rows, const Settings& settings) {
  std::vector<const GameData::SlotSymbolData*> sorted;
  for (const auto& row : rows)
    if (row) sorted.push_back(row.get());
  // The position after sorting becomes the icon index: rows with index 5, 2, 9 end up as icons 1,
  // 0, 2.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
  SlotIconArray icons;
  for (const auto* row : sorted) {
    auto icon = std::make_shared<SlotIcon>();
    icon->iconSprite = eng::SpriteRegistry::Get().Get(fmt::format("Slot_{0:02}", row->symbol));
    icons.push_back(std::move(icon));
  }
  return Assemble(std::move(icons), settings);
}

SlotController& SlotMachineBuilder::Build(const SlotMachineFile& file, const Settings& settings) {
  SlotIconArray icons;
  for (int i = 0; i < file.icons; ++i) {
    auto icon = std::make_shared<SlotIcon>();
    icon->iconSprite = eng::SpriteRegistry::Get().Get(fmt::format("Icon_{0}", i));
    // Without a list each icon keeps its default of true. With one, membership decides, so an
    // empty list turns substitution off for all icons.
    if (file.wildSubstitute)
      icon->useWildSubstitute =
          std::find(file.wildSubstitute->begin(), file.wildSubstitute->end(), i) != file.wildSubstitute->end();
    icons.push_back(std::move(icon));
  }
  // The copy keeps the caller's name, spacing and parent. Both per-reel lists get one entry per
  // reel, so Assemble doesn't fall back to its defaults.
  Settings s = settings;
  s.reelCount = static_cast<int>(file.reels.size());
  s.strips.clear();
  s.rows.clear();
  for (const auto& reel : file.reels) {
    s.strips.push_back(reel.strip);
    s.rows.push_back(reel.rows);
  }
  SlotController& controller = Assemble(std::move(icons), s);
  // -1 in the file means none: the flag records that, and the id is raised to 0 so that it is
  // never negative. Read the id only together with its flag.
  controller.useWild = file.wild >= 0;
  controller.wild_id = std::max(0, file.wild);
  controller.useScatter = file.scatter >= 0;
  controller.scatter_id = std::max(0, file.scatter);
  controller.useWildInFirstPosition = file.useWildInFirstPosition;
  controller.payTable = file.payTable;
  controller.scatterPayTable = file.scatterPays;

  eng::GameObject& machine = controller.GetGameObject();
  for (const auto& jp : file.jackpots) {
    auto& jackPot = eng::GameObject::Create("JackPot_" + jp.name, &machine.GetTransform()).AddComponent<JackPot>();
    jackPot.jpName = jp.name;
    jackPot.slot = &controller;
    jackPot.jp_symbol_id = jp.symbol;
    jackPot.startAmount = jp.start;
    jackPot.symbolsCount = jp.count;
  }
  for (size_t n = 0; n < file.lines.size(); ++n) {
    auto& line =
        eng::GameObject::Create("Line" + std::to_string(n + 1), &machine.GetTransform()).AddComponent<LineBehavior>();
    line.number = static_cast<int>(n + 1);
    line.slot = &controller;
    // Entry r picks the row on reel r, so [0, 1, 2] takes probe 0 of reel 0, probe 1 of reel 1 and
    // probe 2 of reel 2. The entries must fit the reels and their rows, which Parse checks.
    for (size_t r = 0; r < file.lines[n].size(); ++r)
      line.rayCasters.push_back(controller.slotGroupsBeh[r]->rayCasters[static_cast<size_t>(file.lines[n][r])]);
  }
  // Assemble validated before the wild, scatter and pay tables were set, so the controller is
  // validated again.
  controller.OnValidate();
  return controller;
}

SlotController& SlotMachineBuilder::Assemble(SlotIconArray icons, const Settings& settings) {
  eng::GameObject& machine = eng::GameObject::Create(settings.name, settings.parent);
  auto& controller = machine.AddComponent<SlotController>();
  controller.machineID = settings.name;
  controller.slotIcons = std::move(icons);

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
    // Centres the reels on the machine: three at spacing 4 sit at x = -4, 0 and 4.
    go.GetTransform().SetLocalPosition(eng::Vector3(
        (static_cast<float>(r) - static_cast<float>(settings.reelCount - 1) / 2.f) * settings.reelSpacing, 0, 0));
    auto& reel = go.AddComponent<SlotGroupBehavior>();
    reel.SetSymbOrder(static_cast<size_t>(r) < settings.strips.size() ? settings.strips[static_cast<size_t>(r)]
                                                                      : everyIcon);
    reel.SetSpinDirDown(true);
    // Probes on the cylinder's front face at the rows' ring angles (row 0 lowest).
    const double step = 2.0 * SlotGroupBehavior::PI / kTiles;
    // Distance from the reel's axis to the middle of a tile when 30 tiles of height h close a
    // ring: h / 2 over tan(6 degrees), about 4.76 h.
    const double radius = (reel.tileSizeY / 2.0) / std::tan(step / 2.0);
    const int rows =
        static_cast<size_t>(r) < settings.rows.size() ? std::max(1, settings.rows[static_cast<size_t>(r)]) : kRows;
    for (int j = 0; j < rows; ++j) {
      eng::GameObject& probe = eng::GameObject::Create("RayCaster" + std::to_string(j), &go.GetTransform());
      // Spreads the probes evenly about the middle: three rows give -12, 0 and 12 degrees, four
      // give -18, -6, 6 and 18. Angle 0 lies on the reel's own origin, and z grows to both sides
      // along the curve.
      const double a = (j - (rows - 1) / 2.0) * step;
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
  // Must be set before the player's Start, which then takes the default coins and level 1 instead
  // of stored values.
  player.saveData = false;

  controller.OnValidate();
  controls.OnValidate();
  player.OnValidate();
  return controller;
}

}  // namespace Kestrom
