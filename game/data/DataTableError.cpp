/*
 * Composes the message of a failed table load from its parts and keeps each part for separate
 * reading.
 */
#include "game/data/DataTableError.h"

#include <fmt/format.h>

namespace GameData {
namespace {

std::string Describe(const std::string& table, int column, const std::string& header, int row,
                     const std::string& problem) {
  std::string where = fmt::format("[{}]", table);
  if (column > 0) where += fmt::format(" column {} \"{}\"", column, header);
  // The comma only follows a column: [T] column 2 "H", row 5: ... but [T] row 5: ...
  if (row > 0) where += fmt::format("{} row {}", column > 0 ? "," : "", row);
  return where + ": " + problem;
}

}  // namespace

// The base class is initialised first, so Describe reads the arguments before they are moved.
DataTableError::DataTableError(std::string table, int column, std::string header, int row, std::string problem)
    : std::runtime_error(Describe(table, column, header, row, problem)),
      table_(std::move(table)),
      column_(column),
      header_(std::move(header)),
      row_(row),
      problem_(std::move(problem)) {}

}  // namespace GameData
