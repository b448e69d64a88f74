/*
 * Converts reel windows to bare stop positions and moves lists of them to and from JSON text. The
 * list wrapper and the checks on each record are left to WindowListJson.
 */
#include "game/slot_tools/SlotPosition.h"

#include "game/slot_tools/ReelWindow.h"
#include "game/slot_tools/WindowListJson.h"

namespace Kestrom {

SlotPosition::SlotPosition(const std::vector<ReelWindow>& slotWindow) {
  rP.reserve(slotWindow.size());
  // Keeps the order of the windows, so entry r belongs to reel r.
  for (const ReelWindow& w : slotWindow) rP.push_back(w.position);
}

std::string SlotPosition::ListToJson(const std::vector<SlotPosition>& list) {
  std::vector<nlohmann::ordered_json> records;
  records.reserve(list.size());
  for (const SlotPosition& s : list) records.push_back({{"rP", s.rP}});
  return WindowListJson::WriteList(records);
}

bool SlotPosition::ListFromJson(const std::string& text, std::vector<SlotPosition>& list, std::string& error) {
  // The lambda is run for single records; a false from ReadPositions marks that record as refused,
  // with the reason in e.
  return WindowListJson::ReadRecords(text, list, error,
                                     [](const nlohmann::json& record, size_t index, SlotPosition& s, std::string& e) {
                                       return WindowListJson::ReadPositions(record, index, s.rP, e);
                                     });
}

}  // namespace Kestrom
