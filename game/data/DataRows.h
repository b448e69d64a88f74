#pragma once
// DataRows: the row lookups of the shared code (IDataRows) over the running engine's loaded
// store, price, reward, star reward and configuration tables. Holds nothing: every call reads the
// tables as they are now. Main thread only.
#include "game/core/IDataRows.h"

namespace GameData {

class DataRows final : public IDataRows {
 public:
  std::shared_ptr<const StoreRow> FindStore(int index) override;
  std::shared_ptr<const PriceRow> FindPrice(int index) override;
  std::shared_ptr<const RewardRow> FindReward(int index) override;
  std::vector<std::shared_ptr<const StoreRow>> StoreRows() override;
  std::vector<int> StarRewardCounts() override;
  std::vector<int> ConfigIntList(ConfigKey key) override;
};

}  // namespace GameData
