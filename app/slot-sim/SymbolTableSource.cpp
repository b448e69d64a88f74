/*
 * Reads game data from a packed file or a sheet folder into one JSON value of sheets, and takes
 * from it either the validated symbol rows or the coins that one coin multiplier is worth at a
 * stage. Load only reads and checks. CoinUnit also installs a Config and connects a player to the
 * balancing through static calls, so it replaces what was set there before.
 */
#include "app/slot-sim/SymbolTableSource.h"

#include "engine/config/DataFolders.h"
#include "engine/config/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileReader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/storage/AtomicFile.h"
#include "game/core/UserData.h"
#include "game/data/Balancing.h"
#include "game/data/Config.h"
#include "game/data/DataTableError.h"
#include "game/data/DataValidator.h"
#include "game/data/IBalancingPlayer.h"
#include "game/data/TableCommon.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace SlotSim {

namespace {

namespace fs = std::filesystem;
using GameData::SlotSymbolData;

nlohmann::ordered_json ReadPacked(const fs::path& file) {
  const fs::path content = eng::DataFolders::FindContentFolder({});
  const std::string key =
      eng::Settings::Load(content / "Settings" / "defaults.toml", std::nullopt).GetString("data.key");
  const std::string json = eng::DataFileCipher::Decipher(
      eng::AtomicFile::ReadAll(file, eng::DataFileReader::kMaxFileBytes), key, file.string());
  // The table error's own text goes into a new message with the file's path in front, so the user
  // sees which file failed.
  try {
    return GameData::TableCommon::ParseDataFile(json).at(std::string(GameData::TableCommon::kSheetsMember));
  } catch (const GameData::DataTableError& e) {
    throw std::runtime_error(fmt::format("{}: {}", file.string(), e.Problem()));
  }
}

nlohmann::ordered_json ReadSheets(const fs::path& dataFileOrFolder) {
  // With the error code, a failed lookup does not throw a filesystem error; it counts as a missing
  // path and gets the message below.
  std::error_code ec;
  if (!fs::exists(dataFileOrFolder, ec))
    throw std::runtime_error(fmt::format("{}: no such data file or sheet folder", dataFileOrFolder.string()));
  return fs::is_directory(dataFileOrFolder, ec) ? eng::SheetFiles::ReadFolder(dataFileOrFolder)
                                                : ReadPacked(dataFileOrFolder);
}

// The balancing's player: a record at the simulated stage, no bonuses, no boosters.
class StagePlayer : public IBalancingPlayer {
 public:
  explicit StagePlayer(int stage) { record.StageRecord.Stage = stage; }
  UserData& Record() override { return record; }
  int BonusValue(E_AccountBonusType) override { return 0; }
  bool IsBoosterActive(E_BoostType) override { return false; }
  bool IsOnboardingComplete() override { return true; }
  UserData record;
};

}  // namespace

double SymbolTableSource::CoinUnit(const fs::path& dataFileOrFolder, int stage) {
  nlohmann::ordered_json sheets = ReadSheets(dataFileOrFolder);
  // A source without a Config sheet (a symbol table alone) takes the game's own coin rate.
  if (!sheets.contains(std::string(GameData::Config::kSheetName))) sheets = ReadSheets(ShippedSheets());
  eng::Engine engine(std::make_unique<eng::ManualClock>());
  GameData::Config::Install(GameData::Config::Parse(sheets), true);
  Balancing::Connect(std::make_shared<StagePlayer>(stage));
  // Asking for a multiplier of exactly 1 gives the factor by which the report scales its mean.
  return Balancing::GetCoinAmountFromMultiplier(LargeNumber(1)).ToDouble();
}

std::shared_ptr<const SymbolTableSource::Rows> SymbolTableSource::Load(const fs::path& dataFileOrFolder) {
  const nlohmann::ordered_json sheets = ReadSheets(dataFileOrFolder);

  const std::string table(SlotSymbolData::kSheetName);
  std::vector<GameData::DataValidator::Issue> problems;
  // The validator sees all the sheets, but only issues of the symbol table stop the load; a
  // problem in another sheet is passed over.
  for (auto& issue : GameData::DataValidator::Validate(sheets))
    if (issue.table == table) problems.push_back(std::move(issue));
  if (!problems.empty()) {
    // The message shows the first problem in full and counts the rest: three problems give the
    // first and "and 2 more".
    const size_t more = problems.size() - 1;
    throw std::runtime_error(fmt::format("{}: {}{}", dataFileOrFolder.string(), problems.front().Text(),
                                         more ? fmt::format(" (and {} more; see gamedata validate)", more) : ""));
  }
  auto rows = SlotSymbolData::Parse(sheets).list;
  // Callers dereference the result without a test, so a missing list becomes an empty one.
  return rows ? rows : std::make_shared<const Rows>();
}

fs::path SymbolTableSource::ShippedSheets() { return eng::DataFolders::FindContentFolder({}) / "GameData"; }

}  // namespace SlotSim
