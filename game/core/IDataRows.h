#pragma once
// The table rows the player-data service and the store helpers look up: store, price and reward
// rows by index, the store rows in file order, the star counts of the star rewards and the integer
// lists of the configuration. Implemented over the loaded tables (GameData::DataRows) and
// connected by the composition root (CoreLinks::rows); while none is connected every table reads
// as empty.
#include "game/core/ConfigKey.h"
#include "game/core/PriceRow.h"
#include "game/core/RewardRow.h"
#include "game/core/StoreRow.h"

#include <memory>
#include <vector>

class IDataRows {
 public:
  virtual ~IDataRows() = default;
  // Null when the table has no row with the index (or is not loaded).
  virtual std::shared_ptr<const GameData::StoreRow> FindStore(int index) = 0;
  virtual std::shared_ptr<const GameData::PriceRow> FindPrice(int index) = 0;
  virtual std::shared_ptr<const GameData::RewardRow> FindReward(int index) = 0;
  // The store rows in file order.
  virtual std::vector<std::shared_ptr<const GameData::StoreRow>> StoreRows() = 0;
  // The star_count of every star reward row, in file order.
  virtual std::vector<int> StarRewardCounts() = 0;
  // The configuration value of the key as a list of integers (throws what the configuration
  // throws for a missing or malformed value).
  virtual std::vector<int> ConfigIntList(GameData::ConfigKey key) = 0;
};
