// gamedata: packs the designers' sheet files into the game's enciphered "GameData" resource,
// unpacks such a file into sheet files, and validates either form.
//
//   gamedata pack SHEETS_DIR OUT        validate the sheets, then write the enciphered data file
//   gamedata unpack FILE OUT_DIR        write one sheet file per sheet of a data file
//   gamedata validate FILE_OR_DIR       check a data file or a folder of sheet files
//   gamedata missing-art [CONTENT_DIR]  list the pictures the scenes and prefabs ask for that have none
//
// The cipher key is the setting "data.key" of the content folder's Settings/defaults.toml, or of
// the file given with --settings (a user settings file over the defaults). Problems are reported
// one per line, naming the file, the line or row and the column; the exit code is 1 for bad data
// and 2 for a wrong command line.
#include "app/CommandLine.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"
#include "engine/time/DateTime.h"
#include "game/boot/ArtSurvey.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/data/DataTableError.h"
#include "game/data/DataValidator.h"
#include "game/data/TableCommon.h"
#include "game/data/TableLoader.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using GameData::DataValidator;

constexpr const char* kUsage =
    "usage: gamedata pack SHEETS_DIR OUT [--settings FILE]\n"
    "       gamedata unpack FILE OUT_DIR [--settings FILE]\n"
    "       gamedata validate FILE_OR_DIR [--settings FILE]\n"
    "       gamedata missing-art [CONTENT_DIR]\n"
    "\n"
    "SHEETS_DIR holds one sheet file per table (<Table>.tsv): the first line the \"field:type\"\n"
    "headers, then one row per line, cells separated by tabs. The cipher key is the setting\n"
    "data.key of the content folder's Settings/defaults.toml, overridden by --settings FILE.\n"
    "\n"
    "missing-art starts the game headless as a new player (CONTENT_DIR: the game's content folder\n"
    "by default), builds every scene and prefab it registers and prints, one a line as\n"
    "\"KIND NAME KEY\", each picture one of them asks for that has no art: KIND is scene, prefab or\n"
    "atlas (the registered atlases' sprites, shown by what the data names), NAME the scene, prefab\n"
    "or atlas, KEY the sprite key or material picture. Nothing printed: every key has its art.\n";

using app::UsageError;

// Sheets read from a folder, with where each sheet's rows stand in its file.
struct SheetSource {
  nlohmann::ordered_json sheets = nlohmann::ordered_json::object();
  std::string location;  // the folder or the data file
  bool isFolder = false;
  std::map<std::string, fs::path> files;
  std::map<std::string, eng::SheetFiles::Lines> lines;
};

std::string Locate(const SheetSource& source, const DataValidator::Issue& issue) {
  std::string column = issue.column > 0 ? fmt::format(", column {} \"{}\"", issue.column, issue.header) : "";
  if (source.isFolder) {
    auto file = source.files.find(issue.table);
    if (file != source.files.end()) {
      const auto& lines = source.lines.at(issue.table);
      std::string where;
      if (issue.row > 0 && issue.row <= static_cast<int>(lines.rows.size()))
        where = fmt::format("line {} (row {})", lines.rows[issue.row - 1], issue.row);
      else if (issue.row == 0 && issue.column > 0)
        where = fmt::format("line {}", lines.header);
      return fmt::format("{}: {}{}: {}", file->second.string(), where.empty() ? "sheet" : where, column, issue.message);
    }
    return fmt::format("{}: sheet {}{}{}: {}", source.location, issue.table,
                       issue.row > 0 ? fmt::format(", row {}", issue.row) : "", column, issue.message);
  }
  return fmt::format("{}: sheet {}{}{}: {}", source.location, issue.table,
                     issue.row > 0 ? fmt::format(", row {}", issue.row) : "", column, issue.message);
}

std::string Key(const std::optional<fs::path>& userSettings) {
  const fs::path content = eng::DataFolders::FindContentFolder({});
  const auto settings = eng::Settings::Load(content / "Settings" / "defaults.toml", userSettings);
  return settings.GetString("data.key");
}

SheetSource ReadFolder(const fs::path& folder) {
  SheetSource source;
  source.location = folder.string();
  source.isFolder = true;
  const auto files = eng::SheetFiles::ListFolder(folder);
  if (files.empty())
    throw eng::DataFileError(
        fmt::format("{}: the folder holds no sheet file (*{})", folder.string(), eng::SheetFiles::kExtension));
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    eng::SheetFiles::Lines lines;
    source.sheets[name] = eng::SheetFiles::ReadSheet(file, &lines);
    source.files[name] = file;
    source.lines[name] = std::move(lines);
  }
  return source;
}

SheetSource ReadDataFile(const fs::path& file, const std::string& key) {
  SheetSource source;
  source.location = file.string();
  std::string json;
  try {
    json = eng::DataFileCipher::Decipher(eng::AtomicFile::ReadAll(file), key, file.string());
  } catch (const eng::StorageError& e) {
    throw eng::DataFileError(e.what());
  }
  try {
    source.sheets = GameData::TableCommon::ParseDataFile(json).at(std::string(GameData::TableCommon::kSheetsMember));
  } catch (const GameData::DataTableError& e) {
    throw eng::DataFileError(fmt::format("{}: {}", file.string(), e.Problem()));
  }
  return source;
}

// Reports every problem; true when there is none.
bool Check(const SheetSource& source) {
  std::set<std::string> tables;
  GameData::TableLoader::ForEachTable([&](auto tag) { tables.insert(std::string(decltype(tag)::kSheetName)); });
  for (auto it = source.sheets.begin(); it != source.sheets.end(); ++it) {
    if (!tables.count(it.key()))
      std::fprintf(stderr, "gamedata: warning: %s: sheet \"%s\" is not a table of the game and is not read\n",
                   source.isFolder ? source.files.at(it.key()).string().c_str() : source.location.c_str(),
                   it.key().c_str());
  }
  const auto issues = DataValidator::Validate(source.sheets);
  for (const auto& issue : issues) std::fprintf(stderr, "gamedata: %s\n", Locate(source, issue).c_str());
  if (!issues.empty())
    std::fprintf(stderr, "gamedata: %zu problem%s found\n", issues.size(), issues.size() == 1 ? "" : "s");
  return issues.empty();
}

int Pack(const fs::path& folder, const fs::path& out, const std::optional<fs::path>& settings) {
  const std::string key = Key(settings);
  SheetSource source = ReadFolder(folder);
  if (!Check(source)) return 1;
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document[std::string(GameData::TableCommon::kSheetsMember)] = std::move(source.sheets);
  const auto bytes = eng::DataFileCipher::Encipher(document.dump(), key);
  std::error_code ec;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
  // The data file ships with the game: every user of the machine reads it.
  eng::AtomicFile::WriteAtomic(out, bytes, std::filesystem::perms(0644));
  std::printf("gamedata: packed %zu sheets of %s into %s\n", source.files.size(), folder.string().c_str(),
              out.string().c_str());
  return 0;
}

int Unpack(const fs::path& file, const fs::path& outDir, const std::optional<fs::path>& settings) {
  SheetSource source = ReadDataFile(file, Key(settings));
  eng::SheetFiles::WriteFolder(outDir, source.sheets);
  std::printf("gamedata: wrote %zu sheets of %s into %s\n", source.sheets.size(), file.string().c_str(),
              outDir.string().c_str());
  return 0;
}

int Validate(const fs::path& input, const std::optional<fs::path>& settings) {
  std::error_code ec;
  SheetSource source = fs::is_directory(input, ec) ? ReadFolder(input) : ReadDataFile(input, Key(settings));
  if (!Check(source)) return 1;
  std::printf("gamedata: %s is valid (%zu sheets)\n", input.string().c_str(), source.sheets.size());
  return 0;
}

// A folder of its own under the system's temporary folder, removed with its content at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
      path_ = base / fmt::format("gamedata-art-{}-{}", static_cast<long>(::getpid()), attempt);
      std::error_code ec;
      if (fs::create_directory(path_, ec)) break;
      if (ec || attempt == 100)
        throw std::runtime_error(fmt::format("cannot make a scratch folder under {}", base.string()));
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Starts the game headless as a new player in a scratch data folder (simulated time, so no clock
// request goes out), then surveys every scene and prefab it registers (game/boot/ArtSurvey).
int MissingArt(const fs::path& content) {
  std::error_code ec;
  if (!fs::is_directory(content, ec))
    throw std::runtime_error(fmt::format("the content folder {} does not exist", content.string()));
  ScratchFolder data;
  eng::DataFolderOptions options;
  options.dataDir = data.Path() / "data";
  options.contentDir = content;
  eng::DataFolders folders = eng::DataFolders::Resolve(options);
  eng::Settings settings = eng::Settings::Load(content / "Settings" / "defaults.toml", std::nullopt);

  eng::Engine engine(std::make_unique<eng::SimulatedClock>(eng::DateTime::UtcNowFromSystem().Ticks()));
  eng::Environment& environment = eng::Environment::Get();
  environment.SetSettings(std::move(settings));
  environment.SetFolders(std::move(folders));
  GameStartup::Start(engine);
  constexpr double kStartSeconds = 120;
  while (!SplashScene::IsStartupComplete() && !SplashScene::HasStartupFailed() &&
         engine.GetClock().Now() < kStartSeconds)
    engine.Frame();
  if (!SplashScene::IsStartupComplete())
    throw std::runtime_error(SplashScene::HasStartupFailed()
                                 ? "the game could not start: " + SplashScene::StartupFailure()
                                 : fmt::format("the game did not start within {} s", kStartSeconds));
  const std::vector<ArtSurvey::Screen> screens = ArtSurvey::Run(engine);
  for (const ArtSurvey::Screen& screen : screens)
    if (!screen.failure.empty()) std::fprintf(stderr, "gamedata: %s: %s\n", screen.name.c_str(), screen.failure.c_str());
  for (const std::string& line : ArtSurvey::MissingLines(screens)) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  engine.Quit();
  return 0;
}

int Run(const std::vector<std::string>& args) {
  bool help = false;
  std::vector<std::string> positional;
  std::optional<std::string> settingsFile;
  CLI::App parser("", "gamedata");
  app::CommandLine::Configure(parser, help);
  parser.add_option("--settings", settingsFile);
  parser.add_option("command", positional);
  app::CommandLine::Parse(parser, args);
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::optional<fs::path> settings;
  if (settingsFile) settings = *settingsFile;
  if (positional.empty()) throw UsageError("no command given");
  const std::string& command = positional[0];
  auto need = [&](size_t count) {
    if (positional.size() != count + 1)
      throw UsageError(fmt::format("{} takes {} argument{}", command, count, count == 1 ? "" : "s"));
  };
  if (command == "pack") {
    need(2);
    return Pack(positional[1], positional[2], settings);
  }
  if (command == "unpack") {
    need(2);
    return Unpack(positional[1], positional[2], settings);
  }
  if (command == "validate") {
    need(1);
    return Validate(positional[1], settings);
  }
  if (command == "missing-art") {
    if (positional.size() > 2) throw UsageError("missing-art takes at most 1 argument");
    return MissingArt(positional.size() == 2 ? fs::path(positional[1]) : eng::DataFolders::FindContentFolder({}));
  }
  throw UsageError(fmt::format("unknown command \"{}\"", command));
}

}  // namespace

int main(int argc, char** argv) {
  // Only the tool's own report goes out (errors of the engine's log still do).
  eng::Log::SetEnabled(false);
  return app::CommandLine::Run("gamedata", argc, argv, Run);
}
