#pragma once
// A table that cannot be loaded from the data file. Names the table and, where they are known,
// the column (1-based, with its header text) and the data row (1-based, the first row under the
// headers).
#include <stdexcept>
#include <string>

namespace GameData {

class DataTableError : public std::runtime_error {
 public:
  DataTableError(std::string table, int column, std::string header, int row, std::string problem);
  DataTableError(std::string table, std::string problem)
      : DataTableError(std::move(table), 0, {}, 0, std::move(problem)) {}

  const std::string& Table() const { return table_; }
  int Column() const { return column_; }
  const std::string& Header() const { return header_; }
  int Row() const { return row_; }
  // The problem alone, without the table, column and row.
  const std::string& Problem() const { return problem_; }

 private:
  std::string table_;
  int column_;
  std::string header_;
  int row_;
  std::string problem_;
};

}  // namespace GameData
