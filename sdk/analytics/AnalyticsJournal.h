#pragma once
// The local stand-ins' record of analytics and attribution events: a JSON-lines file, one
// object per event and backend: {"backend": ..., "event": ..., "params": {...} or null}.
// Appends are serialised across threads; each line is written whole and flushed. The file is
// readable and writable by its owner only (0600).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>

namespace sdk {

class AnalyticsJournal {
 public:
  // The file name inside the data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit AnalyticsJournal(std::filesystem::path path);
  // "analytics.jsonl" in the running game's data folder (std::logic_error when the program
  // has set no folders).
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& Path() const { return path_; }
  // Appends one line; std::runtime_error naming the file when it cannot be written.
  void Append(const std::string& backend, const std::string& event, const nlohmann::json& params);

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
};

}  // namespace sdk
