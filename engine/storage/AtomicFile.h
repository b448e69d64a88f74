#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// WriteAtomic never leaves a half-written file behind: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target. Before the rename the
// current target is kept as "<name>.bak" (the previous good copy), so at every instant the
// target holds either its old or its new content. Any failure throws StorageError naming the
// file and the OS error, and leaves the target (and its backup) as they were.
#include "engine/storage/Bytes.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace eng {

class AtomicFile {
 public:
  static void WriteAtomic(const std::filesystem::path& path, ByteView bytes);

  // The whole file; throws StorageError naming the file (also when it does not exist).
  static Bytes ReadAll(const std::filesystem::path& path);

  // "<name>.bak" beside path.
  static std::filesystem::path BackupPath(const std::filesystem::path& path);

  // Deletes path; false when there was nothing to delete. Throws StorageError on failure.
  static bool Remove(const std::filesystem::path& path);

  // Renames path to "<name>.<tag>-<yyyyMMdd-HHmmss>" (UTC; "-2", "-3"... added when that name
  // is taken) and returns the new path. Throws StorageError when path does not exist or the
  // rename fails.
  static std::filesystem::path SetAside(const std::filesystem::path& path, std::string_view tag);

  // Test hook: makes the next WriteAtomic to path fail at the given step, as the OS would
  // with an I/O error. One-shot; applies to that path only; thread-safe.
  enum class FailPoint {
    Write,    // after afterBytes bytes of the temporary file are written
    Sync,     // flushing the temporary file to disk
    Backup,   // keeping the current file as "<name>.bak"
    Replace,  // renaming the temporary file over the target
  };
  static void FailNextWrite(const std::filesystem::path& path, FailPoint point, std::size_t afterBytes = 0);
  static void ClearInjectedFailures();
};

}  // namespace eng
