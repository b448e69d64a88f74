#pragma once
// The load-all pass over the fourteen data tables, in the fixed start-up order, and the list of
// the tables for code that visits each of them.
#include "engine/core/Task.h"
#include "game/data/CollectionEventData.h"
#include "game/data/CollectionRewardData.h"
#include "game/data/Config.h"
#include "game/data/DefineData.h"
#include "game/data/EventData.h"
#include "game/data/HarvestEventData.h"
#include "game/data/PriceData.h"
#include "game/data/RankEventData.h"
#include "game/data/RewardData.h"
#include "game/data/SlotSymbolData.h"
#include "game/data/StageData.h"
#include "game/data/StarRewardData.h"
#include "game/data/StoreData.h"
#include "game/data/UnitData.h"

#include <functional>
#include <tuple>

namespace GameData {

class TableLoader {
 public:
  // The tables in load order.
  using Tables =
      std::tuple<HarvestEventData, RankEventData, CollectionEventData, CollectionRewardData, Config, DefineData,
                 EventData, PriceData, RewardData, SlotSymbolData, StageData, StarRewardData, StoreData, UnitData>;
  static constexpr int kTableCount = static_cast<int>(std::tuple_size_v<Tables>);
  // The total the progress reports carry: one more than the number of tables.
  static constexpr int kProgressTotal = kTableCount + 1;

  // (total, tables loaded so far); called on the main thread after each table.
  using Progress = std::function<void(int total, int count)>;

  // Loads every table in order, one frame apart, reporting (15, 1) .. (15, 14); then clears the
  // reader's cache. The data file is read, deciphered and parsed once for the whole pass; each
  // table fills from its own sheet on a worker thread and is installed on the main thread. A data
  // file that cannot be read ends the pass before the first table; the first table that fails
  // ends it with its error. The tables after it stay as they were and the cache keeps the file's
  // text.
  static eng::Task<void> LoadAllTables(Progress progress = {});

  // Calls f(TableType{}) for every table, in load order (f receives a default row as a tag).
  template <class F>
  static void ForEachTable(F&& f) {
    std::apply([&](auto... tag) { (f(tag), ...); }, Tables{});
  }
};

}  // namespace GameData
