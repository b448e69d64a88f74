/*
 * Drives file replacement against real files in a temporary folder, then checks both the contents
 * and the exact list of names left behind. A write goes through a temporary file, a flush, a copy
 * of the previous content kept as a backup, and a replacing rename. The parameterised suites stop
 * it at those steps, either by an injected error or by killing a child process. Both arm the stop
 * by path just before calling the write, and the armed state lives in AtomicFile itself, not in
 * the fixture. The remaining tests cover bounded reads, permissions, error texts, setting files
 * aside and removal.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/storage/StorageError.h"
#include "engine/storage/UnreadableFileError.h"
#include "tests/engine/storage/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using eng::AtomicFile;
using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Gives each test its own folder, and disarms injected failures afterwards because they are static
// state that would outlive the test. InjectedFailureAppliesToItsPathOnly, for one, ends with a
// failure still armed.
class AtomicFileTest : public ::testing::Test {
 protected:
  void TearDown() override { AtomicFile::ClearInjectedFailures(); }
  TempFolder folder_;
};

TEST_F(AtomicFileTest, WritesReplaceContentAndKeepThePreviousCopy) {
  const auto file = folder_ / "save.dat";
  AtomicFile::WriteAtomic(file, eng::AsBytes("first"));
  EXPECT_EQ(eng::ToText(AtomicFile::ReadAll(file)), "first");
  // A first write has no earlier content to keep, so no backup appears.
  EXPECT_THAT(folder_.Entries(), ElementsAre("save.dat"));

  AtomicFile::WriteAtomic(file, eng::AsBytes("second"));
  // The backup is one generation deep: this write moves "second" into it, and "first" is gone.
  AtomicFile::WriteAtomic(file, eng::AsBytes("third, longer than the others"));
  EXPECT_EQ(ReadText(file), "third, longer than the others");
  EXPECT_EQ(ReadText(AtomicFile::BackupPath(file)), "second");
  EXPECT_THAT(folder_.Entries(), ElementsAre("save.dat", "save.dat.bak"));  // no temporary file left

  // Empty content is a valid write: the file then exists with no bytes, and reading it gives an
  // empty result, not an error.
  AtomicFile::WriteAtomic(file, {});
  EXPECT_TRUE(AtomicFile::ReadAll(file).empty());
}

TEST_F(AtomicFileTest, CreatesMissingFolders) {
  // Neither "a" nor "a/b" exists yet, so the write has to create both levels.
  const auto file = folder_ / "a" / "b" / "prefs.json";
  AtomicFile::WriteAtomic(file, eng::AsBytes("x"));
  EXPECT_EQ(ReadText(file), "x");
}

// A file from outside, read with a bound: only a regular file up to the bound, refused before
// anything is read (a pipe with no writer would block, /dev/zero would never end).
TEST_F(AtomicFileTest, ABoundedReadTakesOnlyRegularFilesUpToTheBound) {
  const auto fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  WriteText(folder_ / "ten", "0123456789");
  // The bound is inclusive: ten bytes pass with a bound of 10, and the same file is refused below
  // with a bound of 9.
  EXPECT_EQ(eng::ToText(AtomicFile::ReadAll(folder_ / "ten", 10)), "0123456789");
  for (const auto& [path, why] : std::vector<std::pair<std::filesystem::path, std::string>>{
           {folder_.Path(), "it is not a regular file"},
           {"/dev/zero", "it is not a regular file"},
           {fifo, "it is not a regular file"},
           {folder_ / "ten", "it holds more than 9 bytes"},
           {folder_ / "missing", "No such file"},
       }) {
    try {
      AtomicFile::ReadAll(path, 9);
      // Records the failure without leaving the test, so the remaining paths are still tried.
      ADD_FAILURE() << "read " << path;
    } catch (const eng::StorageError& e) {
      EXPECT_THAT(e.what(), HasSubstr("cannot read '" + path.string() + "': " + why));
      // A refused file is unusable content (a save sets it aside); a missing one is not.
      EXPECT_EQ(dynamic_cast<const eng::UnreadableFileError*>(&e) != nullptr, path != folder_ / "missing") << path;
    }
  }
}

// One point at which a write is stopped. The name becomes the test's suffix, afterBytes tells how
// far the Write point lets the content get, and step is the text the error must contain; the kill
// suite does not read step.
struct FailureCase {
  const char* name;
  AtomicFile::FailPoint point;
  std::size_t afterBytes;
  const char* step;
};
// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileFailureTest : public AtomicFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AtomicFileFailureTest, FailedWriteLeavesFileAndBackupIntact) {
  const FailureCase& c = GetParam();
  const auto file = folder_ / "save.dat";
  // With the Backup point armed, a first write would never reach it, so nothing would be thrown
  // and the failure would stay armed for the next write.
  if (c.point != AtomicFile::FailPoint::Backup) {  // a first write has no backup step
    AtomicFile::FailNextWrite(file, c.point, c.afterBytes);
    EXPECT_THROW(AtomicFile::WriteAtomic(file, eng::AsBytes("content")), eng::StorageError);
    EXPECT_TRUE(folder_.Entries().empty());
  }
  // Two good writes give the file and its backup different contents, so the checks below can tell
  // which of them a failed write has touched.
  AtomicFile::WriteAtomic(file, eng::AsBytes("old backup"));
  AtomicFile::WriteAtomic(file, eng::AsBytes("good content"));

  AtomicFile::FailNextWrite(file, c.point, c.afterBytes);
  try {
    AtomicFile::WriteAtomic(file, eng::AsBytes("new content that never lands"));
    FAIL() << "the write should have failed";
  } catch (const eng::StorageError& e) {
    EXPECT_THAT(e.what(), HasSubstr(file.string()));
    EXPECT_THAT(e.what(), HasSubstr(c.step));
    // The injected failure is reported with the system's text for EIO, as a real disk error would
    // be.
    EXPECT_THAT(e.what(), HasSubstr("Input/output error"));
  }
  // Replace is the last step, so by then the backup has already been renewed and both files hold
  // "good content". At the earlier points the backup still holds "old backup".
  EXPECT_EQ(ReadText(file), "good content");
  // The backup is either untouched or already holds the good content, never the new bytes.
  EXPECT_EQ(ReadText(AtomicFile::BackupPath(file)),
            c.point == AtomicFile::FailPoint::Replace ? "good content" : "old backup");
  // The failed write also has to remove its own temporary file.
  EXPECT_THAT(folder_.Entries(), ElementsAre("save.dat", "save.dat.bak"));

  // The failure was one-shot.
  AtomicFile::WriteAtomic(file, eng::AsBytes("later"));
  EXPECT_EQ(ReadText(file), "later");
}

// The 5 bytes of HalfWritten are fewer than the 7 of "content" and the 28 of the longer text, so
// the stop falls inside the data in both writes of the test.
INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFailureTest,
                         ::testing::Values(FailureCase{"NothingWritten", AtomicFile::FailPoint::Write, 0, "writing"},
                                           FailureCase{"HalfWritten", AtomicFile::FailPoint::Write, 5, "writing"},
                                           FailureCase{"Flush", AtomicFile::FailPoint::Sync, 0, "flushing"},
                                           FailureCase{"Backup", AtomicFile::FailPoint::Backup, 0, "previous copy"},
                                           FailureCase{"Rename", AtomicFile::FailPoint::Replace, 0, "replacing"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A writer killed at each step: the file keeps its good content, and the temporary files the
// killed process left go with the next write to that path.
class AtomicFileKillTest : public AtomicFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AtomicFileKillTest, NextWriteRemovesTheTemporariesOfAKilledWriter) {
  const FailureCase& c = GetParam();
  const auto file = folder_ / "save.dat";
  AtomicFile::WriteAtomic(file, eng::AsBytes("old backup"));
  AtomicFile::WriteAtomic(file, eng::AsBytes("good content"));

  // The statement runs in a child process, so SIGKILL ends the child and this process can inspect
  // the files it left. The exit with 0 is reached only if the kill did not happen, and then the
  // signal check fails.
  EXPECT_EXIT(
      {
        AtomicFile::KillAtNextWrite(file, c.point, c.afterBytes);
        AtomicFile::WriteAtomic(file, eng::AsBytes("new content that never lands"));
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(ReadText(file), "good content");
  std::vector<std::string> leftovers;
  for (const std::string& name : folder_.Entries())
    if (name != "save.dat" && name != "save.dat.bak") leftovers.push_back(name);
  // Fatal, because the lines below take the first leftover. It also proves that the kill came
  // while a temporary file existed.
  ASSERT_FALSE(leftovers.empty());
  for (const std::string& name : leftovers) EXPECT_THAT(name, MatchesRegex(R"(save\.dat(\.bak)?\.tmp-[0-9]+-[0-9]+)"));
  // Skips the five characters of ".tmp-" and keeps the rest, which is the process id together with
  // the number after it: "save.dat.tmp-4321-1" gives "4321-1".
  const std::string deadPid = leftovers[0].substr(leftovers[0].find(".tmp-") + 5);

  // Temporaries of a running process (this one) or of another file are not touched.
  const std::string live = "save.dat.tmp-" + std::to_string(::getpid()) + "-999";
  // Carries the dead writer's own suffix, so only the different file name in front can spare it
  // from the cleanup.
  const std::string other = "prefs.json.tmp-" + deadPid;
  WriteText(folder_ / live, "a write in progress");
  WriteText(folder_ / other, "another file's");
  AtomicFile::WriteAtomic(file, eng::AsBytes("later"));
  EXPECT_EQ(ReadText(file), "later");
  // The comparison below is by position, so the expected names are sorted into the order in which
  // the folder lists them. The killed writer's leftovers are absent from the list.
  std::vector<std::string> expected = {other, "save.dat", "save.dat.bak", live};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.Entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileKillTest,
                         ::testing::Values(FailureCase{"HalfWritten", AtomicFile::FailPoint::Write, 5, ""},
                                           FailureCase{"BeforeFlush", AtomicFile::FailPoint::Sync, 0, ""},
                                           FailureCase{"BackupLinked", AtomicFile::FailPoint::Backup, 0, ""},
                                           FailureCase{"BeforeRename", AtomicFile::FailPoint::Replace, 0, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AtomicFileTest, FilesGetExactlyTheirPermissions) {
  // This mask would cut 0644 down to 0600 if the mode were only passed at creation, so the test
  // shows that the requested bits are set regardless of it. The mask belongs to the whole process
  // and is put back before the first ASSERT, which could leave the test early.
  const mode_t oldMask = ::umask(077);
  const auto file = folder_ / "shipped.bytes";
  AtomicFile::WriteAtomic(file, eng::AsBytes("x"), std::filesystem::perms(0644));
  AtomicFile::WriteAtomic(folder_ / "save.dat", eng::AsBytes("x"));
  ::umask(oldMask);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Masks off the file type bits of st_mode and keeps the permission bits, including setuid,
  // setgid and sticky.
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  ASSERT_EQ(::stat((folder_ / "save.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(AtomicFileTest, InjectedFailureAppliesToItsPathOnly) {
  // This failure is never used up, since nothing writes to "one"; the fixture's TearDown clears
  // it.
  AtomicFile::FailNextWrite(folder_ / "one", AtomicFile::FailPoint::Write);
  AtomicFile::WriteAtomic(folder_ / "two", eng::AsBytes("fine"));
  EXPECT_EQ(ReadText(folder_ / "two"), "fine");
}

TEST_F(AtomicFileTest, ReadErrorsNameTheFileAndTheCause) {
  const auto missing = folder_ / "missing.json";
  try {
    AtomicFile::ReadAll(missing);
    FAIL();
  } catch (const eng::StorageError& e) {
    EXPECT_THAT(e.what(), HasSubstr(missing.string()));
    EXPECT_THAT(e.what(), HasSubstr("No such file"));
  }
  EXPECT_THROW(AtomicFile::ReadAll(folder_.Path()), eng::StorageError);  // a folder
}

TEST_F(AtomicFileTest, WriteOverAFolderFailsAndNamesTheFile) {
  const auto target = folder_ / "dir";
  std::filesystem::create_directory(target);
  // A file inside shows that the folder was neither replaced nor emptied by the failed write.
  WriteText(target / "inside", "kept");
  try {
    AtomicFile::WriteAtomic(target, eng::AsBytes("x"));
    FAIL();
  } catch (const eng::StorageError& e) {
    EXPECT_THAT(e.what(), HasSubstr(target.string()));
  }
  EXPECT_EQ(ReadText(target / "inside"), "kept");
  EXPECT_THAT(folder_.Entries(), ElementsAre("dir"));
}

TEST_F(AtomicFileTest, SetAsideKeepsContentUnderAFreshName) {
  const auto file = folder_ / "prefs.json";
  WriteText(file, "one");
  const auto first = AtomicFile::SetAside(file, "corrupt");
  WriteText(file, "two");
  // Both calls can fall close together, so equal digit groups are possible; the optional last
  // number in the pattern below leaves room for a distinct name.
  const auto second = AtomicFile::SetAside(file, "corrupt");

  EXPECT_THAT(first.filename().string(), MatchesRegex(R"(prefs\.json\.corrupt-[0-9]{8}-[0-9]{6}(-[0-9]+)?)"));
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadText(first), "one");
  EXPECT_EQ(ReadText(second), "two");
  EXPECT_FALSE(std::filesystem::exists(file));
  // Setting aside moves the file, so a third call finds nothing at the path and throws.
  EXPECT_THROW(AtomicFile::SetAside(file, "corrupt"), eng::StorageError);
}

TEST_F(AtomicFileTest, RemoveReportsWhetherThereWasAFile) {
  const auto file = folder_ / "f";
  WriteText(file, "x");
  EXPECT_TRUE(AtomicFile::Remove(file));
  // A missing file is an ordinary answer here, false, and not an error.
  EXPECT_FALSE(AtomicFile::Remove(file));
}

}  // namespace
