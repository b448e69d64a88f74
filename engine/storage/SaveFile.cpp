/*
 * Keeps a JSON object of keyed values in step with one file on disk. Reads pass through Decode,
 * which removes encryption and parses; writes pass through Encode and then WriteFile, which holds
 * a lock for the path. Keyed operations get their data from Content, which rereads the file on
 * each call for the File location and only until the cache is filled for Cache. A failed read
 * leaves cached_ false, so the next operation meets the same error instead of saving an empty
 * object over the file.
 */
#include "engine/storage/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/CryptoError.h"
#include "engine/storage/UnreadableFileError.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace eng {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One mutex per file path, shared by every writer in the process.
std::mutex& PathMutex(const fs::path& path) {
  // Entries are never erased, so the returned reference stays valid after registryMutex is
  // released. That lock covers only the lookup, not the caller's file work.
  static std::mutex registryMutex;
  static std::map<std::string, std::unique_ptr<std::mutex>> mutexes;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // Normalising lets "a/../s.json" and "s.json" share one mutex. If the absolute path cannot be
  // formed, the path is used as given.
  const std::string key = (ec ? path : absolute).lexically_normal().string();
  std::lock_guard lock(registryMutex);
  auto& slot = mutexes[key];
  if (!slot) slot = std::make_unique<std::mutex>();
  return *slot;
}

// Throws StorageError naming key when value holds something a JSON file cannot keep as it is.
void RequireStorable(const std::string& key, const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      // dump() would throw nlohmann's own exception on invalid UTF-8; this check reports it as a
      // StorageError with the key, before any content changes.
      if (!IsValidUtf8(value.get_ref<const std::string&>())) {
        throw StorageError(fmt::format("cannot save the key '{}': it holds text that is not valid UTF-8", key));
      }
      break;
    case json::value_t::number_float:
      // dump() writes NaN and the infinities as null, so the number would be lost without an
      // error.
      if (!std::isfinite(value.get<double>())) {
        throw StorageError(fmt::format("cannot save the key '{}': it holds a number that is not finite", key));
      }
      break;
    // dump() turns binary into an ordinary object, which would not read back as binary.
    case json::value_t::binary:
      throw StorageError(fmt::format("cannot save the key '{}': it holds binary data", key));
    case json::value_t::object:
      for (const auto& [name, member] : value.items()) {
        if (!IsValidUtf8(name)) {
          throw StorageError(
              fmt::format("cannot save the key '{}': it holds a member name that is not valid UTF-8", key));
        }
        // The outer key is passed down, so an error deep in a value still names the key the caller
        // saved.
        RequireStorable(key, member);
      }
      break;
    case json::value_t::array:
      for (const json& element : value) RequireStorable(key, element);
      break;
    default:
      break;
  }
}

}  // namespace

SaveFile::SaveFile(SaveFileSettings settings) : settings_(std::move(settings)) {
  if (settings_.path.empty()) throw StorageError("save file settings name no file path");
  if (settings_.encrypt && settings_.password.empty()) {
    throw StorageError(fmt::format("encryption is on for {}, but no password is configured", settings_.path.string()));
  }
}

void SaveFile::SaveJson(const std::string& key, json value) {
  if (!IsValidUtf8(key)) throw StorageError("cannot save: the key is not valid UTF-8");
  // Both checks come before Content(), so a refused value neither reads the file nor alters the
  // cache.
  RequireStorable(key, value);
  json& content = Content();
  content[key] = std::move(value);
  if (settings_.location == SaveFileSettings::Location::File) {
    try {
      WriteFile(settings_, Encode(content));
    } catch (...) {
      // The object in memory already holds the new value but the file does not; dropping the cache
      // makes the next use read the file again.
      cached_ = false;
      throw;
    }
  }
}

json SaveFile::LoadJson(const std::string& key) {
  std::optional<json> value = Find(key);
  if (!value) {
    throw StorageError(fmt::format("no value is stored under the key '{}' in {}", key, settings_.path.string()));
  }
  return std::move(*value);
}

bool SaveFile::KeyExists(const std::string& key) { return Content().contains(key); }

void SaveFile::DeleteKey(const std::string& key) {
  json& content = Content();
  // Deleting an absent key writes nothing. For the Cache location the file keeps the key until
  // StoreCachedFile runs.
  if (content.erase(key) == 0 || settings_.location == SaveFileSettings::Location::Cache) return;
  try {
    WriteFile(settings_, Encode(content));
  } catch (...) {
    cached_ = false;
    throw;
  }
}

void SaveFile::DeleteFile() {
  {
    std::lock_guard lock(PathMutex(settings_.path));
    AtomicFile::Remove(settings_.path);
  }
  // With the file gone, an empty object is its true content, so the cache counts as filled. If
  // Remove throws, the cache stays as it was.
  cache_ = json::object();
  cached_ = true;
}

bool SaveFile::FileExists() const {
  std::error_code ec;
  const bool exists = fs::exists(settings_.path, ec);
  // Taking a failed check for "absent" would make ReadFileContent return an empty object, which
  // the next save would write over an existing file.
  if (ec) throw StorageError(fmt::format("cannot check '{}': {}", settings_.path.string(), ec.message()));
  return exists;
}

void SaveFile::CacheFile() {
  // Cleared before reading, so that a throw leaves the cache unfilled rather than passing old
  // content off as current.
  cached_ = false;
  cache_ = ReadFileContent();
  cached_ = true;
}

void SaveFile::StoreCachedFile() { WriteFile(settings_, Encode(Content())); }

Bytes SaveFile::LoadRawBytes() const { return AtomicFile::ReadAll(settings_.path, kMaxFileBytes); }

void SaveFile::SaveRaw(ByteView bytes) {
  // Decoding first proves the bytes readable before the old file is replaced. The bytes are then
  // written as given, so plain bytes stay plain even when encrypt is on.
  json content = Decode(bytes, fmt::format("the bytes given for {}", settings_.path.string()));
  WriteFile(settings_, bytes);
  cache_ = std::move(content);
  cached_ = true;
}

Bytes SaveFile::EncryptBytes(ByteView bytes) const { return Crypto::Encrypt(bytes, RequirePassword()); }

Bytes SaveFile::DecryptBytes(ByteView bytes) const { return Crypto::Decrypt(bytes, RequirePassword()); }

fs::path SaveFile::SetAside() {
  fs::path aside;
  {
    std::lock_guard lock(PathMutex(settings_.path));
    aside = AtomicFile::SetAside(settings_.path, "unreadable");
  }
  cache_ = json::object();
  // Unlike DeleteFile, this leaves the cache unfilled, so the next use looks at the path again.
  cached_ = false;
  Log::Warning("[SaveFile] {} was set aside as {}", settings_.path.string(), aside.string());
  return aside;
}

Bytes SaveFile::SerializeCache() { return Encode(Content()); }

json SaveFile::ContentWithout(const std::string& key) {
  json copy = json::object();
  for (const auto& [name, value] : Content().items())
    if (name != key) copy[name] = value;
  return copy;
}

void SaveFile::WriteFile(const SaveFileSettings& settings, ByteView bytes) {
  // Callers in this class encode before calling, so encryption is done outside the lock.
  std::lock_guard lock(PathMutex(settings.path));
  AtomicFile::WriteAtomic(settings.path, bytes);
}

void SaveFile::ThrowConversionError(const std::string& key, const char* reason) const {
  throw StorageError(fmt::format("the value under the key '{}' in {} could not be read as the requested type: {}", key,
                                 settings_.path.string(), reason));
}

json& SaveFile::Content() {
  // The returned reference is to cache_ itself: callers edit it in place, and for the File
  // location the next call overwrites those edits with the file's content.
  if (!cached_ || settings_.location == SaveFileSettings::Location::File) CacheFile();
  return cache_;
}

json SaveFile::ReadFileContent() const {
  if (!FileExists()) return json::object();
  Bytes bytes;
  try {
    bytes = AtomicFile::ReadAll(settings_.path, kMaxFileBytes);
  } catch (const UnreadableFileError& e) {
    Log::Error("[SaveFile] {}", e.what());
    throw;
  }
  return Decode(bytes, settings_.path.string());
}

std::optional<json> SaveFile::Find(const std::string& key) {
  json& content = Content();
  auto it = content.find(key);
  if (it == content.end()) return std::nullopt;
  return *it;
}

json SaveFile::Decode(ByteView bytes, const std::string& source) const {
  auto unreadable = [&](const std::string& problem) -> UnreadableFileError {
    const std::string message = fmt::format("{} is not a readable save file: {}", source, problem);
    Log::Error("[SaveFile] {}", message);
    return UnreadableFileError(settings_.path, message);
  };
  Bytes plain(bytes.begin(), bytes.end());
  // Content encrypted twice is decrypted at layers 0 and 1 and then leaves the loop; a third layer
  // is met at layer 2 and refused. Plain content skips the loop whatever the encrypt setting.
  for (int layer = 0; Crypto::IsEncrypted(plain); ++layer) {
    if (layer == kMaxEncryptionLayers) throw unreadable("it is encrypted more times than a save file ever is");
    if (settings_.password.empty()) throw unreadable("it is encrypted, and no password is configured");
    try {
      plain = Crypto::Decrypt(plain, settings_.password);
    } catch (const CryptoError& e) {
      throw unreadable(e.what());
    }
  }
  json content;
  try {
    content = json::parse(plain.begin(), plain.end());
  } catch (const json::exception& e) {
    // Malformed JSON, and a number beyond a double's range ("1e400"): either way no content.
    throw unreadable(e.what());
  }
  if (!content.is_object()) throw unreadable("its content is not a JSON object");
  return content;
}

Bytes SaveFile::Encode(const SaveFileSettings& settings, const json& content) {
  Bytes text = ToBytes(content.dump());
  if (!settings.encrypt) return text;
  return Crypto::Encrypt(text, RequirePassword(settings));
}

Bytes SaveFile::Serialize(const SaveFileSettings& settings, const json& content) {
  if (!content.is_object()) throw StorageError("cannot save: the content of a save file is a JSON object");
  // This content comes straight from the caller, so it needs the checks SaveJson makes. Encode
  // makes none itself.
  for (const auto& [key, value] : content.items()) {
    if (!IsValidUtf8(key)) throw StorageError("cannot save: the key is not valid UTF-8");
    RequireStorable(key, value);
  }
  return Encode(settings, content);
}

const std::string& SaveFile::RequirePassword(const SaveFileSettings& settings) {
  // The constructor's check does not cover this: the static functions take settings directly, and
  // EncryptBytes may be called with encrypt off.
  if (settings.password.empty()) {
    throw StorageError(fmt::format("no encryption password is configured for {}", settings.path.string()));
  }
  return settings.password;
}

}  // namespace eng
