#pragma once
// Reads the game's data resources by name ("GameData" is the file "GameData.bytes" in the first
// resource folder that holds it) and keeps every text it has read, by name, until the cache is
// cleared, so a pass over many tables reads the file from storage once.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class DataFileReader {
 public:
  static constexpr std::string_view kExtension = ".bytes";
  // The largest data file (or sheet file) read: far above what the game's tables take, and a
  // bound on what a wrong file (a device, a huge file) can make a reader hold.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

  DataFileReader() = default;
  explicit DataFileReader(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

  void SetFolders(std::vector<std::filesystem::path> folders);
  std::vector<std::filesystem::path> Folders() const;

  // The file's content (from the cache when it was read before). DataFileError naming the file
  // and every folder searched when no folder holds it, or when it cannot be read.
  std::shared_ptr<const std::string> ReadText(std::string_view name);

  // Where the file would be read from; empty when no folder holds it.
  std::filesystem::path Find(std::string_view name) const;

  void ClearCache();
  bool IsCached(std::string_view name) const;
  // How many times a file was read from storage (not from the cache).
  int StorageReads() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> folders_;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> cache_;
  int storageReads_ = 0;
};

}  // namespace eng
