#pragma once
// What every data table shares: the data file's name, its reader, the designers' spreadsheet
// document and sheet service for the live-sheet operations, and the read and parse of the data
// file.
#include "engine/datafile/DataFileReader.h"
#include "game/data/LiveSheetSettings.h"
#include "sdk/sheets/ISheetService.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace GameData {

class TableCommon {
 public:
  static constexpr std::string_view kDataFileName = "GameData";
  // The member of the deciphered data file that holds the sheets.
  static constexpr std::string_view kSheetsMember = "jsonObject";

  // The designers' spreadsheet document (one for all tables) and the service that reaches it, of
  // the running engine (LiveSheetSettings); used only by LoadFromGoogle and Write.
  static std::string& spreadSheetID() { return LiveSheetSettings::Get().spreadSheetID; }
  static std::shared_ptr<sdk::ISheetService>& sheetService() { return LiveSheetSettings::Get().sheetService; }

  // The data file reader of the running engine's loader.
  static eng::DataFileReader& reader();

  // Reads the data file (through the reader's cache) and deciphers it. DataFileError when it is
  // missing or does not decipher.
  static std::string ReadDataFileJson();

  // The deciphered text as JSON. DataTableError naming the data file when the text is not JSON
  // or has no "jsonObject" object.
  static nlohmann::ordered_json ParseDataFile(std::string_view json);

  // Hands a live-sheet error to the loader's error handler.
  static void OnError(std::exception_ptr error);
};

}  // namespace GameData
