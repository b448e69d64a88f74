/*
 * Decides which folders hold the player's data and the game's content, and creates the data
 * folder. Each search runs from the most explicit source to the most general one; a content folder
 * named by option or environment must exist, while the last fallback is returned without a check.
 * Resolving creates the data folder before it looks for content, so a failed content search can
 * leave a new data folder behind. Whether the folder can be written is a separate question,
 * answered with a warning instead of an exception.
 */
#include "engine/config/DataFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

#ifndef QUILLFEN_SOURCE_DIR
// When the build does not set the source folder, the last content fallback is relative to the
// current directory.
#define QUILLFEN_SOURCE_DIR "."
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "quillfen";

// A variable set to an empty string counts as unset, so callers go on to their next source.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// If the absolute path cannot be worked out, the path is kept as given. Normalising works on the
// text alone and does not resolve symbolic links.
fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  auto absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

fs::path HomeFolder() {
  if (auto home = Env("HOME")) return *home;
  // Covers processes started without HOME. The entry belongs to the C library and may be
  // overwritten by later calls, so its folder is copied into a path at once.
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir) {
    return entry->pw_dir;
  }
  throw std::runtime_error(
      "cannot find the home folder for the data folder: set HOME or XDG_DATA_HOME, or pass --data-dir");
}

// Creates folder and its missing parents, each readable only by its owner (0700).
void CreatePrivateFolders(const fs::path& folder, std::error_code& ec) {
  std::vector<fs::path> missing;
  // Climbs to the nearest existing ancestor and collects what is missing. If only /h exists,
  // /h/.local/share gives the list share, .local, which is then created in reverse so that parents
  // come first.
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    if (ec) return;
    missing.push_back(p);
    // The root is its own parent, so without this stop the climb would not end.
    if (p == p.parent_path()) break;
  }
  if (ec) return;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // Another process may create the same folder between the climb and this call, so EEXIST is no
    // error here; Resolve checks afterwards that the final path really is a folder.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      ec = std::error_code(errno, std::generic_category());
      return;
    }
  }
}

// Why no file can be made in folder, or nothing when one can.
std::optional<std::string> WriteProblem(const fs::path& folder) {
  // The process id in the name keeps instances that start together from using the same probe file.
  const fs::path probe = folder / fmt::format(".write-check-{}", ::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return std::nullopt;
    return std::error_code(errno, std::generic_category()).message();
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

fs::path ExecutablePath(const DataFolderOptions& options) {
  if (options.executable) return *options.executable;
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

}  // namespace

fs::path DataFolders::FindPersistentDataFolder(const DataFolderOptions& options) {
  if (options.dataDir) {
    if (options.dataDir->empty()) throw std::runtime_error("the data folder given with --data-dir is empty");
    return Absolute(*options.dataDir);
  }
  if (auto xdg = Env("XDG_DATA_HOME")) {
    const fs::path base = *xdg;
    if (base.is_absolute()) return (base / kAppFolder).lexically_normal();
    Log::Warning("[DataFolders] XDG_DATA_HOME is not an absolute path and is ignored: {}", *xdg);
  }
  return Absolute(HomeFolder() / ".local" / "share" / kAppFolder);
}

fs::path DataFolders::FindContentFolder(const DataFolderOptions& options) {
  if (options.contentDir) {
    const auto folder = Absolute(*options.contentDir);
    if (!IsFolder(folder)) throw std::runtime_error(fmt::format("content folder {} does not exist", folder.string()));
    return folder;
  }
  if (auto env = Env("QUILLFEN_CONTENT")) {
    const auto folder = Absolute(*env);
    if (!IsFolder(folder)) {
      throw std::runtime_error(
          fmt::format("content folder {} (from QUILLFEN_CONTENT) does not exist", folder.string()));
    }
    return folder;
  }
  const auto exe = ExecutablePath(options);
  if (!exe.empty()) {
    const auto exeDir = Absolute(exe).parent_path();
    // For a program in /src/build/debug/bin these become /src/build/debug/share/quillfen/content
    // and then /src/content.
    for (const auto& candidate :
         {exeDir / ".." / "share" / kAppFolder / "content", exeDir / ".." / ".." / ".." / "content"}) {
      const auto folder = candidate.lexically_normal();
      if (IsFolder(folder)) return folder;
    }
  }
  return (fs::path(QUILLFEN_SOURCE_DIR) / "content").lexically_normal();
}

DataFolders DataFolders::Resolve(const DataFolderOptions& options) {
  DataFolders folders;
  folders.persistent_ = FindPersistentDataFolder(options);
  std::error_code ec;
  CreatePrivateFolders(folders.persistent_, ec);
  // The second test catches a regular file at this path: it exists, so nothing was missing and ec
  // stayed clear.
  if (ec || !IsFolder(folders.persistent_)) {
    throw std::runtime_error(fmt::format("cannot create data folder {}: {}", folders.persistent_.string(),
                                         ec ? ec.message() : std::string("not a folder")));
  }

  folders.content_ = FindContentFolder(options);
  return folders;
}

bool DataFolders::CheckWritable() const {
  const auto problem = WriteProblem(persistent_);
  if (problem) {
    Log::Warning("[DataFolders] The data folder {} cannot be written ({}): the game's progress will not be saved",
                 persistent_.string(), *problem);
  }
  return !problem;
}

}  // namespace eng
