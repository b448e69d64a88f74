#pragma once
// Objects stored under text keys in one file, with an optional memory cache and encryption.
//
// File content: a JSON object mapping each key to its value as nlohmann::json writes it
// ({"UserData": {...}, "other": 3}); with SaveFileSettings::encrypt that JSON text is encrypted
// with Crypto::Encrypt. Reading recognises encrypted content by its magic whatever the setting,
// and also accepts content encrypted twice (a copy restored from elsewhere that was encrypted
// again); the next write stores it in the configured form.
//
// Every write is atomic and keeps the previous good copy as "<name>.bak" (AtomicFile). A file
// that fails to decrypt or parse raises UnreadableFileError naming it and is never written over
// because of that: every operation that needs its content throws again until the caller sets it
// aside (SetAside), deletes it (DeleteFile) or replaces it (SaveRaw).
//
// An instance is used from the main thread, and keeps its own cache: use one instance per file.
// Only the work of a file write may run elsewhere: take SerializeCache() on the main thread, or a
// copy of the content for the static Serialize, and pass the bytes to the static WriteFile on a
// worker. Writes to one path are serialised across threads and instances.
#include "engine/storage/Bytes.h"
#include "engine/storage/SaveFileSettings.h"
#include "engine/storage/StorageError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

class SaveFile {
 public:
  // Nested encryption layers accepted when reading.
  static constexpr int kMaxEncryptionLayers = 2;
  // The largest file read: a file that is larger, or is no regular file (a device, a pipe, a
  // folder), is unreadable (UnreadableFileError) before anything is read.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

  // StorageError when settings name no path, or ask for encryption without a password.
  explicit SaveFile(SaveFileSettings settings);

  const SaveFileSettings& Settings() const { return settings_; }

  // Stores value (converted with nlohmann::json's to_json) under key. A value that cannot be
  // kept in a JSON file (text that is not UTF-8, a number that is not finite) throws
  // StorageError naming the key and changes nothing.
  template <class T>
  void Save(const std::string& key, const T& value) {
    SaveJson(key, nlohmann::json(value));
  }
  void SaveJson(const std::string& key, nlohmann::json value);

  // The value under key; StorageError naming key and file when it is missing or does not
  // convert to T.
  template <class T>
  T Load(const std::string& key) {
    return Convert<T>(key, LoadJson(key));
  }
  // defaultValue when key is missing; a value that does not convert to T still throws.
  template <class T>
  T Load(const std::string& key, const T& defaultValue) {
    std::optional<nlohmann::json> value = Find(key);
    return value ? Convert<T>(key, *value) : defaultValue;
  }
  nlohmann::json LoadJson(const std::string& key);

  bool KeyExists(const std::string& key);
  void DeleteKey(const std::string& key);

  // Deletes the file and empties the cache; the backup copy stays.
  void DeleteFile();
  // Whether the file exists in storage (whatever the cache holds).
  bool FileExists() const;

  // Reads the file into the memory cache, replacing what the cache held (an absent file gives
  // an empty cache).
  void CacheFile();
  // Writes the cache to the file. A cache that was never filled is first read from the file,
  // so keys already stored are kept.
  void StoreCachedFile();

  // The file's bytes as stored (encrypted when the file is encrypted); StorageError when it
  // does not exist, UnreadableFileError when it is no regular file or larger than kMaxFileBytes.
  Bytes LoadRawBytes() const;
  // Replaces the whole file with bytes, which must be a readable save file (plain or
  // encrypted); the cache takes their content. Bytes that are not readable throw StorageError
  // and change nothing.
  void SaveRaw(ByteView bytes);

  // Crypto::Encrypt / Crypto::Decrypt with the configured password; StorageError when no
  // password is configured, CryptoError when decryption fails.
  Bytes EncryptBytes(ByteView bytes) const;
  Bytes DecryptBytes(ByteView bytes) const;

  // Renames the file to "<name>.unreadable-<yyyyMMdd-HHmmss>" (UTC) and returns the new path;
  // the store then starts empty. StorageError when there is no file.
  std::filesystem::path SetAside();

  // The cache as the file's bytes (encrypted when configured), for WriteFile.
  Bytes SerializeCache();
  // A copy of the content without key, for Serialize with that key's value taken elsewhere.
  nlohmann::json ContentWithout(const std::string& key);
  // Writes bytes as the whole file at settings.path, atomically. Thread-safe; touches no
  // instance.
  static void WriteFile(const SaveFileSettings& settings, ByteView bytes);
  // The bytes of a file holding content (a JSON object, every key checked as Save checks its
  // value; StorageError naming the key otherwise), for WriteFile. Thread-safe; touches no instance.
  static Bytes Serialize(const SaveFileSettings& settings, const nlohmann::json& content);

 private:
  template <class T>
  T Convert(const std::string& key, const nlohmann::json& value) const {
    try {
      return value.get<T>();
    } catch (const nlohmann::json::exception& e) {
      ThrowConversionError(key, e.what());
    }
  }
  [[noreturn]] void ThrowConversionError(const std::string& key, const char* reason) const;

  // The content the configured location acts on: the cache (filled from the file on first
  // use), or for the File location the file as it is now.
  nlohmann::json& Content();
  nlohmann::json ReadFileContent() const;
  std::optional<nlohmann::json> Find(const std::string& key);
  nlohmann::json Decode(ByteView bytes, const std::string& source) const;
  Bytes Encode(const nlohmann::json& content) const { return Encode(settings_, content); }
  static Bytes Encode(const SaveFileSettings& settings, const nlohmann::json& content);
  const std::string& RequirePassword() const { return RequirePassword(settings_); }
  static const std::string& RequirePassword(const SaveFileSettings& settings);

  SaveFileSettings settings_;
  nlohmann::json cache_ = nlohmann::json::object();
  bool cached_ = false;
};

}  // namespace eng
