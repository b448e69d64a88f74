/*
 * Checks where the game finds its content and keeps its data, by pointing environment variables
 * and options at a temporary folder. Resolve picks both folders and creates the data folder if
 * needed, while the Find functions answer for one folder at a time. An explicit option beats the
 * environment, which beats the places worked out from HOME or from the executable's path. The
 * process environment is shared state, so the fixture saves and restores it around each test.
 */
#include "engine/config/DataFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/config/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Sets the environment the folders are found from, and puts it back afterwards.
class DataFoldersTest : public ::testing::Test {
 protected:
  // Clears the variables so that the machine's own settings can't leak in, then moves HOME into
  // the temporary folder so that the fallback stays out of the real one.
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The text is copied because setenv and unsetenv may invalidate what getenv returned. An
      // unset variable is kept as nullopt, apart from one set to an empty string.
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("HOME", (dir_.Path() / "home").c_str(), 1);
  }
  void TearDown() override {
    // Relies on saved_ having one entry per name, in the order of kNames.
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kNames[i]);
      }
    }
  }
  // Filesystem errors derive from runtime_error too, so they are also returned as text. The marker
  // for success matches none of the expected messages, so a missing error fails the test.
  static std::string ErrorOf(const eng::DataFolderOptions& options) {
    try {
      eng::DataFolders::Resolve(options);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "<no error>";
  }

  static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "QUILLFEN_CONTENT"};
  std::vector<std::optional<std::string>> saved_;
  test::TempFolder dir_;
};

TEST_F(DataFoldersTest, PersistentFolderFromDataDirThenXdgThenHome) {
  const auto home = dir_.Path() / "home" / ".local" / "share" / "quillfen";
  EXPECT_EQ(eng::DataFolders::Resolve().PersistentDataPath(), home);
  EXPECT_TRUE(fs::is_directory(home));

  ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  EXPECT_EQ(eng::DataFolders::FindPersistentDataFolder({}), home);

  ::setenv("XDG_DATA_HOME", (dir_.Path() / "xdg").c_str(), 1);
  const auto folders = eng::DataFolders::Resolve();
  EXPECT_EQ(folders.PersistentDataPath(), dir_.Path() / "xdg" / "quillfen");
  EXPECT_TRUE(fs::is_directory(folders.PersistentDataPath()));

  eng::DataFolderOptions options;
  options.dataDir = dir_.Path() / "given" / "deep";
  EXPECT_EQ(eng::DataFolders::Resolve(options).PersistentDataPath(), *options.dataDir);
  EXPECT_TRUE(fs::is_directory(*options.dataDir));
}

TEST_F(DataFoldersTest, DataFolderThatCannotBeMadeIsAnError) {
  eng::DataFolderOptions options;
  // The parent is a regular file, so no folder can be made below it.
  options.dataDir = dir_.Write("a-file", "x") / "data";
  EXPECT_THAT(ErrorOf(options), HasSubstr("cannot create data folder " + options.dataDir->string()));
}

TEST_F(DataFoldersTest, ANewDataFolderIsPrivateAndOneThatCannotBeWrittenIsReported) {
  testing_support::LogCapture logs;
  // Under this mask an ordinary mkdir would give 0755, so finding 0700 shows that the mode was
  // chosen on purpose. A stricter mask inherited from the shell could hide the difference.
  const mode_t oldMask = ::umask(022);
  eng::DataFolderOptions options;
  options.dataDir = dir_.Path() / "made" / "data";
  EXPECT_TRUE(eng::DataFolders::Resolve(options).CheckWritable());
  ::umask(oldMask);
  // Both levels were missing, and the parent made along the way must be as private as the folder
  // itself.
  for (const fs::path& folder : {*options.dataDir, dir_.Path() / "made"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_TRUE(fs::is_empty(*options.dataDir));  // the write check leaves nothing behind
  EXPECT_TRUE(logs.Texts(eng::LogLevel::Warning).empty());

  // No user, root included, can make a file in /proc.
  options.dataDir = "/proc";
  // The folder exists, so Resolve accepts it; the failure shows in the write check, as false and
  // one warning.
  EXPECT_FALSE(eng::DataFolders::Resolve(options).CheckWritable());
  const auto warnings = logs.Texts(eng::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("The data folder /proc cannot be written"));
}

TEST_F(DataFoldersTest, ContentFolderSearchOrder) {
  const auto explicitDir = dir_.Path() / "explicit";
  const auto envDir = dir_.Path() / "env";
  const auto installed = dir_.Path() / "usr" / "share" / "quillfen" / "content";
  const auto tree = dir_.Path() / "repo" / "content";
  // The candidates exist from the start, so the results below show which one is preferred, not
  // which one happens to be there.
  for (const auto& d : {explicitDir, envDir, installed, tree}) fs::create_directories(d);

  eng::DataFolderOptions options;
  // No file is made at these executable paths; they serve as starting points. Here the search
  // climbs from bin through dev and build to repo, where it meets content.
  options.executable = dir_.Path() / "repo" / "build" / "dev" / "bin" / "quillfen";
  EXPECT_EQ(eng::DataFolders::FindContentFolder(options), tree);
  options.executable = dir_.Path() / "usr" / "bin" / "quillfen";
  EXPECT_EQ(eng::DataFolders::FindContentFolder(options), installed);
  options.executable = dir_.Path() / "elsewhere" / "quillfen";
  // With nothing near the executable, the source folder compiled into the program is the last
  // resort.
  EXPECT_EQ(eng::DataFolders::FindContentFolder(options), fs::path(QUILLFEN_SOURCE_DIR "/content").lexically_normal());

  ::setenv("QUILLFEN_CONTENT", envDir.c_str(), 1);
  EXPECT_EQ(eng::DataFolders::FindContentFolder(options), envDir);
  // The variable is still set here, so this shows the option winning over it.
  options.contentDir = explicitDir;
  const auto folders = eng::DataFolders::Resolve(options);
  EXPECT_EQ(folders.ContentPath(), explicitDir);
  EXPECT_EQ(folders.StreamingAssetsPath(), explicitDir / "StreamingAssets");
}

TEST_F(DataFoldersTest, NamedContentFolderMustExist) {
  eng::DataFolderOptions options;
  options.contentDir = dir_.Path() / "nope";
  EXPECT_THAT(ErrorOf(options), HasSubstr("content folder " + options.contentDir->string() + " does not exist"));
  // The option has to go first, or it would hide the variable.
  options.contentDir.reset();
  ::setenv("QUILLFEN_CONTENT", (dir_.Path() / "gone").c_str(), 1);
  EXPECT_THAT(ErrorOf(options), HasSubstr("(from QUILLFEN_CONTENT) does not exist"));
}

}  // namespace
