/*
 * Sets up the settings, folders and data a game start needs, in an order that matters: the
 * settings go into the environment first, because the key for the packed tables is read back from
 * them, and the loader is pointed at the folder after the packed file is written.
 */
#include "bench/support/GameFolder.h"

#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Random.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace bench_support {

void PrepareGameFolder(const std::filesystem::path& folder, const char* save) {
  // The path is fixed at build time, so that source tree must be in place at run time.
  const std::filesystem::path source(QUILLFEN_SOURCE_DIR);
  std::ifstream in(source / "content/Settings/defaults.toml");
  std::stringstream defaults;
  defaults << in.rdbuf();
  auto& environment = eng::Environment::Get();
  environment.SetSettings(
      eng::Settings::FromString(defaults.str(), "[save]\nencrypt = false\n[time]\nserver = \"http://127.0.0.1:1/\"\n"));
  eng::DataFolderOptions options;
  options.dataDir = folder;
  options.contentDir = source / "content";
  environment.SetFolders(eng::DataFolders::Resolve(options));
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["jsonObject"] = eng::SheetFiles::ReadFolder(source / "content" / "GameData");
  eng::AtomicFile::WriteAtomic(
      folder / "GameData.bytes",
      eng::DataFileCipher::Encipher(document.dump(), environment.GetSettings().GetString("data.key")));
  // copy_file throws if SaveFile.dat is already there.
  if (save) std::filesystem::copy_file(source / save, folder / "SaveFile.dat");
  eng::DataFileLoader::Get().Configure({std::vector{folder}, std::nullopt});
  eng::Random::InitState(7);
}

}  // namespace bench_support
