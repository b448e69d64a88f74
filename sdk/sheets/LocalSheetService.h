#pragma once
// The sheet service for play and tools: the spreadsheet is a folder of sheet files (one
// "<sheet>.tsv" per sheet, see eng::SheetFiles). File work runs on a worker thread; the answer
// comes back on the main thread; writes run one at a time in the order asked. A spreadsheet id
// other than the configured one is an error.
#include "engine/core/Task.h"
#include "sdk/sheets/ISheetService.h"

#include <filesystem>
#include <string>

namespace sdk {

class LocalSheetService : public ISheetService {
 public:
  LocalSheetService(std::string spreadsheetId, std::filesystem::path folder);

  void ReadSpreadsheet(const std::string& spreadsheetId, std::function<void(Sheets)> onResult,
                       ErrorCallback onError) override;
  void WriteRow(const std::string& spreadsheetId, const std::string& sheetId, const std::vector<std::string>& headers,
                const std::vector<std::string>& cells, std::function<void(const std::string&)> onResult,
                ErrorCallback onError) override;

  const std::filesystem::path& Folder() const { return folder_; }

  // The work itself, synchronous (used by the asynchronous operations on their worker thread).
  static Sheets ReadFolder(const std::filesystem::path& folder);
  static std::string WriteRowToFolder(const std::filesystem::path& folder, const std::string& sheetId,
                                      const std::vector<std::string>& headers, const std::vector<std::string>& cells);

 private:
  void CheckId(const std::string& spreadsheetId) const;

  std::string spreadsheetId_;
  std::filesystem::path folder_;
  eng::Task<void> lastWrite_;
};

}  // namespace sdk
