/*
 * Supplies the reader's folders and the key that table loading works with. Configure() stores
 * explicit values, Initialize() fills in what is still unset, and Decipher() then uses the stored
 * key, throwing if neither has set one.
 */
#include "engine/datafile/DataFileLoader.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileError.h"

#include <system_error>

namespace eng {

DataFileLoader& DataFileLoader::Get() { return Engine::Get().Service<DataFileLoader>(); }

void DataFileLoader::Configure(const DataFileOptions& options) {
  // An absent option leaves the earlier value alone. An empty folder list still counts as
  // configured and keeps the defaults out.
  if (options.folders) {
    reader_.SetFolders(*options.folders);
    foldersConfigured_ = true;
  }
  if (options.key) key_ = *options.key;
}

std::vector<std::filesystem::path> DataFileLoader::DefaultFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  // On Linux this link points to the running program: /opt/game/bin/app yields /opt/game/content.
  // Where the link cannot be read, this folder is left out.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) folders.push_back((exe.parent_path() / ".." / "content").lexically_normal());
  if (Engine::TryGet() != nullptr) {
    const auto& environment = Environment::Get();
    if (environment.HasFolders()) folders.push_back(environment.Folders().ContentPath());
  }
  return folders;
}

Task<void> DataFileLoader::Initialize() {
  if (!foldersConfigured_) reader_.SetFolders(DefaultFolders());
  if (!key_) {
    const auto& environment = Environment::Get();
    if (!environment.HasSettings())
      throw DataFileError("the data file key cannot be read: the settings have not been loaded");
    key_ = environment.GetSettings().GetString(kKeySetting);
  }
  // Checked outside the block above because Configure() may have stored an empty key too.
  if (key_->empty()) throw DataFileError("the data file key (setting data.key) is empty");
  initialized_ = true;
  co_return;
}

std::string DataFileLoader::Decipher(std::string_view text, std::string_view fileName) const {
  if (!key_) throw DataFileError("the data file loader has no key: it has not been initialised");
  return DataFileCipher::Decipher(AsBytes(text), *key_, fileName);
}

void DataFileLoader::OnTableError(std::exception_ptr error) const {
  try {
    // Rethrowing is how the exception behind the pointer is reached; a null pointer logs nothing.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("[DataFileLoader] Sheet operation failed: {}", e.what());
  } catch (...) {
    Log::Error("[DataFileLoader] Sheet operation failed with an unknown error");
  }
}

}  // namespace eng
