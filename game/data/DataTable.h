#pragma once
// The one form of every data table. A row class derives from DataTable<Row> and declares:
//   static constexpr std::string_view kSheetName   the sheet (= the class name)
//   its public fields, in column order, the first always `int index`
//   static auto Fields()                           the fields as TableField entries, in order
//   <Name>List and <Name>Map                        RowList and RowMap accessors of the table's rows
//
// The rows belong to the running engine (TableRows<Row>, one per engine), so a new engine starts
// with every table empty and unloaded; the static members here are accessors over that state and
// are used on the main thread only. Without an engine every table reads as empty and unloaded.
//
// The columns of the sheet fill the fields by position: column j the j-th field, whatever its
// header's name says. A load builds a new list and map and installs them in place of the old ones,
// so a holder of the old list or map keeps seeing the old rows. Every problem of the sheet (a
// missing sheet, a header without a colon, a short or long column, too many columns, a type text
// that does not exist or does not fit its field, a cell that does not read by its rule, a
// duplicate index) fails the load with a DataTableError naming the table, column and row, and
// leaves the table as it was.
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileReader.h"
#include "game/data/CellRules.h"
#include "game/data/DataTableError.h"
#include "game/data/TableCommon.h"
#include "game/data/TableField.h"
#include "game/data/TableMap.h"
#include "game/data/TableRows.h"
#include "game/data/TableSchema.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace GameData {

template <class Row>
class DataTable {
 public:
  using State = TableRows<Row>;
  using List = typename State::List;
  using Map = typename State::Map;
  using ListPtr = typename State::ListPtr;
  using MapPtr = typename State::MapPtr;

  // The new list and map of a fill; both null when the sheet had no columns.
  struct LoadResult {
    ListPtr list;
    MapPtr map;
  };

  // Accessors of the running engine's rows. They hold nothing themselves: `StageDataList->size()`,
  // `*StageDataMap`, `if (!isLoaded)` read the current state of the table.
  class RowList {
   public:
    const ListPtr& Get() const { return State::Read().list; }
    operator const ListPtr&() const { return Get(); }
    const List* operator->() const { return Get().get(); }
    const List& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
  };
  class RowMap {
   public:
    const MapPtr& Get() const { return State::Read().map; }
    operator const MapPtr&() const { return Get(); }
    const Map* operator->() const { return Get().get(); }
    const Map& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
  };
  class LoadedFlag {
   public:
    operator bool() const { return State::Read().isLoaded; }
  };

  // The table has been loaded (also by a fill of a sheet without columns).
  static constexpr LoadedFlag isLoaded{};

  // The table's sheet in the designers' spreadsheet (live-sheet operations only).
  static std::string& sheetID() { return State::Get().sheetID; }

  static eng::DataFileReader& reader() { return TableCommon::reader(); }

  // The row list and map (the same as <Name>List and <Name>Map), for code over any table.
  static const ListPtr& Rows() { return State::Read().list; }
  static const MapPtr& RowsByIndex() { return State::Read().map; }

  // Loads the table from the data file: reads and deciphers it on the main thread, parses the
  // file and fills a new list and map on a worker thread, and installs them on the main thread.
  // With forceReload false a loaded table is left as it is.
  static eng::Task<void> Load(bool forceReload = true) {
    if (isLoaded && !forceReload) co_return;
    // (The work is named before it is awaited: GCC 12 destroys a capturing lambda temporary of a
    // co_await expression twice.)
    auto parse = [json = TableCommon::ReadDataFileJson()] {
      const auto document = TableCommon::ParseDataFile(json);
      return Parse(document.at(std::string(TableCommon::kSheetsMember)));
    };
    const LoadResult result = co_await eng::RunOnWorker(std::move(parse));
    Install(result, forceReload);
    State::Get().isLoaded = true;
  }

  // Loads the table from the sheets of a data file that has been read and parsed already (the
  // load-all pass parses the file once for every table): fills on a worker thread, installs on
  // the main thread. The sheets are not changed.
  static eng::Task<void> LoadSheets(std::shared_ptr<const nlohmann::ordered_json> sheets, bool forceReload = true) {
    if (isLoaded && !forceReload) co_return;
    auto parse = [sheets = std::move(sheets)] { return Parse(*sheets); };
    const LoadResult result = co_await eng::RunOnWorker(std::move(parse));
    Install(result, forceReload);
    State::Get().isLoaded = true;
  }

  static eng::Task<ListPtr> GetList() {
    if (!isLoaded) co_await Load(true);
    co_return Rows();
  }

  static eng::Task<MapPtr> GetDictionary() {
    if (!isLoaded) co_await Load(true);
    co_return RowsByIndex();
  }

  // Fills the table from the sheets of a deciphered data file (Parse, then Install).
  static LoadResult CommonLoad(const nlohmann::ordered_json& sheets, bool forceReload) {
    LoadResult result = Parse(sheets);
    Install(result, forceReload);
    return result;
  }

  // Installs a fill's list and map as the table's rows when the table is not loaded yet or
  // forceReload is true. A fill of a sheet without columns installs nothing. Main thread.
  static void Install(const LoadResult& result, bool forceReload) {
    if (!result.list) return;
    auto& state = State::Get();
    if (!state.isLoaded || forceReload) {
      state.list = result.list;
      state.map = result.map;
      state.isLoaded = true;
    }
  }

  // Builds the new list and map from the table's sheet without touching the table: safe on a
  // worker thread. DataTableError for every problem of the sheet.
  static LoadResult Parse(const nlohmann::ordered_json& sheets) {
    using S = TableSchema<Row>;
    const std::string table(Row::kSheetName);
    auto sheetIt = sheets.is_object() ? sheets.find(table) : sheets.end();
    if (sheetIt == sheets.end()) throw DataTableError(table, fmt::format("the data file has no sheet \"{}\"", table));
    const auto& sheet = *sheetIt;
    if (!sheet.is_object()) throw DataTableError(table, "the sheet is not an object of columns");

    struct Column {
      std::string header;
      ColumnType type;
      const nlohmann::ordered_json* cells;
    };
    std::vector<Column> columns;
    for (auto it = sheet.begin(); it != sheet.end(); ++it) {
      const int number = static_cast<int>(columns.size()) + 1;
      const std::string& header = it.key();
      std::string compact;
      for (char c : header)
        if (!NumberText::IsBlank(c)) compact += c;
      const size_t colon = compact.find(':');
      if (colon == std::string::npos)
        throw DataTableError(table, number, header, 0, "the header has no \":\" between the field name and its type");
      const size_t second = compact.find(':', colon + 1);
      const std::string typeText =
          compact.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
      auto type = CellRules::ParseTypeText(typeText);
      if (!type) throw DataTableError(table, number, header, 0, fmt::format("\"{}\" is not a column type", typeText));
      if (columns.size() >= S::kFieldCount)
        throw DataTableError(
            table, number, header, 0,
            fmt::format("the sheet has {} columns but the table has {} fields", sheet.size(), S::kFieldCount));
      if (!S::Fits()[columns.size()](*type))
        throw DataTableError(table, number, header, 0,
                             fmt::format("a {} column does not fit the field `{}` ({})", typeText,
                                         S::Names()[columns.size()], S::TypeTexts()[columns.size()]()));
      if (!it.value().is_array()) throw DataTableError(table, number, header, 0, "the column is not an array of cells");
      columns.push_back(Column{header, *type, &it.value()});
    }
    if (columns.empty()) return {};

    const size_t rowCount = columns.front().cells->size();
    for (size_t j = 1; j < columns.size(); ++j) {
      const size_t count = columns[j].cells->size();
      if (count != rowCount)
        throw DataTableError(table, static_cast<int>(j) + 1, columns[j].header, 0,
                             fmt::format("the column has {} cells but the first column has {}", count, rowCount));
    }

    auto list = std::make_shared<List>();
    auto map = std::make_shared<Map>();
    list->reserve(rowCount);
    std::map<int, size_t> firstRowOfIndex;
    for (size_t r = 0; r < rowCount; ++r) {
      auto row = std::make_shared<Row>();
      for (size_t j = 0; j < columns.size(); ++j) {
        const auto& cell = (*columns[j].cells)[r];
        if (!cell.is_string())
          throw DataTableError(table, static_cast<int>(j) + 1, columns[j].header, static_cast<int>(r) + 1,
                               fmt::format("the cell is a JSON {}, not a text", cell.type_name()));
        try {
          S::Assign()[j](*row, cell.template get_ref<const std::string&>());
        } catch (const CellRules::CellError& e) {
          throw DataTableError(table, static_cast<int>(j) + 1, columns[j].header, static_cast<int>(r) + 1, e.what());
        }
      }
      // A row class may refuse a row whose cells read but whose values it cannot take:
      // `static std::optional<std::pair<size_t, std::string>> RowProblem(const Row&)` gives the
      // column (0-based) and what is wrong.
      if constexpr (requires { Row::RowProblem(*row); }) {
        if (auto problem = Row::RowProblem(*row)) {
          const size_t j = std::min(problem->first, columns.size() - 1);
          throw DataTableError(table, static_cast<int>(j) + 1, columns[j].header, static_cast<int>(r) + 1,
                               problem->second);
        }
      }
      auto [it, inserted] = firstRowOfIndex.emplace(row->index, r);
      if (!inserted)
        throw DataTableError(table, 1, columns[0].header, static_cast<int>(r) + 1,
                             fmt::format("index {} repeats the index of row {}", row->index, it->second + 1));
      map->emplace(row->index, row);
      list->push_back(std::move(row));
    }
    return LoadResult{std::move(list), std::move(map)};
  }

  // Live-sheet read: asks the sheet service for the spreadsheet's sheets and fills the table
  // from them (installing the rows when updateCurrentData is true or the table is not loaded),
  // then passes the new list and map to onLoaded. Failures go to OnError.
  static void LoadFromGoogle(std::function<void(ListPtr, MapPtr)> onLoaded, bool updateCurrentData) {
    auto service = TableCommon::sheetService();
    if (!service) {
      OnError(std::make_exception_ptr(DataTableError(std::string(Row::kSheetName), "no sheet service is set")));
      return;
    }
    service->ReadSpreadsheet(
        TableCommon::spreadSheetID(),
        [onLoaded = std::move(onLoaded), updateCurrentData](nlohmann::ordered_json sheets) {
          LoadResult result;
          try {
            result = CommonLoad(sheets, updateCurrentData);
          } catch (...) {
            OnError(std::current_exception());
            return;
          }
          if (onLoaded) onLoaded(result.list, result.map);
        },
        [](std::exception_ptr e) { OnError(std::move(e)); });
  }

  // Live-sheet write of one row, keyed by its first field's text. Failures go to OnError.
  static void Write(const Row& row, std::function<void(const std::string&)> onWriteCallback) {
    auto service = TableCommon::sheetService();
    if (!service) {
      OnError(std::make_exception_ptr(DataTableError(std::string(Row::kSheetName), "no sheet service is set")));
      return;
    }
    service->WriteRow(TableCommon::spreadSheetID(), sheetID(), Headers(), Cells(row), std::move(onWriteCallback),
                      [](std::exception_ptr e) { OnError(std::move(e)); });
  }

  static void OnError(std::exception_ptr error) { TableCommon::OnError(std::move(error)); }

  // The row's fields as cell texts, in column order.
  static std::vector<std::string> Cells(const Row& row) {
    using S = TableSchema<Row>;
    std::vector<std::string> cells;
    for (size_t j = 0; j < S::kFieldCount; ++j) cells.push_back(S::Format()[j](row));
    return cells;
  }
  // The column headers of the table's fields ("name:type").
  static std::vector<std::string> Headers() {
    using S = TableSchema<Row>;
    std::vector<std::string> headers;
    for (size_t j = 0; j < S::kFieldCount; ++j)
      headers.push_back(std::string(S::Names()[j]) + ":" + S::TypeTexts()[j]());
    return headers;
  }
};

}  // namespace GameData
