#pragma once
// The local key-value preference store: integers, floats and texts under text keys, kept in one
// JSON file (the caller passes "<data folder>/prefs.json").
//
// Every Set, Delete and Save writes the file at once and atomically (see AtomicFile), so a crash
// loses nothing. Values keep the type they were stored with: reading a key with another type's
// getter gives that getter's default. A file that cannot be read at construction (no regular
// file, larger than kMaxFileBytes, or not of the layout below) is reported (Log::Error naming
// it), renamed to "<name>.corrupt-<yyyyMMdd-HHmmss>" so its content is kept, and the store starts
// empty.
//
// File layout: {"<key>": {"type": "int" | "float" | "string", "value": <value>}, ...}; a float
// that is not finite is stored as the text "NaN", "Infinity" or "-Infinity".
//
// Used from the main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng {

class Preferences {
 public:
  // The largest file read; a larger one, or one that is no regular file, counts as unreadable.
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

  // Reads the file when it exists. Throws StorageError only when an unreadable file cannot
  // be set aside (then nothing is written over it).
  explicit Preferences(std::filesystem::path file);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // A write that fails throws StorageError; the value stays set in memory and reaches the file
  // with the next successful write. A key or text that is not valid UTF-8 is refused with
  // StorageError and changes nothing.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file (also when nothing changed).
  void Save();

  const std::filesystem::path& Path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Read();
  void Store(const std::string& key, Value value);
  void Write();

  std::filesystem::path path_;
  std::map<std::string, Value> values_;
  bool unsaved_ = false;
};

}  // namespace eng
