/*
 * Replaces files so that a reader, or a restart after a crash, finds either the old content or the
 * new, not a mixture. New bytes go to a temporary file in the same folder and are flushed. The old
 * file is then kept as the backup, a rename puts the new one in place, and the folder is flushed
 * so that the rename lasts. Guard objects close descriptors and delete temporaries on every throw.
 * Tests can plant a one-time failure or process kill for a path, which the next write of that path
 * takes and checks at each step.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/storage/StorageError.h"
#include "engine/storage/UnreadableFileError.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace eng {
namespace fs = std::filesystem;

namespace {

// afterBytes matters only at the Write point, where it limits how much reaches the temporary file.
struct InjectedFailure {
  AtomicFile::FailPoint point;
  std::size_t afterBytes;
  bool kill = false;  // the process dies there instead of seeing an I/O error
};

// Guards the map below. Its users take the lock themselves, as the accessor does not.
std::mutex g_failureMutex;

std::map<std::string, InjectedFailure>& InjectedFailures() {
  static std::map<std::string, InjectedFailure> failures;
  return failures;
}

// Makes different spellings of a path meet: "a/../save.dat" and "save.dat" give the same key. It
// works on the text alone, so symbolic links are not followed.
std::string FailureKey(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

std::optional<InjectedFailure> TakeInjectedFailure(const fs::path& path) {
  std::lock_guard lock(g_failureMutex);
  auto& failures = InjectedFailures();
  if (failures.empty()) return std::nullopt;
  auto it = failures.find(FailureKey(path));
  if (it == failures.end()) return std::nullopt;
  InjectedFailure failure = it->second;
  // Erased on taking, so the write after this one runs normally.
  failures.erase(it);
  return failure;
}

// True only for the simulated I/O error. Kills are left to KillIfInjected, and InjectedAt covers
// both kinds.
bool Injected(const std::optional<InjectedFailure>& failure, AtomicFile::FailPoint point) {
  return failure && !failure->kill && failure->point == point;
}

void KillIfInjected(const std::optional<InjectedFailure>& failure, AtomicFile::FailPoint point) {
  // SIGKILL cannot be caught and no destructors run, so the temporary files stay behind as after a
  // real crash.
  if (failure && failure->kill && failure->point == point) ::kill(::getpid(), SIGKILL);
}

bool InjectedAt(const std::optional<InjectedFailure>& failure, AtomicFile::FailPoint point) {
  return failure && failure->point == point;
}

std::string OsError(int error) { return std::error_code(error, std::system_category()).message(); }

[[noreturn]] void ThrowWriteError(const fs::path& path, std::string_view step, int error) {
  throw StorageError(fmt::format("cannot write '{}': {}: {}", path.string(), step, OsError(error)));
}

// A name beside path that no other writer in this process or another one uses.
fs::path UniqueSibling(const fs::path& path, std::string_view suffix) {
  static std::atomic<unsigned long> counter{0};
  fs::path sibling = path;
  // For "save.dat" and ".tmp" this gives a name like "save.dat.tmp-1234-0". TemporaryOwner reads
  // the process id back out of it, so the two must change together.
  sibling += fmt::format("{}-{}-{}", suffix, ::getpid(), counter.fetch_add(1));
  return sibling;
}

// A bare file name has an empty parent, which could not be opened for flushing, so "." stands for
// it.
fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Deletes the named temporary files unless released.
class TempFiles {
 public:
  ~TempFiles() {
    // The result is ignored: a name that has already been renamed or deleted simply is not there.
    for (const fs::path& path : paths_) ::unlink(path.c_str());
  }
  void Add(const fs::path& path) { paths_.push_back(path); }
  void Release() { paths_.clear(); }

 private:
  std::vector<fs::path> paths_;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now and reports the error of close, 0 when none.
  int Close() {
    int result = ::close(fd_);
    // Forgotten even when close fails, so that the destructor does not close a number that may
    // have been reused.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Writes bytes to a new file at temp with exactly the given permissions and flushes it to disk.
void WriteDurable(const fs::path& target, const fs::path& temp, ByteView bytes, fs::perms mode,
                  const std::optional<InjectedFailure>& failure) {
  // O_EXCL refuses a name that already exists instead of writing into it. The file is private to
  // its owner until its permissions are set.
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.Get() < 0) ThrowWriteError(target, "cannot create a temporary file", errno);
  // The mode given to open is narrowed by the umask, while fchmod sets it exactly.
  if (::fchmod(fd.Get(), static_cast<mode_t>(mode & fs::perms::mask)) != 0) {
    ThrowWriteError(target, "setting the temporary file's permissions failed", errno);
  }

  std::size_t limit = bytes.size();
  // With 10 bytes and afterBytes 4, 4 bytes are written before the failure or kill, leaving a
  // truncated temporary file.
  if (InjectedAt(failure, AtomicFile::FailPoint::Write)) limit = std::min(limit, failure->afterBytes);
  std::size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd.Get(), bytes.data() + done, limit - done);
    // One write may take only part of the bytes, so the loop goes on from done. An interrupted
    // call wrote nothing and is repeated.
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowWriteError(target, "writing the temporary file failed", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  KillIfInjected(failure, AtomicFile::FailPoint::Write);
  if (Injected(failure, AtomicFile::FailPoint::Write))
    ThrowWriteError(target, "writing the temporary file failed", EIO);

  KillIfInjected(failure, AtomicFile::FailPoint::Sync);
  // The flush comes before the rename in WriteAtomic. Otherwise a power cut could leave the new
  // name in place with its content not yet on disk.
  if (Injected(failure, AtomicFile::FailPoint::Sync) || ::fsync(fd.Get()) != 0) {
    ThrowWriteError(target, "flushing the temporary file failed",
                    Injected(failure, AtomicFile::FailPoint::Sync) ? EIO : errno);
  }
  // Some file systems report a failed write only on close, so its result counts too.
  if (int error = fd.Close()) ThrowWriteError(target, "closing the temporary file failed", error);
}

// A rename or deletion is a change to the folder, and flushing the file alone does not make it
// last. A throw from here does not mean the change was undone.
void SyncFolder(const fs::path& target, const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
    ThrowWriteError(target, "the new content is in place, but flushing its folder failed", errno);
  }
}

// The errors that mean a link cannot be made here, such as a file system without links or a file
// at its link limit. For these the caller copies instead, and other errors stop the write.
bool HardLinksUnsupported(int error) {
  return error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
         error == ENOSYS;
}

std::string TimestampUtc() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // tm_year counts from 1900 and tm_mon from 0. The zero padding makes names sort by time.
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                     utc.tm_min, utc.tm_sec);
}

bool PathExists(const fs::path& path) {
  struct stat info;
  // lstat looks at the name itself, so a symbolic link counts even when its target is gone.
  return ::lstat(path.c_str(), &info) == 0;
}

// The process id in a temporary file's name "<prefix><pid>-<n>", or 0 when fileName is not one.
pid_t TemporaryOwner(std::string_view fileName, std::string_view prefix) {
  if (fileName.size() <= prefix.size() || fileName.substr(0, prefix.size()) != prefix) return 0;
  std::string_view rest = fileName.substr(prefix.size());
  const auto dash = rest.find('-');
  // Both numbers must be present, and the id may have at most 9 digits, so the conversion below
  // cannot overflow. With the prefix "save.dat.tmp-", "save.dat.tmp-1234-0" gives 1234, while
  // "save.dat.tmp-1234" and "save.dat.tmp--0" give 0.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return 0;
  auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Signal 0 delivers nothing and only checks for the process. An error other than ESRCH, such as
// EPERM for another user's process, means that it exists.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Deletes the temporary files of path that writers killed mid-write have left behind. A file of
// this process or of one that still runs may belong to a write in progress and stays. Best
// effort: what cannot be listed or deleted stays too.
void RemoveLeftoverTemporaries(const fs::path& path, const fs::path& folder) {
  const std::string name = path.filename().string();
  const std::string prefixes[] = {name + ".tmp-", name + ".bak.tmp-"};
  struct CloseDir {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
  if (!dir) return;
  // Names are gathered first and deleted after the listing, so the folder does not change while it
  // is being read.
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view entryName = entry->d_name;
    for (const std::string& prefix : prefixes) {
      const pid_t owner = TemporaryOwner(entryName, prefix);
      // The test for a positive id also keeps 0 away from kill, where it would mean the whole
      // process group.
      if (owner > 0 && owner != ::getpid() && !ProcessRuns(owner)) leftovers.emplace_back(entryName);
    }
  }
  for (const std::string& leftover : leftovers) ::unlink((folder / leftover).c_str());
}

}  // namespace

fs::path AtomicFile::BackupPath(const fs::path& path) {
  fs::path backup = path;
  // Appended to the full name: "save.dat" becomes "save.dat.bak".
  backup += ".bak";
  return backup;
}

// Until the final rename, a throw leaves the target as it was. The backup may already have been
// renewed by then, in which case it holds the same content as the target.
void AtomicFile::WriteAtomic(const fs::path& path, ByteView bytes, fs::perms mode) {
  // Taken before any other step, so a planted failure is used up even if this write fails earlier
  // for a real reason.
  const std::optional<InjectedFailure> failure = TakeInjectedFailure(path);
  const fs::path folder = FolderOf(path);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) ThrowWriteError(path, "cannot create its folder", ec.value());
  RemoveLeftoverTemporaries(path, folder);

  TempFiles temps;
  const fs::path temp = UniqueSibling(path, ".tmp");
  temps.Add(temp);
  WriteDurable(path, temp, bytes, mode, failure);

  // Keep the current content as the backup: a hard link costs no copy, and the target itself
  // stays in place until the rename below replaces it in one step.
  if (PathExists(path)) {
    if (Injected(failure, FailPoint::Backup)) ThrowWriteError(path, "keeping the previous copy failed", EIO);
    const fs::path backupTemp = UniqueSibling(path, ".bak.tmp");
    temps.Add(backupTemp);
    // The link names the same file as the target. The later rename only gives the target's name to
    // another file, so the old content lives on under the backup's name.
    if (::link(path.c_str(), backupTemp.c_str()) != 0) {
      if (!HardLinksUnsupported(errno)) ThrowWriteError(path, "keeping the previous copy failed", errno);
      // The copy gets no planted failure, so a Write or Sync failure strikes only the new content.
      WriteDurable(path, backupTemp, ReadAll(path), mode, std::nullopt);
    }
    KillIfInjected(failure, FailPoint::Backup);
    // The link is made under a temporary name first because link does not replace an existing
    // file, while rename swaps the old backup for the new one in one step.
    if (::rename(backupTemp.c_str(), BackupPath(path).c_str()) != 0) {
      ThrowWriteError(path, "keeping the previous copy failed", errno);
    }
    // When the backup already is the current file (a writer was killed after keeping it), the
    // rename does nothing and the temporary name stays: drop it.
    ::unlink(backupTemp.c_str());
  }

  KillIfInjected(failure, FailPoint::Replace);
  if (Injected(failure, FailPoint::Replace)) ThrowWriteError(path, "replacing the file failed", EIO);
  if (::rename(temp.c_str(), path.c_str()) != 0) ThrowWriteError(path, "replacing the file failed", errno);
  // The temporary name is gone after the rename, so there is nothing left to delete if the folder
  // flush throws.
  temps.Release();
  SyncFolder(path, folder);
}

// The largest size stands for no limit, which also turns off the regular-file check.
Bytes AtomicFile::ReadAll(const fs::path& path) { return ReadAll(path, std::numeric_limits<std::size_t>::max()); }

// System errors throw StorageError, while a file refused for its kind or size throws
// UnreadableFileError, so callers can tell them apart.
Bytes AtomicFile::ReadAll(const fs::path& path, std::size_t maxBytes) {
  auto fail = [&](int error) -> void {
    throw StorageError(fmt::format("cannot read '{}': {}", path.string(), OsError(error)));
  };
  auto refuse = [&](const std::string& why) -> void {
    throw UnreadableFileError(path, fmt::format("cannot read '{}': {}", path.string(), why));
  };
  // Bounded: opened without blocking, so that a pipe is refused rather than waited for (a regular
  // file reads the same either way).
  const bool bounded = maxBytes != std::numeric_limits<std::size_t>::max();
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (bounded ? O_NONBLOCK : 0)));
  if (fd.Get() < 0) fail(errno);
  Bytes bytes;
  struct stat info;
  if (::fstat(fd.Get(), &info) != 0) fail(errno);
  if (bounded && !S_ISREG(info.st_mode)) refuse("it is not a regular file");
  if (bounded && static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    refuse(fmt::format("it holds more than {} bytes", maxBytes));
  // The reported size only saves reallocations. The loop reads to the end whatever it says, as
  // some special files report 0 and still have content.
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) break;
    // Checked again while reading, as the file may have grown since fstat. With a limit of 10 and
    // 8 bytes held, 2 more are accepted and 3 are refused.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
      refuse(fmt::format("it holds more than {} bytes", maxBytes));
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

// A file that is already missing gives false, not an error. The backup is left in place.
bool AtomicFile::Remove(const fs::path& path) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return false;
    throw StorageError(fmt::format("cannot delete '{}': {}", path.string(), OsError(errno)));
  }
  SyncFolder(path, FolderOf(path));
  return true;
}

fs::path AtomicFile::SetAside(const fs::path& path, std::string_view tag) {
  if (!PathExists(path)) {
    throw StorageError(fmt::format("cannot set '{}' aside: {}", path.string(), OsError(ENOENT)));
  }
  fs::path base = path;
  base += fmt::format(".{}-{}", tag, TimestampUtc());
  fs::path aside = base;
  // rename would silently replace an existing file, so a free name is looked for: the plain one
  // first, then "-2", "-3" and so on.
  for (int n = 2; PathExists(aside); ++n) {
    aside = base;
    aside += fmt::format("-{}", n);
  }
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    throw StorageError(fmt::format("cannot set '{}' aside as '{}': {}", path.string(), aside.string(), OsError(errno)));
  }
  // The new name is in the same folder, so one flush covers both the name that went and the one
  // that came.
  SyncFolder(aside, FolderOf(path));
  return aside;
}

void AtomicFile::FailNextWrite(const fs::path& path, FailPoint point, std::size_t afterBytes) {
  std::lock_guard lock(g_failureMutex);
  // Assignment replaces an earlier plan for the same path, so at most one is waiting per file.
  InjectedFailures()[FailureKey(path)] = InjectedFailure{point, afterBytes};
}

void AtomicFile::KillAtNextWrite(const fs::path& path, FailPoint point, std::size_t afterBytes) {
  std::lock_guard lock(g_failureMutex);
  // The last field turns the planned I/O error into a kill of the whole process, so this is for a
  // process that may be lost.
  InjectedFailures()[FailureKey(path)] = InjectedFailure{point, afterBytes, true};
}

void AtomicFile::ClearInjectedFailures() {
  std::lock_guard lock(g_failureMutex);
  InjectedFailures().clear();
}

}  // namespace eng
