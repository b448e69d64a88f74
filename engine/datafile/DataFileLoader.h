#pragma once
// The platform side of the game's data tables: the resource reader with its per-name cache, the
// data file's cipher and the handler of live-sheet errors. One per engine (Engine::Service).
//
// Initialize() prepares it from the running program's environment: the key is the setting
// "data.key", and the resource folders are <program folder>/../content (where the build packs
// the data file) followed by the content folder. Configure() sets either of them explicitly
// (tools and tests); what it sets is kept by Initialize().
#include "engine/core/Task.h"
#include "engine/datafile/DataFileReader.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

struct DataFileOptions {
  std::optional<std::vector<std::filesystem::path>> folders;
  std::optional<std::string> key;
};

class DataFileLoader {
 public:
  static constexpr std::string_view kKeySetting = "data.key";

  explicit DataFileLoader(Engine&) {}

  // The running engine's loader.
  static DataFileLoader& Get();

  void Configure(const DataFileOptions& options);

  // Prepares the reader and the key (see above). Completes at once; fails with DataFileError
  // when there is no key.
  Task<void> Initialize();
  bool IsInitialized() const { return initialized_; }

  DataFileReader& Reader() { return reader_; }

  // The plain JSON text of an enciphered data file's content. DataFileError naming the file when
  // it cannot be deciphered or the loader has no key.
  std::string Decipher(std::string_view text, std::string_view fileName) const;

  // Reports an error of a live-sheet operation (logged; the operation has ended).
  void OnTableError(std::exception_ptr error) const;

  // The folders Initialize() uses when none are configured.
  static std::vector<std::filesystem::path> DefaultFolders();

 private:
  DataFileReader reader_;
  std::optional<std::string> key_;
  bool foldersConfigured_ = false;
  bool initialized_ = false;
};

}  // namespace eng
