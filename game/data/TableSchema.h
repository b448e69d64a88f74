/*
 * Turns the tuple from a row class's Fields() into arrays of plain function pointers, one entry
 * per field. Code that knows a column only by its run-time position can then reach the typed
 * CellRules function for that field. Each public accessor builds its array once from an index
 * sequence, and position N means the same field in all of them.
 */
#pragma once
// The field machinery of a table row class, built from its Fields(): per column position, whether
// a column type fits the field, how a cell fills it, how it is written back, its name and type
// text. Instantiated only where a complete row class is used.
#include "game/data/CellRules.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace GameData {

// For UnitData the positions are 0 `index`, 1 `atk` and 2 `hp`, so Assign()[1](row, cell) parses
// the cell as a float and stores it in `atk`. Reordering Fields() moves the positions in every
// array together.
template <class Row>
class TableSchema {
 public:
  using FieldsTuple = decltype(Row::Fields());
  // Valid positions run from 0 to kFieldCount - 1; the arrays do no bounds check through
  // operator[].
  static constexpr size_t kFieldCount = std::tuple_size_v<FieldsTuple>;

  using AssignFn = void (*)(Row&, const std::string&);
  using FormatFn = std::string (*)(const Row&);
  using FitsFn = bool (*)(const ColumnType&);
  using TypeTextFn = std::string (*)();

  // The function-local static is initialised once even when several threads arrive together, which
  // matters because tables are filled on worker threads. The other accessors rely on the same
  // guarantee.
  static const std::array<AssignFn, kFieldCount>& Assign() {
    static const auto table = MakeAssign(std::make_index_sequence<kFieldCount>{});
    return table;
  }
  static const std::array<FormatFn, kFieldCount>& Format() {
    static const auto table = MakeFormat(std::make_index_sequence<kFieldCount>{});
    return table;
  }
  static const std::array<FitsFn, kFieldCount>& Fits() {
    static const auto table = MakeFits(std::make_index_sequence<kFieldCount>{});
    return table;
  }
  static const std::array<TypeTextFn, kFieldCount>& TypeTexts() {
    static const auto table = MakeTypeTexts(std::make_index_sequence<kFieldCount>{});
    return table;
  }
  static const std::array<std::string_view, kFieldCount>& Names() {
    static const auto table = MakeNames(std::make_index_sequence<kFieldCount>{});
    return table;
  }

 private:
  template <size_t I>
  using FieldType = typename std::tuple_element_t<I, FieldsTuple>::Type;

  // The cell is parsed before the assignment, so a Parse that throws leaves the field with its
  // previous value.
  template <size_t I>
  static void AssignField(Row& row, const std::string& cell) {
    row.*(std::get<I>(Row::Fields()).member) = CellRules::Parse<FieldType<I>>(cell);
  }
  template <size_t I>
  static std::string FormatField(const Row& row) {
    return CellRules::Format<FieldType<I>>(row.*(std::get<I>(Row::Fields()).member));
  }
  template <size_t I>
  static bool FitsField(const ColumnType& type) {
    return CellRules::Fits<FieldType<I>>(type);
  }
  template <size_t I>
  static std::string FieldTypeText() {
    return CellRules::TypeText<FieldType<I>>();
  }

  // Expanding the pack makes one AssignField instance per position, in tuple order; the other Make
  // functions follow the same pattern.
  template <size_t... I>
  static std::array<AssignFn, kFieldCount> MakeAssign(std::index_sequence<I...>) {
    return {&AssignField<I>...};
  }
  template <size_t... I>
  static std::array<FormatFn, kFieldCount> MakeFormat(std::index_sequence<I...>) {
    return {&FormatField<I>...};
  }
  template <size_t... I>
  static std::array<FitsFn, kFieldCount> MakeFits(std::index_sequence<I...>) {
    return {&FitsField<I>...};
  }
  template <size_t... I>
  static std::array<TypeTextFn, kFieldCount> MakeTypeTexts(std::index_sequence<I...>) {
    return {&FieldTypeText<I>...};
  }
  template <size_t... I>
  static std::array<std::string_view, kFieldCount> MakeNames(std::index_sequence<I...>) {
    return {std::get<I>(Row::Fields()).name...};
  }
};

}  // namespace GameData
