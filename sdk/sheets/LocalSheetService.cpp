/*
 * Serves one spreadsheet from a folder of sheet files. Both requests check the id in the caller's
 * own call, then a coroutine runs the matching static folder function on a worker and passes the
 * result to a callback. Exceptions travel back from the worker inside an Outcome and end in
 * onError. Each write coroutine first waits for the one kept in lastWrite_, which sets the order,
 * while the mutex in WriteRowToFolder also covers direct callers.
 */
#include "sdk/sheets/LocalSheetService.h"

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/SheetFiles.h"

#include <fmt/format.h>

#include <mutex>
#include <system_error>

namespace sdk {
namespace {

// The work runs on a worker and hands back its result or its failure; the callbacks run on the
// main thread.
template <class T>
struct Outcome {
  T value{};
  // Set when the work threw; value is then still the default and must not be used.
  std::exception_ptr error;
};

// Takes the folder and callbacks by value, because the coroutine can outlive the call that started
// it and its frame must own them.
eng::Task<void> ReadAsync(std::filesystem::path folder, std::function<void(ISheetService::Sheets)> onResult,
                          ISheetService::ErrorCallback onError) {
  // (Named before it is awaited: GCC 12 destroys a capturing lambda temporary of a co_await
  // expression twice.)
  auto work = [folder] {
    Outcome<ISheetService::Sheets> result;
    try {
      result.value = LocalSheetService::ReadFolder(folder);
    } catch (...) {
      result.error = std::current_exception();
    }
    return result;
  };
  auto outcome = co_await eng::RunOnWorker(std::move(work));
  if (outcome.error) {
    if (onError) onError(outcome.error);
  } else if (onResult) {
    onResult(std::move(outcome.value));
  }
}

eng::Task<void> WriteAsync(eng::Task<void> previous, std::filesystem::path folder, std::string sheetId,
                           std::vector<std::string> headers, std::vector<std::string> cells,
                           std::function<void(const std::string&)> onResult, ISheetService::ErrorCallback onError) {
  // Writes go out one after the other, in the order they were asked for.
  if (previous.IsValid() && !previous.IsCompleted()) {
    // The wait is only for order, so an exception from the earlier write, for example out of its
    // callback, must not stop this one. File errors do not arrive here, since they are kept in
    // that write's Outcome.
    try {
      co_await previous;
    } catch (...) {
    }
  }
  auto work = [folder, sheetId, headers, cells] {
    Outcome<std::string> result;
    try {
      result.value = LocalSheetService::WriteRowToFolder(folder, sheetId, headers, cells);
    } catch (...) {
      result.error = std::current_exception();
    }
    return result;
  };
  auto outcome = co_await eng::RunOnWorker(std::move(work));
  if (outcome.error) {
    if (onError) onError(outcome.error);
  } else if (onResult) {
    onResult(outcome.value);
  }
}

}  // namespace

LocalSheetService::LocalSheetService(std::string spreadsheetId, std::filesystem::path folder)
    : spreadsheetId_(std::move(spreadsheetId)), folder_(std::move(folder)) {}

void LocalSheetService::CheckId(const std::string& spreadsheetId) const {
  if (spreadsheetId != spreadsheetId_)
    throw eng::DataFileError(fmt::format("unknown spreadsheet \"{}\" (this service holds \"{}\" in {})", spreadsheetId,
                                         spreadsheetId_, folder_.string()));
}

void LocalSheetService::ReadSpreadsheet(const std::string& spreadsheetId, std::function<void(Sheets)> onResult,
                                        ErrorCallback onError) {
  try {
    CheckId(spreadsheetId);
  } catch (...) {
    // A wrong id is reported inside this call, before it returns and without a worker.
    if (onError) onError(std::current_exception());
    return;
  }
  ReadAsync(folder_, std::move(onResult), std::move(onError)).Forget();
}

void LocalSheetService::WriteRow(const std::string& spreadsheetId, const std::string& sheetId,
                                 const std::vector<std::string>& headers, const std::vector<std::string>& cells,
                                 std::function<void(const std::string&)> onResult, ErrorCallback onError) {
  try {
    CheckId(spreadsheetId);
  } catch (...) {
    if (onError) onError(std::current_exception());
    return;
  }
  // The old task is copied into the new coroutine before the assignment replaces it; this links
  // the writes into a chain.
  lastWrite_ = WriteAsync(lastWrite_, folder_, sheetId, headers, cells, std::move(onResult), std::move(onError));
}

ISheetService::Sheets LocalSheetService::ReadFolder(const std::filesystem::path& folder) {
  return eng::SheetFiles::ReadFolder(folder);
}

std::string LocalSheetService::WriteRowToFolder(const std::filesystem::path& folder, const std::string& sheetId,
                                                const std::vector<std::string>& headers,
                                                const std::vector<std::string>& cells) {
  // A write reads the sheet and writes it back whole: two at once would lose one of them.
  static std::mutex writing;
  // The mutex is static, so it is shared by all service objects and direct callers, whatever
  // folder they write to.
  std::lock_guard lock(writing);
  // The name becomes part of a path below, so separators and the two dot names are refused.
  if (sheetId.empty() || sheetId.find_first_of("/\\") != std::string::npos || sheetId == "." || sheetId == "..")
    throw eng::DataFileError(fmt::format("\"{}\" is not a sheet name", sheetId));
  if (cells.empty())
    throw eng::DataFileError(fmt::format("sheet \"{}\": a row to write needs at least its key cell", sheetId));
  const auto file = folder / (sheetId + std::string(eng::SheetFiles::kExtension));
  std::error_code ec;
  Sheets sheet;
  if (std::filesystem::exists(file, ec)) {
    sheet = eng::SheetFiles::ReadSheet(file);
  } else {
    // Headers are used only to create a sheet and are ignored when the file exists. A new sheet
    // needs one header for each cell.
    if (headers.size() != cells.size())
      throw eng::DataFileError(fmt::format("sheet \"{}\" does not exist and the row's {} cells come with {} headers",
                                           sheetId, cells.size(), headers.size()));
    sheet = Sheets::object();
    // Repeated headers fall into one column: two equal headers with two cells give a sheet of one
    // column, which the next check refuses.
    for (const auto& header : headers) sheet[header] = Sheets::array();
  }
  // As cells is not empty, passing this check also proves that the sheet has a first column for
  // begin() to reach.
  if (cells.size() > sheet.size())
    throw eng::DataFileError(fmt::format("{}: the row has {} cells but the sheet has {} columns", file.string(),
                                         cells.size(), sheet.size()));
  auto& keys = sheet.begin().value();
  // The row count stands for "not found". If several rows share the key, the first one is updated.
  size_t row = keys.size();
  for (size_t r = 0; r < keys.size(); ++r) {
    if (keys[r].get_ref<const std::string&>() == cells[0]) {
      row = r;
      break;
    }
  }
  const bool append = row == keys.size();
  size_t c = 0;
  for (auto it = sheet.begin(); it != sheet.end(); ++it, ++c) {
    // Columns beyond the given cells get empty text, in an update too: two cells written to a
    // sheet of four columns clear the last two of that row. On an append this gives each column
    // its new entry.
    std::string cell = c < cells.size() ? cells[c] : std::string();
    if (append)
      it.value().push_back(std::move(cell));
    else
      it.value()[row] = std::move(cell);
  }
  std::filesystem::create_directories(folder, ec);
  eng::SheetFiles::WriteSheet(file, sheet);
  return append ? "appended" : "updated";
}

}  // namespace sdk
