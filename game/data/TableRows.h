#pragma once
// The loaded state of one data table in the running engine: its row list in file order, its row
// map by `index`, whether it is loaded, and its sheet in the designers' spreadsheet. One per table
// per engine (Engine::Service), destroyed with the engine, so every new engine starts with empty,
// unloaded tables; without an engine a table reads as empty and cannot be filled. Read and
// written on the main thread only; DataTable's static members are the accessors over it.
#include "engine/core/Engine.h"
#include "game/data/TableMap.h"

#include <memory>
#include <string>
#include <vector>

namespace GameData {

template <class Row>
class TableRows {
 public:
  using List = std::vector<std::shared_ptr<Row>>;
  using Map = TableMap<Row>;
  using ListPtr = std::shared_ptr<const List>;
  using MapPtr = std::shared_ptr<const Map>;

  explicit TableRows(eng::Engine&) {}

  // The running engine's rows of the table (std::logic_error when no engine runs).
  static TableRows& Get() { return eng::Engine::Get().Service<TableRows>(); }
  // The rows to read: the running engine's, or an empty, unloaded table when no engine runs.
  static const TableRows& Read() {
    if (eng::Engine* engine = eng::Engine::TryGet()) return engine->Service<TableRows>();
    static const TableRows kNone;
    return kNone;
  }

  ListPtr list = std::make_shared<const List>();
  MapPtr map = std::make_shared<const Map>();
  bool isLoaded = false;
  std::string sheetID{Row::kSheetName};

 private:
  TableRows() = default;
};

}  // namespace GameData
