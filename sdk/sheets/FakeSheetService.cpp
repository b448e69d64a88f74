/*
 * Stores each read and write with its callbacks and runs one only when the test answers or fails
 * that call by its index. Entries stay in the lists after an answer, so an index keeps meaning the
 * same call.
 */
#include "sdk/sheets/FakeSheetService.h"

#include <stdexcept>

namespace sdk {

void FakeSheetService::ReadSpreadsheet(const std::string& spreadsheetId, std::function<void(Sheets)> onResult,
                                       ErrorCallback onError) {
  reads_.push_back({spreadsheetId, std::move(onResult), std::move(onError)});
}

void FakeSheetService::WriteRow(const std::string& spreadsheetId, const std::string& sheetId,
                                const std::vector<std::string>& headers, const std::vector<std::string>& cells,
                                std::function<void(const std::string&)> onResult, ErrorCallback onError) {
  writes_.push_back({spreadsheetId, sheetId, headers, cells, std::move(onResult), std::move(onError)});
}

void FakeSheetService::AnswerRead(size_t call, Sheets sheets) {
  auto& c = reads_.at(call);
  if (c.onResult) c.onResult(std::move(sheets));
}

// Runs onError alone and leaves onResult unused; without an error callback the failure is dropped
// silently.
void FakeSheetService::FailRead(size_t call, std::exception_ptr error) {
  auto& c = reads_.at(call);
  if (c.onError) c.onError(std::move(error));
}

void FakeSheetService::AnswerWrite(size_t call, const std::string& answer) {
  // Writes are counted apart from reads: the first write is 0 however many reads came before it.
  auto& c = writes_.at(call);
  if (c.onResult) c.onResult(answer);
}

void FakeSheetService::FailWrite(size_t call, std::exception_ptr error) {
  auto& c = writes_.at(call);
  if (c.onError) c.onError(std::move(error));
}

}  // namespace sdk
