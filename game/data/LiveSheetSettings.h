#pragma once
// The designers' spreadsheet document (one for all tables) and the sheet service that reaches it,
// for the running engine (Engine::Service): settings of the live-sheet operations only.
#include "engine/core/Engine.h"
#include "sdk/sheets/ISheetService.h"

#include <memory>
#include <string>

namespace GameData {

class LiveSheetSettings {
 public:
  explicit LiveSheetSettings(eng::Engine&) {}

  static LiveSheetSettings& Get() { return eng::Engine::Get().Service<LiveSheetSettings>(); }

  std::string spreadSheetID;
  std::shared_ptr<sdk::ISheetService> sheetService;
};

}  // namespace GameData
