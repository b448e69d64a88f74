/*
 * Connects the tables to the engine's data file loader. A load pass takes the deciphered text from
 * ReadDataFileJson and gives it to ParseDataFile, which uses no shared state and so can run on a
 * worker. Parse problems leave as DataTableError.
 */
#include "game/data/TableCommon.h"

#include "engine/datafile/DataFileLoader.h"
#include "game/data/DataTableError.h"

#include <fmt/format.h>

namespace GameData {

eng::DataFileReader& TableCommon::reader() { return eng::DataFileLoader::Get().Reader(); }

std::string TableCommon::ReadDataFileJson() {
  auto& loader = eng::DataFileLoader::Get();
  auto text = loader.Reader().ReadText(kDataFileName);
  return loader.Decipher(*text, kDataFileName);
}

nlohmann::ordered_json TableCommon::ParseDataFile(std::string_view json) {
  nlohmann::ordered_json document;
  try {
    document = nlohmann::ordered_json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw DataTableError(std::string(kDataFileName), fmt::format("the data file is not valid JSON: {}", e.what()));
  }
  if (!document.is_object()) throw DataTableError(std::string(kDataFileName), "the data file is not a JSON object");
  // TableLoader moves this member out of the document without testing its type, so a missing or
  // non-object member has to be stopped here.
  auto it = document.find(kSheetsMember);
  if (it == document.end() || !it->is_object())
    throw DataTableError(std::string(kDataFileName),
                         fmt::format("the data file has no \"{}\" object of sheets", kSheetsMember));
  return document;
}

void TableCommon::OnError(std::exception_ptr error) { eng::DataFileLoader::Get().OnTableError(std::move(error)); }

}  // namespace GameData
