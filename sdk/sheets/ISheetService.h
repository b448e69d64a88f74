#pragma once
// The designers' online spreadsheet service: read every sheet of a spreadsheet document, and write
// one row of one sheet. Answers come back on the main thread through the callbacks.
//
// Sheets have the data file's form: a JSON object of sheets by name, each an object of columns in
// order ("field:type" header -> array of cell texts).
#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

class ISheetService {
 public:
  using Sheets = nlohmann::ordered_json;
  using ErrorCallback = std::function<void(std::exception_ptr)>;

  virtual ~ISheetService() = default;

  // Every sheet of the spreadsheet.
  virtual void ReadSpreadsheet(const std::string& spreadsheetId, std::function<void(Sheets)> onResult,
                               ErrorCallback onError) = 0;

  // Writes one row of cells into the sheet, in place of the row whose first cell equals the
  // first of `cells`, or as a new last row. `headers` ("field:type") describe the columns for a
  // sheet that does not exist yet. The answer says what was done ("updated" or "appended").
  virtual void WriteRow(const std::string& spreadsheetId, const std::string& sheetId,
                        const std::vector<std::string>& headers, const std::vector<std::string>& cells,
                        std::function<void(const std::string&)> onResult, ErrorCallback onError) = 0;
};

}  // namespace sdk
