/*
 * Tests SaveFile, which keeps named JSON records in one file, plain or encrypted, and either
 * writes on each Save or holds changes in a cache until StoreCachedFile. Records are usually saved
 * through one object and read through another, so that the comparison covers the file and not just
 * memory. An unreadable file must be reported and left alone until SetAside moves it, and a failed
 * write must leave the stored record intact. The static Serialize and WriteFile let a worker
 * thread write a snapshot while the owner goes on changing its cache.
 */
#include "engine/storage/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/CryptoError.h"
#include "engine/storage/UnreadableFileError.h"
#include "tests/engine/storage/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

namespace {

using eng::Bytes;
using eng::SaveFile;
using eng::SaveFileSettings;
using Location = eng::SaveFileSettings::Location;
using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// A sample record with an integer, text, an array and a real number. Its default values differ
// from kRecord, so tests can tell which of the two they got back.
struct Record {
  int stage = 1;
  std::string userName;
  std::vector<int> seeds;
  double multiplier = 1.0;
  // Compares member by member, so a round trip is checked on all fields. A record whose multiplier
  // is NaN would not even equal itself.
  friend bool operator==(const Record&, const Record&) = default;
};
// Generates to_json and from_json from the members listed. A field left out here would not be
// stored and would come back with its default; a listed field missing from the JSON makes the read
// throw.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, stage, userName, seeds, multiplier)

const Record kRecord{42, "플레이어#1234", {7, -3, 2147483647}, 1.35};
constexpr const char* kPassword = "save-password";

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps lines of all levels, since the damage test looks for the tag and not for a level.
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel, std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    eng::Log::SetSink(previousSink_);
    eng::AtomicFile::ClearInjectedFailures();
  }

  // The password is passed even when encrypt is false: the restore test calls EncryptBytes on a
  // store whose own file is plain.
  SaveFileSettings Settings(Location location = Location::File, bool encrypt = false) const {
    return SaveFileSettings{file_, location, encrypt, kPassword};
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "SaveFile.es";
  std::vector<std::string> log_;
  eng::Log::Sink previousSink_;
};

struct Mode {
  const char* name;
  Location location;
  bool encrypt;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class SaveFileModeTest : public SaveFileTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(SaveFileModeTest, RecordsRoundTripThroughTheFile) {
  const auto settings = Settings(GetParam().location, GetParam().encrypt);
  {
    SaveFile save(settings);
    save.Save("UserData", kRecord);
    save.Save("count", 3);
    EXPECT_TRUE(save.KeyExists("UserData"));
    EXPECT_EQ(save.Load<Record>("UserData"), kRecord);
    // Needed in the two Cache modes, where Save alone leaves the disk untouched; with
    // Location::File the call is allowed as well.
    save.StoreCachedFile();
  }
  const std::string stored = ReadText(file_);
  if (GetParam().encrypt) {
    // The encrypted form opens with a readable marker, while field names from the JSON must not be
    // visible.
    EXPECT_THAT(stored, StartsWith("QFE1"));
    EXPECT_THAT(stored, Not(HasSubstr("userName")));
  } else {
    EXPECT_EQ(nlohmann::json::parse(stored)["UserData"]["stage"], 42);
  }

  SaveFile again(settings);
  again.CacheFile();
  EXPECT_EQ(again.Load<Record>("UserData"), kRecord);
  EXPECT_EQ(again.Load<int>("count"), 3);
  // A missing key with a default gives the default; without one, Load throws, as a later test
  // shows.
  EXPECT_EQ(again.Load<int>("missing", -1), -1);

  again.DeleteKey("count");
  EXPECT_FALSE(again.KeyExists("count"));
  again.StoreCachedFile();
  EXPECT_FALSE(SaveFile(settings).KeyExists("count"));
  EXPECT_TRUE(SaveFile(settings).KeyExists("UserData"));
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, SaveFileModeTest,
                         ::testing::Values(Mode{"FilePlain", Location::File, false},
                                           Mode{"FileEncrypted", Location::File, true},
                                           Mode{"CachePlain", Location::Cache, false},
                                           Mode{"CacheEncrypted", Location::Cache, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SaveFileTest, MissingKeysAndWrongTypesNameKeyAndFile) {
  SaveFile save(Settings());
  save.Save("UserData", kRecord);
  // Caught by hand because the message is examined; FAIL() ends the test if nothing is thrown.
  try {
    save.Load<Record>("Other");
    FAIL();
  } catch (const eng::StorageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("'Other'"));
    EXPECT_THAT(e.what(), HasSubstr(file_.string()));
  }
  // A stored value of the wrong shape is an error even when a default is given: the default
  // would otherwise be saved over the real record.
  save.Save("count", "three");
  EXPECT_THROW(save.Load<int>("count", 0), eng::StorageError);
  try {
    // An object stored under the key cannot be read as an int, and the error names the key here
    // too.
    save.Load<int>("UserData");
    FAIL();
  } catch (const eng::StorageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("'UserData'"));
  }
}

TEST_F(SaveFileTest, CacheLocationWritesTheFileOnlyWhenStored) {
  SaveFile save(Settings(Location::Cache));
  save.Save("UserData", kRecord);
  EXPECT_FALSE(save.FileExists());
  save.StoreCachedFile();
  const std::string stored = ReadText(file_);

  Record changed = kRecord;
  changed.stage = 43;
  save.Save("UserData", changed);
  // Deleting a key that does not exist is no error, and in Cache mode it does not write either.
  save.DeleteKey("other");
  EXPECT_EQ(ReadText(file_), stored);
  EXPECT_EQ(save.Load<Record>("UserData"), changed);

  // A cache that was never filled reads the file first, so storing it keeps what is there.
  SaveFile fresh(Settings(Location::Cache));
  // This first access loads the file with stage 42; stage 43 exists only in the cache of the other
  // object.
  fresh.Save("Extra", 1);
  fresh.StoreCachedFile();
  // Read with Location::File, so the result does not depend on either cache.
  EXPECT_EQ(SaveFile(Settings()).Load<Record>("UserData"), kRecord);
  EXPECT_EQ(SaveFile(Settings()).Load<int>("Extra"), 1);

  // CacheFile drops what was not stored.
  save.CacheFile();
  EXPECT_EQ(save.Load<Record>("UserData"), kRecord);
  // Extra was written by the other object, so finding it proves that the cache was read again from
  // disk.
  EXPECT_TRUE(save.KeyExists("Extra"));
}

TEST_F(SaveFileTest, DeleteFileEmptiesFileAndCache) {
  SaveFile save(Settings(Location::Cache));
  save.Save("UserData", kRecord);
  save.StoreCachedFile();
  save.DeleteFile();
  EXPECT_FALSE(save.FileExists());
  EXPECT_FALSE(save.KeyExists("UserData"));
  EXPECT_FALSE(SaveFile(Settings()).KeyExists("UserData"));
  // The raw bytes have no empty form to fall back on: a missing file is an error here, while
  // KeyExists just answers false.
  EXPECT_THROW(save.LoadRawBytes(), eng::StorageError);
  save.DeleteFile();  // nothing to delete is fine
}

// Each case damages a stored file in its own way; the file must be reported and kept.
struct Damage {
  const char* name;
  bool encrypt;
  // Gets the stored text and returns what to write in its place; some cases ignore the input and
  // supply a whole file of their own.
  std::function<std::string(const std::string&)> apply;
  // A fragment that the error message must contain.
  const char* problem;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class SaveFileDamageTest : public SaveFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SaveFileDamageTest, UnreadableFileIsReportedNeverOverwrittenAndCanBeSetAside) {
  const Damage& damage = GetParam();
  // Location::File writes within Save, so this temporary needs no StoreCachedFile.
  SaveFile(Settings(Location::File, damage.encrypt)).Save("UserData", kRecord);
  const std::string bad = damage.apply(ReadText(file_));
  WriteText(file_, bad);

  for (Location location : {Location::File, Location::Cache}) {
    SaveFile save(Settings(location, damage.encrypt));
    try {
      save.CacheFile();
      FAIL() << "read a damaged file";
    } catch (const eng::UnreadableFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(file_.string()));
      EXPECT_THAT(e.what(), HasSubstr(damage.problem));
      EXPECT_THAT(e.what(), Not(HasSubstr(kPassword)));
      EXPECT_EQ(e.Path(), file_);
    }
    // Nothing that would write over it goes through.
    EXPECT_THROW(save.Save("UserData", Record{}), eng::UnreadableFileError);
    EXPECT_THROW(save.StoreCachedFile(), eng::UnreadableFileError);
    EXPECT_THROW(save.DeleteKey("UserData"), eng::UnreadableFileError);
    // Throws instead of answering false, so a caller cannot mistake a damaged file for one without
    // the record.
    EXPECT_THROW(save.KeyExists("UserData"), eng::UnreadableFileError);
    EXPECT_THROW(save.SerializeCache(), eng::UnreadableFileError);
    EXPECT_EQ(ReadText(file_), bad);
  }
  EXPECT_THAT(log_, Contains(HasSubstr("[SaveFile]")));

  SaveFile save(Settings(Location::Cache, damage.encrypt));
  // Works on a store that has not read the file yet. It renames the file and returns the new path,
  // after which the store behaves as if no file had existed.
  const auto aside = save.SetAside();
  EXPECT_THAT(aside.filename().string(), StartsWith("SaveFile.es.unreadable-"));
  EXPECT_EQ(ReadText(aside), bad);
  EXPECT_FALSE(save.KeyExists("UserData"));
  save.Save("UserData", Record{});
  save.StoreCachedFile();
  EXPECT_EQ(SaveFile(Settings(Location::File, damage.encrypt)).Load<Record>("UserData"), Record{});
  // Checked again after a new file was written, since storing must not reuse the name of the one
  // set aside.
  EXPECT_EQ(ReadText(aside), bad);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveFileDamageTest,
    ::testing::Values(
        Damage{"WrongPassword", true,
               [](const std::string&) {
                 // Well-formed encrypted content, so the password is the one thing that does not
                 // fit.
                 const Bytes other = eng::Crypto::Encrypt(eng::AsBytes("{}"), "another password");
                 return eng::ToText(other);
               },
               "could not be decrypted"},
        Damage{"Truncated", true, [](const std::string& s) { return s.substr(0, s.size() - 10); }, "decrypted"},
        Damage{"TamperedByte", true,
               [](const std::string& s) {
                 std::string tampered = s;
                 // Flipping one bit is certain to change the byte, and one changed byte must be
                 // enough to make decryption fail.
                 tampered[tampered.size() / 2] = static_cast<char>(tampered[tampered.size() / 2] ^ 0x20);
                 return tampered;
               },
               "decrypted"},
        Damage{"PlainTruncated", false, [](const std::string& s) { return s.substr(0, s.size() / 2); }, "parse error"},
        Damage{"NotAnObject", false, [](const std::string&) { return std::string("[1,2,3]"); }, "not a JSON object"},
        Damage{"ForeignEncryptedWhilePlain", false,
               [](const std::string&) { return eng::ToText(eng::Crypto::Encrypt(eng::AsBytes("{}"), "x")); },
               "could not be decrypted"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SaveFileTest, EncryptedFileNeedsItsPassword) {
  SaveFile(Settings(Location::File, true)).Save("UserData", kRecord);
  // Encryption off with an empty password is a valid setting; the mismatch shows when the file is
  // first read, in KeyExists below.
  SaveFile noPassword(SaveFileSettings{file_, Location::File, false, ""});
  try {
    noPassword.KeyExists("UserData");
    FAIL();
  } catch (const eng::UnreadableFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("no password is configured"));
  }
  // Asking for encryption without a password is refused in the constructor. The inner parentheses
  // keep the macro from splitting its argument at the commas between the braces.
  EXPECT_THROW(SaveFile{(SaveFileSettings{file_, Location::File, true, ""})}, eng::StorageError);
  EXPECT_THROW(SaveFile{SaveFileSettings{}}, eng::StorageError);
  EXPECT_THROW(noPassword.EncryptBytes(eng::AsBytes("x")), eng::StorageError);
}

TEST_F(SaveFileTest, ValuesAJsonFileCannotKeepAreRefused) {
  SaveFile save(Settings());
  save.Save("UserData", kRecord);
  const std::string stored = ReadText(file_);
  Record nan = kRecord;
  // The JSON library would write NaN as null, which could not be read back as a double.
  nan.multiplier = std::numeric_limits<double>::quiet_NaN();
  Record badText = kRecord;
  badText.userName = "\xed\xa0\x80";  // a lone surrogate
  // A bad number, bad text inside a record and a bad key. The first two aim at an existing key, so
  // a partial change would show in the checks below.
  for (const auto& [key, value] :
       {std::pair{"UserData", nlohmann::json(nan)}, std::pair{"UserData", nlohmann::json(badText)},
        std::pair{"\xff", nlohmann::json(1)}}) {
    EXPECT_THROW(save.SaveJson(key, value), eng::StorageError);
  }
  EXPECT_EQ(ReadText(file_), stored);
  EXPECT_EQ(save.Load<Record>("UserData"), kRecord);
}

TEST_F(SaveFileTest, FailedWriteKeepsTheStoredRecord) {
  SaveFile save(Settings(Location::File, true));
  save.Save("UserData", kRecord);
  Record changed = kRecord;
  changed.stage = 99;
  eng::AtomicFile::FailNextWrite(file_, eng::AtomicFile::FailPoint::Write, 20);
  EXPECT_THROW(save.Save("UserData", changed), eng::StorageError);
  // With Location::File a failed Save does not change what Load returns either, so memory and disk
  // stay in step.
  EXPECT_EQ(save.Load<Record>("UserData"), kRecord);

  SaveFile cached(Settings(Location::Cache, true));
  cached.Save("UserData", changed);
  eng::AtomicFile::FailNextWrite(file_, eng::AtomicFile::FailPoint::Replace);
  // The new content must not show up in the file when the replace step fails.
  EXPECT_THROW(cached.StoreCachedFile(), eng::StorageError);
  EXPECT_EQ(SaveFile(Settings(Location::File, true)).Load<Record>("UserData"), kRecord);
  // The injected failure covers one write, so the same call now succeeds without another Save.
  cached.StoreCachedFile();  // the cache still holds the change
  EXPECT_EQ(SaveFile(Settings(Location::File, true)).Load<Record>("UserData"), changed);
}

// The cloud restore: the raw bytes of one install are encrypted with the password and written
// as the raw file of another, then the cache is stored.
TEST_F(SaveFileTest, RawBytesRestoreWhetherOrNotTheFileIsEncrypted) {
  for (bool encrypt : {false, true}) {
    TempFolder other;
    SaveFile source(SaveFileSettings{other / "SaveFile.es", Location::Cache, encrypt, kPassword});
    source.Save("UserData", kRecord);
    source.StoreCachedFile();
    // The bytes as they lie on disk, so they are still encrypted when encrypt is true.
    const Bytes raw = source.LoadRawBytes();
    EXPECT_EQ(raw, eng::ToBytes(ReadText(other / "SaveFile.es")));

    SaveFile target(Settings(Location::Cache, encrypt));
    // A different record first, so that kRecord can later come only from the restored bytes.
    target.Save("UserData", Record{});
    target.StoreCachedFile();
    target.DeleteFile();
    // With encrypt on, raw is already encrypted and gets a second layer here; with it off, plain
    // JSON gets one layer although the settings say plain. Load has to see through both cases.
    target.SaveRaw(target.EncryptBytes(raw));
    EXPECT_EQ(target.Load<Record>("UserData"), kRecord);
    target.StoreCachedFile();

    // Stored again in the configured form: encrypted once, or plain.
    const Bytes stored = target.LoadRawBytes();
    // One decryption must be enough to reach JSON; a leftover second layer would make the parse
    // throw.
    const Bytes content = encrypt ? target.DecryptBytes(stored) : stored;
    EXPECT_EQ(nlohmann::json::parse(content)["UserData"]["stage"], 42) << encrypt;
    EXPECT_EQ(SaveFile(Settings(Location::File, encrypt)).Load<Record>("UserData"), kRecord);
  }
}

TEST_F(SaveFileTest, SaveRawRefusesBytesThatAreNotASaveFile) {
  SaveFile save(Settings(Location::File, true));
  save.Save("UserData", kRecord);
  const std::string stored = ReadText(file_);
  EXPECT_THROW(save.SaveRaw(eng::AsBytes("garbage")), eng::StorageError);
  // Properly encrypted, but under another password: the bytes must be readable with this store's
  // settings before the file is replaced.
  EXPECT_THROW(save.SaveRaw(eng::Crypto::Encrypt(eng::AsBytes("{}"), "someone else's")), eng::StorageError);
  EXPECT_EQ(ReadText(file_), stored);
  EXPECT_EQ(save.Load<Record>("UserData"), kRecord);
  EXPECT_THROW(save.DecryptBytes(eng::AsBytes("garbage")), eng::CryptoError);
}

TEST_F(SaveFileTest, SnapshotWrittenOnAWorkerIsTheStateWhenTaken) {
  SaveFile save(Settings(Location::Cache, true));
  save.Save("UserData", kRecord);
  // The bytes are complete at this point, so later changes to the cache cannot reach them.
  const Bytes snapshot = save.SerializeCache();
  Record later = kRecord;
  later.stage = 7;
  save.Save("UserData", later);  // the main thread goes on changing the record

  // Settings and bytes are captured by value and WriteFile is static, so the worker shares no
  // state with the save object.
  std::thread worker([settings = save.Settings(), snapshot] { SaveFile::WriteFile(settings, snapshot); });
  worker.join();
  EXPECT_EQ(SaveFile(Settings(Location::File, true)).Load<Record>("UserData"), kRecord);
}

// A save's serialisation off the main thread: the content a worker was given becomes the file,
// and content a JSON file cannot keep is refused with the key named, the file left as it was.
TEST_F(SaveFileTest, ContentSerialisedOnAWorkerIsWhatTheFileHolds) {
  for (bool encrypt : {false, true}) {
    const nlohmann::json content = {{"UserData", kRecord}, {"other", 3}};
    std::thread worker([settings = Settings(Location::Cache, encrypt), content] {
      // Serialising and writing both happen on the worker, from its own copy of the content.
      SaveFile::WriteFile(settings, SaveFile::Serialize(settings, content));
    });
    worker.join();
    SaveFile read(Settings(Location::File, encrypt));
    EXPECT_EQ(read.Load<Record>("UserData"), kRecord);
    EXPECT_EQ(read.Load<int>("other"), 3);
  }
  Record nan = kRecord;
  nan.multiplier = std::numeric_limits<double>::quiet_NaN();
  try {
    // The nested braces form a JSON object with one key, because the inner list is a pair that
    // starts with a string.
    SaveFile::Serialize(Settings(), {{"UserData", nan}});
    ADD_FAILURE() << "a record with NaN was serialised";
  } catch (const eng::StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("'UserData'"), std::string::npos) << e.what();
  }
  // The top level has to be an object, since records are looked up by key.
  EXPECT_THROW(SaveFile::Serialize(Settings(), nlohmann::json::array()), eng::StorageError);
}

TEST_F(SaveFileTest, ConcurrentWritesToOnePathLeaveOneWholeSnapshot) {
  std::vector<Bytes> snapshots;
  for (int i = 0; i < 8; ++i) {
    SaveFile save(Settings(Location::Cache, true));
    Record record = kRecord;
    record.stage = i;
    // All seeds equal the stage, so a file mixed from two snapshots would be noticed. 2000 of them
    // also make the writes longer and more likely to overlap.
    record.seeds.assign(2000, i);
    save.Save("UserData", record);
    snapshots.push_back(save.SerializeCache());
  }
  std::vector<std::thread> workers;
  for (const Bytes& snapshot : snapshots) {
    // The reference stays valid because snapshots is not changed after the threads start and
    // outlives their join. Eight workers with five rounds make 40 writes to one path.
    workers.emplace_back([this, &snapshot] {
      for (int round = 0; round < 5; ++round) SaveFile::WriteFile(Settings(Location::File, true), snapshot);
    });
  }
  for (auto& worker : workers) worker.join();

  const Record stored = SaveFile(Settings(Location::File, true)).Load<Record>("UserData");
  // Which snapshot comes last is left to chance, so the test checks consistency and not a
  // particular stage.
  EXPECT_EQ(stored.seeds, std::vector<int>(2000, stored.stage));
  // Besides the file and its backup nothing may remain, such as a temporary file from one of the
  // writes.
  EXPECT_THAT(folder_.Entries(), ::testing::ElementsAre("SaveFile.es", "SaveFile.es.bak"));
}

}  // namespace
