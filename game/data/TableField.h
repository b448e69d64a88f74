#pragma once
// One public field of a table row: its name and where it lives in the row. A row class lists its
// fields in declaration order (= the sheet's column order) in a static Fields().
#include <string_view>

namespace GameData {

template <class Row, class T>
struct TableField {
  using Type = T;
  std::string_view name;
  T Row::*member;
};

template <class Row, class T>
constexpr TableField<Row, T> Field(std::string_view name, T Row::*member) {
  return {name, member};
}

}  // namespace GameData
