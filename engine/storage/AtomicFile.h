#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// WriteAtomic never leaves a half-written file behind: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target. Before the rename the
// current target is kept as "<name>.bak" (the previous good copy), so at every instant the
// target holds either its old or its new content. Any failure throws StorageError naming the
// file and the OS error, and leaves the target (and its backup) as they were.
//
// Temporary files are named "<name>.tmp-<pid>-<n>" and "<name>.bak.tmp-<pid>-<n>". A process that
// dies mid-write leaves its own behind; every write to a path first deletes the ones of that path
// whose process no longer runs.
#include "engine/storage/Bytes.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace eng {

class AtomicFile {
 public:
  static constexpr std::filesystem::perms kPrivate =
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

  // The file gets exactly the given permissions (whatever the umask): by default only its owner
  // reads and writes it.
  static void WriteAtomic(const std::filesystem::path& path, ByteView bytes, std::filesystem::perms mode = kPrivate);

  // The whole file; throws StorageError naming the file (also when it does not exist).
  static Bytes ReadAll(const std::filesystem::path& path);
  // The same for a file from outside: UnreadableFileError (a StorageError), before anything is
  // read, when it is not a regular file (a directory, a device, a pipe) or holds more than
  // maxBytes; reads at most maxBytes, should it grow meanwhile.
  static Bytes ReadAll(const std::filesystem::path& path, std::size_t maxBytes);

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
  // Test hook: the process kills itself (SIGKILL) at that step of the next WriteAtomic to path,
  // leaving the files as a crash there would; for a test's child process only. At Backup the kill
  // comes after the current file is linked under its temporary backup name.
  static void KillAtNextWrite(const std::filesystem::path& path, FailPoint point, std::size_t afterBytes = 0);
  static void ClearInjectedFailures();
};

}  // namespace eng
