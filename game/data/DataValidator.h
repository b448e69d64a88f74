#pragma once
// The checks of `gamedata validate` and `gamedata pack`: everything a table load checks, plus the
// cross-references the game relies on (reward, price and store rows, reward lists, configuration
// values that hold reward rows, lists, numbers, flags, colours and event keys, event keys that must
// name E_ItemType members, the drill and block unit rows, the update reward).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace GameData {

class DataValidator {
 public:
  // The update reward row that the update popup shows.
  static constexpr int kUpdateRewardIdx = 90001;

  struct Issue {
    std::string table;
    int column = 0;  // 1-based; 0 when the issue is not about one column
    std::string header;
    int row = 0;  // 1-based data row; 0 when the issue is not about one row
    std::string message;
    // "[table] column c "header", row r: message"
    std::string Text() const;
  };

  // Fills every table from the sheets into rows of its own (the running game's tables, and the
  // engine, are not needed or touched) and checks them. An empty result means the data is sound.
  static std::vector<Issue> Validate(const nlohmann::ordered_json& sheets);
};

}  // namespace GameData
