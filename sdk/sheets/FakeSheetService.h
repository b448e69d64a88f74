#pragma once
// A scriptable sheet service for tests: records every call and keeps its callbacks until the
// test answers them (in any order) or fails them.
#include "sdk/sheets/ISheetService.h"

#include <string>
#include <vector>

namespace sdk {

class FakeSheetService : public ISheetService {
 public:
  struct ReadCall {
    std::string spreadsheetId;
    std::function<void(Sheets)> onResult;
    ErrorCallback onError;
  };
  struct WriteCall {
    std::string spreadsheetId;
    std::string sheetId;
    std::vector<std::string> headers;
    std::vector<std::string> cells;
    std::function<void(const std::string&)> onResult;
    ErrorCallback onError;
  };

  void ReadSpreadsheet(const std::string& spreadsheetId, std::function<void(Sheets)> onResult,
                       ErrorCallback onError) override;
  void WriteRow(const std::string& spreadsheetId, const std::string& sheetId, const std::vector<std::string>& headers,
                const std::vector<std::string>& cells, std::function<void(const std::string&)> onResult,
                ErrorCallback onError) override;

  const std::vector<ReadCall>& Reads() const { return reads_; }
  const std::vector<WriteCall>& Writes() const { return writes_; }

  // Answer or fail the call with that position (in call order). std::out_of_range for a call
  // that was not made.
  void AnswerRead(size_t call, Sheets sheets);
  void FailRead(size_t call, std::exception_ptr error);
  void AnswerWrite(size_t call, const std::string& answer);
  void FailWrite(size_t call, std::exception_ptr error);

 private:
  std::vector<ReadCall> reads_;
  std::vector<WriteCall> writes_;
};

}  // namespace sdk
