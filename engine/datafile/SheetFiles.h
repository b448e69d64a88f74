#pragma once
// Sheet files: one table per file, tab-separated, the first line holding the column headers
// ("field:type"), every further line one row. A sheet in memory is the data file's form: a JSON
// object whose members are the columns in order, each header mapped to the array of its cell
// texts, top row first.
//
// Reading: a UTF-8 byte-order mark is skipped, "\r\n" ends a line like "\n", empty lines are
// ignored, a row with fewer cells than headers has empty texts in the missing trailing cells, and
// empty cells past the last column are dropped.
// Every problem (no header line, an empty or repeated header, a row with more cells than headers,
// text that is not UTF-8, a carriage return that does not end its line, a first header that
// starts with U+FEFF) is a DataFileError naming the file, the line and the column. So what the
// reader gives, the writer writes, and a write then read gives back the same sheet.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SheetFiles {
 public:
  static constexpr std::string_view kExtension = ".tsv";

  // Where the rows of a sheet file stand: the header's line and each data row's line (1-based).
  struct Lines {
    int header = 0;
    std::vector<int> rows;
  };

  static nlohmann::ordered_json ParseSheet(std::string_view text, const std::string& fileName, Lines* lines = nullptr);
  static nlohmann::ordered_json ReadSheet(const std::filesystem::path& file, Lines* lines = nullptr);

  // The sheet as file text. DataFileError naming the sheet when it is not an object of equally
  // long arrays of texts, a header or cell holds a tab or a line break, the first header starts
  // with U+FEFF, or a sheet of one column has an empty cell (it would be a blank line).
  static std::string FormatSheet(const nlohmann::ordered_json& sheet, const std::string& sheetName);
  static void WriteSheet(const std::filesystem::path& file, const nlohmann::ordered_json& sheet);

  // Every sheet file of the folder, by name without the extension, in name order.
  // DataFileError when the folder does not exist or holds no sheet file.
  static nlohmann::ordered_json ReadFolder(const std::filesystem::path& folder);
  // The sheet files of the folder, by name order (for naming files in error messages).
  static std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder);
  // Writes one file per sheet (creating the folder).
  static void WriteFolder(const std::filesystem::path& folder, const nlohmann::ordered_json& sheets);
};

}  // namespace eng
