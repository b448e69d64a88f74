#pragma once
// Where the game keeps its files: the persistent data folder (saves, preferences, the device id),
// the content folder (the game's authored data) and the streaming-assets folder inside it.
#include <filesystem>
#include <optional>

namespace eng {

struct DataFolderOptions {
  // --data-dir: the persistent data folder, used as given.
  std::optional<std::filesystem::path> dataDir;
  // An explicit content folder; it must exist.
  std::optional<std::filesystem::path> contentDir;
  // The running program, for finding content next to it; /proc/self/exe when not given.
  std::optional<std::filesystem::path> executable;
};

class DataFolders {
 public:
  // Finds every folder and creates the persistent data folder (and its missing parents) readable
  // only by its owner (0700). Throws std::runtime_error naming the folder (and where its path
  // came from) when one cannot be found or created.
  static DataFolders Resolve(const DataFolderOptions& options = {});

  // The persistent data folder: --data-dir, else $XDG_DATA_HOME/quillfen (an absolute
  // XDG_DATA_HOME only), else ~/.local/share/quillfen. Not created.
  static std::filesystem::path FindPersistentDataFolder(const DataFolderOptions& options);

  // The content folder: the explicit one, else $QUILLFEN_CONTENT (which must exist), else the
  // first existing of <exe dir>/../share/quillfen/content (installed) and <exe dir>/../../../content
  // (a build tree's build/<preset>/bin), else the source tree's content folder.
  static std::filesystem::path FindContentFolder(const DataFolderOptions& options);

  // Whether a file can be made in the persistent data folder; when not, logs one warning naming
  // the folder and why. The program asks once at start, after the log is set up.
  bool CheckWritable() const;

  const std::filesystem::path& PersistentDataPath() const { return persistent_; }
  const std::filesystem::path& ContentPath() const { return content_; }
  // <content folder>/StreamingAssets.
  std::filesystem::path StreamingAssetsPath() const { return content_ / "StreamingAssets"; }

 private:
  std::filesystem::path persistent_;
  std::filesystem::path content_;
};

}  // namespace eng
