#pragma once
// DefineRow: the fields of one remote-configuration parameter with its default value. The define
// table (DefineData) fills them; the remote configuration may overwrite `value`.
#include <string>

namespace GameData {

struct DefineRow {
  int index = 0;
  std::string key;
  std::string value;
  std::string created_at;
  bool enable = false;
};

}  // namespace GameData
