#pragma once
// Config: one configuration value: `key` is a ConfigKey member name, `value` the text ConfigHelper reads.
#include "game/data/DataTable.h"

#include <string>
#include <string_view>

namespace GameData {

class Config : public DataTable<Config> {
 public:
  static constexpr std::string_view kSheetName = "Config";

  int index = 0;
  std::string key;
  std::string value;

  static auto Fields() {
    return std::make_tuple(Field("index", &Config::index), Field("key", &Config::key), Field("value", &Config::value));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList ConfigList{};
  static constexpr RowMap ConfigMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::Config>;
