/*
 * Exercises the local document store, which keeps its documents in a SQLite file and takes a JSON
 * file as the seed for its settings. Tests open several connections over one file to play
 * different users or processes, and use Answer and Failure to run the engine until an operation
 * has a result or an error. They cover access rules, listeners, seeding, damaged input and the
 * choice of the database path. Two further parts check the database setting and the messaging
 * token.
 */
#include "engine/config/Settings.h"
#include "sdk/cloud/LocalCloudDocuments.h"
#include "sdk/cloud/LocalMessaging.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Code = sdk::CloudError::Code;

class LocalCloudDocumentsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests running side by side do not share a
    // database. Clearing it first removes what an interrupted run left behind.
    dir = std::filesystem::temp_directory_path() /
          ("quillfen-cloud-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The seed: two settings documents, "version" and "contents", the second with no fields.
    std::ofstream(dir / "settings.json") << R"({"version": {"ios_review_version": "1.0"}, "contents": {}})";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // One process's connection to the shared database, signed in as `user`.
  std::unique_ptr<sdk::LocalCloudDocuments> Connect(std::optional<std::string>* user) {
    // The callback keeps the pointer and reads the user when it is asked, so the optional must
    // outlive the connection.
    return std::make_unique<sdk::LocalCloudDocuments>(dir / "cloud.sqlite", dir / "settings.json",
                                                      [user] { return *user; });
  }
  template <class T>
  T Answer(eng::Task<T> task) {
    // Two seconds is the limit for any operation; an unfinished one fails the expectation below
    // instead of hanging the test.
    RunUntil([&] { return task.IsCompleted(); }, 2);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  // The code of the operation's failure; none when it succeeded.
  template <class T>
  std::optional<Code> Failure(eng::Task<T> task) {
    // Only a CloudError becomes a code; any other exception passes through and fails the test.
    try {
      Answer(std::move(task));
      return std::nullopt;
    } catch (const sdk::CloudError& e) {
      return e.code();
    }
  }

  std::filesystem::path dir;
  // A member, not a local, because Connect takes its address.
  std::optional<std::string> alice = std::string("alice");
};

TEST_F(LocalCloudDocumentsTest, OnlyTheSignedInOwnerReachesASaveCopyAndNoClientWritesSettings) {
  std::optional<std::string> signedOut;
  auto cloud = Connect(&alice);
  // Signed out, but on the same file, so a refusal comes from the access rule and not from an
  // absent document.
  auto anonymous = Connect(&signedOut);
  const json fields = {{"userid", "alice"}};
  EXPECT_EQ(Failure(cloud->SetAsync("user_data", "alice", fields)), std::nullopt);
  EXPECT_EQ(Answer(cloud->GetAsync("user_data", "alice")).fields, fields);
  // Settings can be read without signing in; it is writing them that is refused to clients, as
  // checked further down.
  EXPECT_EQ(Answer(anonymous->GetAsync("settings", "version")).fields.at("ios_review_version"), "1.0");

  struct Case {
    sdk::LocalCloudDocuments* client;
    std::string collection, id;
  };
  // In turn: another user's copy, an owned copy asked for while signed out, an empty id, and a
  // collection that is neither user_data nor settings.
  for (const Case& c : std::vector<Case>{{cloud.get(), "user_data", "bob"},
                                         {anonymous.get(), "user_data", "alice"},
                                         {cloud.get(), "user_data", ""},
                                         {cloud.get(), "other", "alice"}}) {
    const std::string what = c.collection + "/" + c.id;
    EXPECT_EQ(Failure(c.client->GetAsync(c.collection, c.id)), Code::PermissionDenied) << what;
    EXPECT_EQ(Failure(c.client->SetAsync(c.collection, c.id, fields)), Code::PermissionDenied) << what;
    EXPECT_EQ(Failure(c.client->DeleteAsync(c.collection, c.id)), Code::PermissionDenied) << what;
    std::vector<Code> errors;
    // Listen has no result to throw from, so its refusal arrives through the error callback,
    // exactly once, and the document callback stays silent.
    eng::Subscription listening = c.client->Listen(
        c.collection, c.id, [&](const sdk::CloudDocument&) { ADD_FAILURE() << "heard " << what; },
        [&](const sdk::CloudError& e) { errors.push_back(e.code()); });
    Frames(2);
    EXPECT_EQ(errors, std::vector<Code>{Code::PermissionDenied}) << what;
  }
  // Even a signed-in user is refused here; the other tests change settings through WriteAsBackend.
  EXPECT_EQ(Failure(cloud->SetAsync("settings", "version", json::object())), Code::PermissionDenied);
  // A refusal never names the user.
  try {
    Answer(anonymous->GetAsync("user_data", "alice"));
  } catch (const sdk::CloudError& e) {
    EXPECT_EQ(std::string(e.what()).find("alice"), std::string::npos);
  }
  EXPECT_EQ(Failure(cloud->DeleteAsync("user_data", "alice")), std::nullopt);
  // Reading a deleted document is not an error: it succeeds with exists set to false.
  EXPECT_FALSE(Answer(cloud->GetAsync("user_data", "alice")).exists);
}

TEST_F(LocalCloudDocumentsTest, ListenersHearTheCurrentStateThenEveryChangeOfAnyProcess) {
  auto device = Connect(&alice);
  auto console = Connect(&alice);  // another process over the same file
  std::vector<sdk::CloudDocument> heard;
  eng::Subscription listening = device->Listen(
      "settings", "offerwall", [&](const sdk::CloudDocument& d) { heard.push_back(d); },
      [](const sdk::CloudError& e) { ADD_FAILURE() << e.what(); });
  // The first report comes within a frame and without any change, so a listener learns the state
  // even when there is no document.
  Frames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].exists);  // not in the seed

  console->WriteAsBackend("settings", "offerwall", {{"event_rank_enable", true}});
  // Another connection's write is found by polling, so the wait is one polling interval plus a
  // margin.
  Advance(sdk::LocalCloudDocuments::kPollSeconds + 0.1);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[1].exists);
  EXPECT_EQ(heard[1].fields, (json{{"event_rank_enable", true}}));
  // The first write gives version 1 and the next one 2, although they come from different
  // connections.
  EXPECT_EQ(heard[1].version, 1);
  // This connection's own change is heard in the next frame.
  device->WriteAsBackend("settings", "offerwall", {{"event_rank_enable", false}});
  Frames(1);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2].version, 2);
  // Nothing changed, nothing heard; an ended listener hears nothing more.
  Advance(1.2);
  // The wait of 1.2 s would have been enough to hear a change, and an unchanged document is not
  // reported again.
  EXPECT_EQ(heard.size(), 3u);
  listening.Dispose();
  console->WriteAsBackend("settings", "offerwall", json::object());
  Advance(1.2);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(LocalCloudDocumentsTest, TheSeedAddsOnlyMissingSettingsAndDamageIsReportedNotHidden) {
  {
    // The inner scope closes this connection before the next one opens and seeds the same file.
    auto console = Connect(&alice);
    console->WriteAsBackend("settings", "version", {{"ios_review_version", "2.0"}});
  }
  {
    // A later start seeds again: the changed document stays, a missing one comes back.
    auto device = Connect(&alice);
    EXPECT_EQ(Answer(device->GetAsync("settings", "version")).fields.at("ios_review_version"), "2.0");
    EXPECT_TRUE(Answer(device->GetAsync("settings", "contents")).exists);
  }
  // A seed that is not a JSON object of documents adds nothing and says why.
  std::ofstream(dir / "settings.json") << R"({"version": 3})";
  // Starts capturing before the connection below is made, so errors from reading the damaged seed
  // are not lost.
  testing_support::LogCapture logs;
  std::optional<std::string> user = std::string("bob");
  auto fresh =
      std::make_unique<sdk::LocalCloudDocuments>(dir / "fresh.sqlite", dir / "settings.json", [&user] { return user; });
  // A new database file, so nothing from the earlier seed can stand in for the rejected document.
  EXPECT_FALSE(Answer(fresh->GetAsync("settings", "version")).exists);
  EXPECT_TRUE(logs.HasError("the document 'version' is not a JSON object"));
  // Fields that are not a JSON object are refused on the way in.
  EXPECT_EQ(Failure(fresh->SetAsync("user_data", "bob", json::array())), Code::InvalidArgument);
  // A database that cannot be opened answers Unavailable.
  auto broken = std::make_unique<sdk::LocalCloudDocuments>(dir / "missing" / "cloud.sqlite", std::nullopt,
                                                           [&user] { return user; });
  // The folder "missing" was never created, so the file cannot be opened; the failure comes as an
  // answer to the operation, not from the constructor.
  EXPECT_EQ(Failure(broken->GetAsync("settings", "version")), Code::Unavailable);
}

TEST_F(LocalCloudDocumentsTest, TheDatabaseSettingNamesAFileUnderTheDataFolderOrAnAbsolutePath) {
  const std::filesystem::path data = "/data";
  // An empty setting means the default file name in the data folder. A relative path is joined to
  // that folder, an absolute one is used as it is, and with no data folder at all the database
  // lives in memory.
  EXPECT_EQ(sdk::LocalCloudDocuments::DatabasePath("", data), data / "cloud.sqlite");
  EXPECT_EQ(sdk::LocalCloudDocuments::DatabasePath("shared/c.db", data), data / "shared/c.db");
  EXPECT_EQ(sdk::LocalCloudDocuments::DatabasePath("/srv/c.db", data), std::filesystem::path("/srv/c.db"));
  EXPECT_EQ(sdk::LocalCloudDocuments::DatabasePath("", std::nullopt), std::filesystem::path(":memory:"));
  // A folder that does not exist, also one whose name is too long for the system: one short line.
  for (const std::string& folder : {std::string("/no/such/folder"), "/no/\\u001b" + std::string(10000, 'x')}) {
    // The doubled backslash leaves an escape for the TOML parser to decode, so the folder's name
    // really contains the control character.
    const eng::Settings missing = eng::Settings::FromString("[cloud]\ndatabase = \"" + folder + "/c.db\"\n", "");
    try {
      sdk::LocalCloudDocuments::CheckSettings(missing);
      ADD_FAILURE() << "accepted";
    } catch (const eng::SettingsError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("setting 'cloud.database': the folder /no/"), std::string::npos) << message;
      // The name alone has 10000 characters, so staying under 400 shows that the message shortens
      // it.
      EXPECT_LT(message.size(), 400u);
      // Neither a line break nor the raw escape character may reach the message, which keeps it on
      // one line.
      EXPECT_EQ(message.find_first_of("\n\x1b"), std::string::npos) << message;
    }
  }
  EXPECT_NO_THROW(sdk::LocalCloudDocuments::CheckSettings(eng::Settings::FromString("[cloud]\ndatabase = \"\"\n", "")));
}

TEST_F(LocalCloudDocumentsTest, TheMessagingTokenComesInTheNextFrame) {
  sdk::LocalMessaging messaging;
  std::vector<std::string> tokens;
  eng::Subscription listening = messaging.OnTokenReceived([&](const std::string& t) { tokens.push_back(t); });
  // Subscribing does not call the handler at once; the token follows with the next frame.
  EXPECT_TRUE(tokens.empty());
  Frames(1);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].rfind("local-token-", 0), 0u);
  // The prefix "local-token-" has 12 characters, which leaves 32 for the token's own part.
  EXPECT_EQ(tokens[0].size(), 12u + 32u);
}

}  // namespace
