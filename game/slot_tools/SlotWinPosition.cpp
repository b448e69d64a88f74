/*
 * Stores a winning window as stop positions, pay and free spins, and moves lists of such records
 * to and from JSON text through WindowListJson.
 */
#include "game/slot_tools/SlotWinPosition.h"

#include "game/slot_tools/ReelWindow.h"
#include "game/slot_tools/SlotPosition.h"
#include "game/slot_tools/WindowListJson.h"

namespace Kestrom {

// Goes through SlotPosition so that both record types take the positions from a window in the same
// way.
SlotWinPosition::SlotWinPosition(const std::vector<ReelWindow>& slotWindow, int pay, int freeSpins)
    : rP(SlotPosition(slotWindow).rP), p(pay), fS(freeSpins) {}

std::string SlotWinPosition::ListToJson(const std::vector<SlotWinPosition>& list) {
  std::vector<nlohmann::ordered_json> records;
  records.reserve(list.size());
  // ordered_json keeps the members in the order given here: rP, p, fS.
  for (const SlotWinPosition& s : list) records.push_back({{"rP", s.rP}, {"p", s.p}, {"fS", s.fS}});
  return WindowListJson::WriteList(records);
}

bool SlotWinPosition::ListFromJson(const std::string& text, std::vector<SlotWinPosition>& list, std::string& error) {
  return WindowListJson::ReadRecords(
      text, list, error, [](const nlohmann::json& record, size_t index, SlotWinPosition& s, std::string& e) {
        // The checks stop at the first member that fails, so the reason in e is about that member.
        return WindowListJson::ReadPositions(record, index, s.rP, e) &&
               WindowListJson::ReadWhole(record, index, "p", s.p, e) &&
               WindowListJson::ReadWhole(record, index, "fS", s.fS, e);
      });
}

}  // namespace Kestrom
