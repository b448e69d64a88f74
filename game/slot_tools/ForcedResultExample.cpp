/*
 * Builds a list of symbol IDs, one entry per reel for most commands, and hands it to the
 * SlotController on the same object. Start looks the controller up once and keeps a reference;
 * Update turns key presses into commands, and the setters with a list to apply pass it through
 * Force. The reference is resolved again on each use, so a controller that has gone away ends a
 * command without a crash.
 */
#include "game/slot_tools/ForcedResultExample.h"

#if defined(QUILLFEN_CHEATS)
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Input.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Kestrom {
namespace {

std::string Join(const std::vector<int>& ids) { return fmt::format("{}", fmt::join(ids, ", ")); }

}  // namespace

void ForcedResultExample::Start() {
  SlotController* controller = GetComponent<SlotController>();
  if (!controller) {
    eng::Log::Error("SlotController를 찾을 수 없습니다!");
    return;
  }
  // Stored only after the lookup succeeded; otherwise the reference stays empty and Update returns
  // at once.
  slotController = controller;
  controller->LogReelSymbolOrders();
  eng::Log::Info("<color=cyan>모든 릴에 공통으로 존재하는 심볼: [" + Join(controller->GetCommonSymbolIDs()) +
                 "]</color>");
}

void ForcedResultExample::Update() {
  SlotController* controller = slotController.TryGet();
  if (!controller) return;
  if (eng::Input::GetKeyDown(eng::KeyCode::Alpha1)) SetAllSymbolsSame(7);
  if (eng::Input::GetKeyDown(eng::KeyCode::Alpha2)) SetRandomSymbolsSafe();
  if (eng::Input::GetKeyDown(eng::KeyCode::Alpha3)) SetSequentialSymbols();
  if (eng::Input::GetKeyDown(eng::KeyCode::Alpha4)) controller->ClearForcedSymbols();
  if (eng::Input::GetKeyDown(eng::KeyCode::Alpha5)) controller->LogReelSymbolOrders();
  if (eng::Input::GetKeyDown(eng::KeyCode::Alpha6)) SetCommonSymbols();
}

void ForcedResultExample::Force(const std::vector<int>& ids) {
  if (SlotController* controller = slotController.TryGet()) controller->SetForcedSymbols(ids, -1);
}

// The symbol must be on every reel before the list is built: with five reels and symbol 7 the list
// is 7, 7, 7, 7, 7. A refused symbol leaves any earlier forced result as it was and logs the
// symbols that would work.
void ForcedResultExample::SetAllSymbolsSame(int symbolID) {
  SlotController* controller = slotController.TryGet();
  if (!controller) return;
  if (controller->IsSymbolAvailableInAllReels(symbolID)) {
    Force(std::vector<int>(controller->slotGroupsBeh.size(), symbolID));
    eng::Log::Info("<color=cyan>모든 릴을 심볼 {0}로 설정했습니다!</color>", symbolID);
    return;
  }
  eng::Log::Error("심볼 ID {0}는 모든 릴에 존재하지 않습니다! 설정할 수 없습니다.", symbolID);
  const std::vector<int> common = controller->GetCommonSymbolIDs();
  if (!common.empty()) eng::Log::Info("대신 이 심볼들을 사용할 수 있습니다: [" + Join(common) + "]");
}

void ForcedResultExample::SetRandomSymbolsSafe() {
  SlotController* controller = slotController.TryGet();
  if (!controller) return;
  std::vector<int> ids;
  for (const auto& ref : controller->slotGroupsBeh) {
    const SlotGroupBehavior* reel = ref.TryGet();
    const std::vector<int>* strip = reel ? reel->symbOrder.get() : nullptr;
    // A missing reel or an empty strip still adds an entry, 0, so that list index and reel index
    // stay the same. Drawing a strip position rather than a symbol favours repeated symbols: on a
    // strip 3, 3, 5 two of the three positions give 3.
    ids.push_back(strip && !strip->empty()
                      ? (*strip)[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(strip->size())))]
                      : 0);
  }
  Force(ids);
  eng::Log::Info("<color=cyan>안전한 랜덤 심볼 설정: [" + Join(ids) + "]</color>");
}

void ForcedResultExample::SetSequentialSymbols() {
  SlotController* controller = slotController.TryGet();
  if (!controller || controller->slotIcons.empty()) return;
  std::vector<int> ids;
  // IDs wrap at the icon count: five reels and three icons give 0, 1, 2, 0, 1. The check for empty
  // slotIcons above keeps the modulo from dividing by zero.
  for (size_t i = 0; i < controller->slotGroupsBeh.size(); ++i)
    ids.push_back(static_cast<int>(i % controller->slotIcons.size()));
  Force(ids);
  eng::Log::Info("<color=cyan>순차 심볼 설정: [" + Join(ids) + "]</color>");
}

void ForcedResultExample::SetCommonSymbols() {
  SlotController* controller = slotController.TryGet();
  if (!controller) return;
  const std::vector<int> common = controller->GetCommonSymbolIDs();
  if (common.empty()) {
    eng::Log::Error("공통 심볼이 없습니다!");
    return;
  }
  SetAllSymbolsSame(common[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(common.size())))]);
}

void ForcedResultExample::SetCustomSymbols() {
  const std::vector<int> ids{2, 5, 2, 5, 2};
  Force(ids);
  eng::Log::Info("<color=cyan>커스텀 심볼 설정: [" + Join(ids) + "]</color>");
}

}  // namespace Kestrom
#endif
