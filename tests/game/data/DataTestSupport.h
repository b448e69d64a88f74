#pragma once
// Shared pieces of the data-table tests: the test data set (tests/game/data/sheets), the shipped
// content, an engine whose data loader reads a data file packed into the test's data folder.
#include "engine/core/Task.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/storage/AtomicFile.h"
#include "game/data/DataTableError.h"
#include "game/data/TableLoader.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace data_test {

using Json = nlohmann::ordered_json;

// The key the tests pack their data files with (the shipped data uses the setting data.key).
inline constexpr const char* kTestKey = "data-table tests";

inline std::filesystem::path TestSheetsFolder() {
  return std::filesystem::path(QUILLFEN_SOURCE_DIR) / "tests" / "game" / "data" / "sheets";
}
inline std::filesystem::path ShippedSheetsFolder() {
  return std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "GameData";
}

inline Json ReadSheets(const std::filesystem::path& folder) { return eng::SheetFiles::ReadFolder(folder); }

// A sheet from headers and rows of cells.
inline Json Sheet(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows) {
  Json sheet = Json::object();
  for (size_t c = 0; c < headers.size(); ++c) {
    Json cells = Json::array();
    for (const auto& row : rows) cells.push_back(c < row.size() ? row[c] : "");
    sheet[headers[c]] = std::move(cells);
  }
  return sheet;
}

// Installs every table from the sheets into the running engine's tables.
inline void InstallTables(const Json& sheets) {
  GameData::TableLoader::ForEachTable([&](auto tag) { decltype(tag)::CommonLoad(sheets, true); });
}

inline eng::Bytes Pack(const Json& sheets, const std::string& key = kTestKey) {
  Json document = Json::object();
  document["jsonObject"] = sheets;
  return eng::DataFileCipher::Encipher(document.dump(), key);
}

// An engine on the manual clock whose data loader reads <data folder>/GameData.bytes.
class DataEngineTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { eng::DataFileLoader::Get().Configure({std::vector{DataFolder()}, std::string(kTestKey)}); }

  void WriteDataFile(const Json& sheets, const std::string& key = kTestKey) {
    eng::AtomicFile::WriteAtomic(DataFolder() / "GameData.bytes", Pack(sheets, key));
  }
  eng::DataFileReader& Reader() { return eng::DataFileLoader::Get().Reader(); }

  // Runs frames, letting the worker threads finish their jobs, until `done` holds (at most 10 s
  // of frames).
  bool RunFramesUntil(const std::function<bool()>& done) {
    return RunUntil(
        [&] {
          Engine().Workers().WaitIdle();
          return done();
        },
        10);
  }
  template <class T>
  void Finish(const eng::Task<T>& task) {
    ASSERT_TRUE(RunFramesUntil([&] { return task.IsCompleted(); })) << "the task did not complete";
  }
};

}  // namespace data_test
