/*
 * Exercises the key-value store Preferences against real files in a temporary folder: typed
 * values, persistence, damaged files, failed writes and refused text. The fixture reroutes the log
 * so that error lines collect in a vector, which the tests then inspect. What reached the disk is
 * checked by constructing a second Preferences on the same path, because that object can know
 * nothing but the file's content. The log sink and the injected write failures are set through
 * static calls, so the fixture undoes both after a test.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"
#include "tests/engine/storage/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::Preferences;
using storage_test::ReadText;
using storage_test::TempFolder;
using storage_test::WriteText;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
      // Lower levels are dropped, so a test can demand exactly one report, or none, whatever else
      // is logged.
      if (level == eng::LogLevel::Error) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be replaced before errors_ is destroyed.
    eng::Log::SetSink(previousSink_);
    eng::AtomicFile::ClearInjectedFailures();
  }

  TempFolder folder_;
  // Must stay below folder_: members are initialised in declaration order and this one reads
  // folder_.
  std::filesystem::path file_ = folder_ / "prefs.json";
  std::vector<std::string> errors_;
  eng::Log::Sink previousSink_;
};

TEST_F(PreferencesTest, ValuesKeepTheirTypeAndMissingKeysGiveDefaults) {
  Preferences prefs(file_);
  prefs.SetInt("vibe_on", 1);
  prefs.SetFloat("bgm", 0.25f);
  prefs.SetString("LoginPlatform", "Google");

  EXPECT_EQ(prefs.GetInt("vibe_on"), 1);
  EXPECT_EQ(prefs.GetFloat("bgm"), 0.25f);
  EXPECT_EQ(prefs.GetString("LoginPlatform"), "Google");

  // Another type's getter or a missing key gives the default.
  EXPECT_EQ(prefs.GetFloat("vibe_on", 7.f), 7.f);
  EXPECT_EQ(prefs.GetString("vibe_on", "d"), "d");
  EXPECT_EQ(prefs.GetInt("bgm", 9), 9);
  EXPECT_EQ(prefs.GetInt("LoginPlatform"), 0);
  EXPECT_EQ(prefs.GetInt("sfx_on", 1), 1);
  EXPECT_EQ(prefs.GetFloat("sfx"), 0.f);
  EXPECT_EQ(prefs.GetString("AppleUserId"), "");

  // A key changes type when set with another type.
  prefs.SetString("vibe_on", "yes");
  // The default -1 differs from both the old value 1 and a plain zero, so the old int cannot show
  // through unnoticed.
  EXPECT_EQ(prefs.GetInt("vibe_on", -1), -1);
  EXPECT_EQ(prefs.GetString("vibe_on"), "yes");
  EXPECT_TRUE(prefs.HasKey("vibe_on"));
  EXPECT_FALSE(prefs.HasKey("missing"));
}

TEST_F(PreferencesTest, EveryChangeIsInTheFileAtOnce) {
  {
    Preferences prefs(file_);
    prefs.SetInt("max", std::numeric_limits<int>::max());
    prefs.SetInt("min", std::numeric_limits<int>::min());
    // One third has no finite binary or decimal form; exact equality after reloading shows that
    // enough digits are written to restore the same float.
    prefs.SetFloat("third", 1.f / 3.f);
    // JSON has no number for NaN or infinity, so this value and the next survive only if the file
    // holds them in some other form.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("-inf", -std::numeric_limits<float>::infinity());
    prefs.SetString("name", "한글 이름");
    prefs.SetString("", "empty key");
    prefs.SetInt("gone", 5);
    prefs.DeleteKey("gone");
    // No Save(): the store is dropped as a crash would.
  }
  Preferences again(file_);
  EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(again.GetFloat("third"), 1.f / 3.f);
  EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
  EXPECT_EQ(again.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(again.GetString("name"), "한글 이름");
  EXPECT_EQ(again.GetString(""), "empty key");
  EXPECT_FALSE(again.HasKey("gone"));

  again.DeleteAll();
  // A temporary store reads the file afresh, which proves that DeleteAll reached the disk and not
  // just memory.
  EXPECT_FALSE(Preferences(file_).HasKey("max"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferencesTest, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  // The entries fail at different levels: no JSON, cut-off JSON, a root that is no object, an
  // entry without type and value, an unknown type name, values that contradict their type, and an
  // int of 2^32, which 32 bits cannot hold.
  const char* contents[] = {
      "",
      "{\"bgm\": {\"type\": \"float\", \"value\": 0.5",  // cut short
      "[1, 2]",
      "{\"bgm\": 0.5}",
      "{\"bgm\": {\"type\": \"double\", \"value\": 0.5}}",
      "{\"vibe_on\": {\"type\": \"int\", \"value\": \"1\"}}",
      "{\"vibe_on\": {\"type\": \"int\", \"value\": 4294967296}}",
      "{\"name\": {\"type\": \"string\", \"value\": 3}}",
  };
  for (const char* content : contents) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    WriteText(file, content);
    errors_.clear();

    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("bgm")) << content;
    ASSERT_EQ(errors_.size(), 1u) << content;
    EXPECT_THAT(errors_[0], HasSubstr("[Preferences]"));
    EXPECT_THAT(errors_[0], HasSubstr(file.string()));

    // The bad content is kept beside, and later writes do not touch it.
    const auto entries = folder.Entries();
    // A single entry means the file was renamed, not copied, and that no new prefs.json appears
    // before the first write.
    ASSERT_EQ(entries.size(), 1u) << content;
    EXPECT_THAT(entries[0], StartsWith("prefs.json.corrupt-"));
    prefs.SetInt("vibe_on", 0);
    EXPECT_EQ(ReadText(folder / entries[0]), content);
    // With a default of 1, the 0 can only have come from the new file.
    EXPECT_EQ(Preferences(file).GetInt("vibe_on", 1), 0);
  }
}

// A file that is no regular file or larger than the bound is not read at all (a link to
// /dev/zero would never end); it is set aside as a damaged one is.
TEST_F(PreferencesTest, AFileThatIsNoRegularFileOrTooLargeIsSetAsideUnread) {
  const struct {
    const char* name;
    void (*make)(const std::filesystem::path&);
    const char* why;
  } cases[] = {
      {"a link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "it is not a regular file"},
      {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }, "it is not a regular file"},
      {"too large", [](const auto& file) {
         // Starts as valid JSON and grows to one byte past the bound, the smallest size that has
         // to be refused.
         WriteText(file, "{}");
         std::filesystem::resize_file(file, Preferences::kMaxFileBytes + 1);
       },
       "it holds more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto file = folder / "prefs.json";
    c.make(file);
    errors_.clear();
    Preferences prefs(file);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr(c.why));
    const auto entries = folder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_THAT(entries[0], StartsWith("prefs.json.corrupt-"));
    prefs.SetInt("vibe_on", 0);
    EXPECT_EQ(Preferences(file).GetInt("vibe_on", 1), 0);
  }
}

TEST_F(PreferencesTest, FailedWriteIsReportedAndTheValueReachesTheFileLater) {
  Preferences prefs(file_);
  prefs.SetInt("bgm_on", 1);

  // Armed after the first SetInt, since it hits the next write to this path.
  eng::AtomicFile::FailNextWrite(file_, eng::AtomicFile::FailPoint::Write, 3);
  EXPECT_THROW(prefs.SetInt("bgm_on", 0), eng::StorageError);
  // Memory takes the new value even though the call threw.
  EXPECT_EQ(prefs.GetInt("bgm_on"), 0);
  EXPECT_EQ(Preferences(file_).GetInt("bgm_on"), 1);  // the file still holds the old value
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_THAT(errors_[0], HasSubstr(file_.string()));

  // Setting the same value again must still write it: memory and file differ.
  prefs.SetInt("bgm_on", 0);
  EXPECT_EQ(Preferences(file_).GetInt("bgm_on"), 0);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsRefused) {
  Preferences prefs(file_);
  prefs.SetString("name", "kept");
  EXPECT_THROW(prefs.SetString("name", "bad \xff byte"), eng::StorageError);
  // C0 AF is an overlong encoding of '/', which UTF-8 forbids. Here it is the key, so keys are
  // checked as well as values.
  EXPECT_THROW(prefs.SetInt("\xc0\xaf", 1), eng::StorageError);
  // Unlike after a failed write, memory is unchanged too: the text is refused before it is taken
  // over.
  EXPECT_EQ(prefs.GetString("name"), "kept");
  EXPECT_EQ(Preferences(file_).GetString("name"), "kept");
}

}  // namespace
