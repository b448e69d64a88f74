/*
 * Writes enciphered data files into the test's own data folder and checks how they are found,
 * cached, deciphered and refused. Reading and deciphering are separate steps: the reader returns
 * the stored text as it is, and a wrong key shows up only when that text is deciphered. The loader
 * is a shared instance, so a test configures its folder and key before it reads, either directly
 * or through the settings.
 */
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/storage/AtomicFile.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using eng::DataFileError;
using eng::DataFileLoader;
using testing::HasSubstr;

constexpr const char* kTestKey = "test passphrase for the data file";

class DataFileLoaderTest : public testing_support::EngineTest {
 protected:
  // The key can differ from the configured one, which lets a test produce a file that the loader
  // can read but not decipher.
  void WriteDataFile(std::string_view json, std::string_view key = kTestKey) {
    eng::AtomicFile::WriteAtomic(DataFolder() / "GameData.bytes", eng::DataFileCipher::Encipher(json, key));
  }
  DataFileLoader& Loader() { return DataFileLoader::Get(); }
  void Configure(std::string key = kTestKey) { Loader().Configure({std::vector{DataFolder()}, std::move(key)}); }
};

TEST_F(DataFileLoaderTest, ReadsTheFileOnceUntilTheCacheIsCleared) {
  WriteDataFile(R"({"jsonObject":{}})");
  Configure();
  auto& reader = Loader().Reader();
  auto first = reader.ReadText("GameData");
  auto second = reader.ReadText("GameData");
  EXPECT_EQ(first, second);
  // The second read was served from the cache, so the count stays at 1. It goes to 2 only after
  // the cache is cleared.
  EXPECT_EQ(reader.StorageReads(), 1);
  EXPECT_EQ(Loader().Decipher(*first, "GameData"), R"({"jsonObject":{}})");
  reader.ClearCache();
  EXPECT_FALSE(reader.IsCached("GameData"));
  reader.ReadText("GameData");
  EXPECT_EQ(reader.StorageReads(), 2);
}

TEST_F(DataFileLoaderTest, MissingFileWrongKeyAndForeignBytesAreNamedErrors) {
  Configure();
  try {
    Loader().Reader().ReadText("GameData");
    FAIL();
  } catch (const DataFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"GameData\" (GameData.bytes) was not found in " + DataFolder().string()));
  }
  // A name that points outside the folder must fail with the same error type as a missing file.
  EXPECT_THROW(Loader().Reader().ReadText("../GameData"), DataFileError);

  WriteDataFile("{}", "another key");
  // This read succeeds although the key is wrong, because nothing is deciphered yet.
  auto text = Loader().Reader().ReadText("GameData");
  try {
    Loader().Decipher(*text, "GameData");
    FAIL();
  } catch (const DataFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("cannot be deciphered with the configured key (setting data.key)"));
    // The message names the setting to look at but must not show the key itself, since error texts
    // tend to end up in logs.
    EXPECT_THAT(e.what(), testing::Not(HasSubstr(kTestKey)));
  }
  EXPECT_THAT([&] { Loader().Decipher("{\"plain\": true}", "GameData"); },
              testing::ThrowsMessage<DataFileError>(HasSubstr("is not an enciphered data file")));
}

TEST_F(DataFileLoaderTest, InitializeTakesTheKeyFromTheSettings) {
  auto& environment = eng::Environment::Get();
  environment.SetSettings(eng::Settings::FromString("[data]\nkey = \"from settings\"\n"));
  // Leaving the key out makes Initialize look it up in the settings, so these have to be in place
  // before that call.
  Loader().Configure({std::vector{DataFolder()}, std::nullopt});
  auto task = Loader().Initialize();
  // No frame has run since the call, so initialization must finish without suspending.
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  WriteDataFile("[1]", "from settings");
  EXPECT_EQ(Loader().Decipher(*Loader().Reader().ReadText("GameData"), "GameData"), "[1]");
  EXPECT_EQ(Loader().Reader().Folders(), std::vector{DataFolder()});
}

TEST_F(DataFileLoaderTest, InitializeFailsWithoutAKey) {
  eng::Environment::Get().SetSettings(eng::Settings::FromString("[data]\nkey = \"\"\n"));
  // The call itself does not throw. The error is kept in the task and appears when its result is
  // asked for.
  auto task = Loader().Initialize();
  EXPECT_THAT([&] { task.Result(); }, testing::ThrowsMessage<DataFileError>(HasSubstr("setting data.key) is empty")));
}

}  // namespace
