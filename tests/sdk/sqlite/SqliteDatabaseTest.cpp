// The stand-ins' database files (the store's ledger with its receipt key, the cloud's documents)
// are private as the rest of the data folder: the file and every journal SQLite makes beside it.
#include "sdk/sqlite/SqliteDatabase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

unsigned Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

TEST(SqliteDatabaseTest, TheFileAndItsJournalsAreOnlyItsOwnersWhateverTheUmask) {
  const fs::path folder = fs::temp_directory_path() / ("quillfen-sqlite-" + std::to_string(::getpid()));
  for (const mode_t mask : {mode_t{022}, mode_t{000}}) {
    for (const char* journal : {"DELETE", "WAL"}) {
      SCOPED_TRACE(std::to_string(mask) + " " + journal);
      fs::remove_all(folder);
      fs::create_directories(folder);
      const fs::path file = folder / "store.sqlite";
      const mode_t oldMask = ::umask(mask);
      {
        sdk::SqliteDatabase db(file, "store ledger");
        db.Exec((std::string("PRAGMA journal_mode=") + journal).c_str());
        // Inside a write transaction the journal is on disk.
        db.Exec("BEGIN; CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('receipt')");
        EXPECT_EQ(Mode(file), 0600u);
        if (std::string(journal) == "WAL") {
          EXPECT_EQ(Mode(folder / "store.sqlite-wal"), 0600u);
          EXPECT_EQ(Mode(folder / "store.sqlite-shm"), 0600u);
        } else {
          EXPECT_EQ(Mode(folder / "store.sqlite-journal"), 0600u);
        }
        db.Exec("COMMIT");
      }
      ::umask(oldMask);
    }
  }
  // A file an older version left readable by others becomes private when it is opened.
  const fs::path older = folder / "cloud.sqlite";
  std::ofstream(older).close();
  fs::permissions(older, fs::perms(0644));
  sdk::SqliteDatabase(older, "cloud database").Exec("CREATE TABLE IF NOT EXISTS t (x TEXT)");
  EXPECT_EQ(Mode(older), 0600u);
  fs::remove_all(folder);
}

}  // namespace
