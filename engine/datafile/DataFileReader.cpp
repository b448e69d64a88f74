/*
 * Finds a named resource in an ordered list of folders and caches its text. One mutex guards the
 * folders, the cache and the read counter, and it is released during file access. Texts are handed
 * out with shared ownership, so a caller's copy outlives ClearCache().
 */
#include "engine/datafile/DataFileReader.h"

#include "engine/datafile/DataFileError.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"

#include <fmt/format.h>

#include <system_error>

namespace eng {

// Texts already cached from the former folders are still served until ClearCache() is called.
void DataFileReader::SetFolders(std::vector<std::filesystem::path> folders) {
  std::lock_guard lock(mutex_);
  folders_ = std::move(folders);
}

std::vector<std::filesystem::path> DataFileReader::Folders() const {
  std::lock_guard lock(mutex_);
  return folders_;
}

std::filesystem::path DataFileReader::Find(std::string_view name) const {
  const std::string fileName = std::string(name) + std::string(kExtension);
  for (const auto& folder : Folders()) {
    // With an error code the test does not throw, so a folder that cannot be examined counts as a
    // miss and the search goes on.
    std::error_code ec;
    const auto path = folder / fileName;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

std::shared_ptr<const std::string> DataFileReader::ReadText(std::string_view name) {
  {
    // The lock must end with this block: Find() locks the same non-recursive mutex through
    // Folders().
    std::lock_guard lock(mutex_);
    auto it = cache_.find(std::string(name));
    if (it != cache_.end()) return it->second;
  }
  // A name has to be a single path component, so the lookup stays directly inside a resource
  // folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "." || name == "..") {
    throw DataFileError(fmt::format("\"{}\" is not a data resource name", name));
  }
  const auto path = Find(name);
  if (path.empty()) {
    std::string searched;
    for (const auto& folder : Folders()) {
      if (!searched.empty()) searched += ", ";
      searched += folder.string();
    }
    throw DataFileError(fmt::format("the data file \"{}\" ({}{}) was not found in {}", name, name, kExtension,
                                    searched.empty() ? "any folder: no resource folder is set" : searched));
  }
  std::shared_ptr<const std::string> text;
  try {
    text = std::make_shared<const std::string>(ToText(AtomicFile::ReadAll(path, kMaxFileBytes)));
  } catch (const StorageError& e) {
    throw DataFileError(fmt::format("the data file \"{}\" cannot be read: {}", name, e.what()));
  }
  // Threads that miss the same name together each read the file and count it, and the last one's
  // text stays in the cache.
  std::lock_guard lock(mutex_);
  ++storageReads_;
  cache_[std::string(name)] = text;
  return text;
}

void DataFileReader::ClearCache() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

bool DataFileReader::IsCached(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return cache_.count(std::string(name)) != 0;
}

int DataFileReader::StorageReads() const {
  std::lock_guard lock(mutex_);
  return storageReads_;
}

}  // namespace eng
