/*
 * Checks the local analytics and attribution services, which append their events as JSON lines to
 * one shared journal in the data folder. The fixture's constructor sets up folders, settings and a
 * log sink before a test asks for either service. Tests then send events and read the journal
 * back, looking at its content, its file permissions, the delay of the attribution answer and the
 * error for a journal that cannot be written.
 */
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "sdk/analytics/LocalCloudAnalytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/LocalAttribution.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Each line must be a complete JSON value, since parse throws on anything else, a blank line
// included. A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class LocalAnalyticsTest : public testing_support::EngineTest {
 protected:
  LocalAnalyticsTest() {
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    options.contentDir = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content";
    eng::Environment& env = eng::Environment::Get();
    env.SetFolders(eng::DataFolders::Resolve(options));
    env.SetSettings(eng::Settings::Load(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content/Settings/defaults.toml",
                                        std::nullopt));
    // Fixes the delay that the attribution test steps around with 0.4 s and then 0.2 s.
    env.GetSettings().SetDouble("attribution.response_delay_seconds", 0.5);
    // The sink captures this fixture, so the destructor has to put the previous one back before
    // logs is destroyed.
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel, std::string_view line) { logs.emplace_back(line); });
  }
  ~LocalAnalyticsTest() override { eng::Log::SetSink(previousSink_); }

  std::filesystem::path JournalPath() const { return DataFolder() / "analytics.jsonl"; }
  std::vector<std::string> logs;
  eng::Log::Sink previousSink_;
};

TEST_F(LocalAnalyticsTest, BothStandInsAppendOneLinePerEventToTheJournal) {
  sdk::CloudAnalytics::Current().LogEvent("m_dice",
                                          {{"cnt", std::int64_t{3}}, {"value", 0.25}, {"idx", std::string("퀼펜")}});
  // Without parameters the journal holds null, which keeps "none given" apart from an empty map.
  sdk::Attribution::Current().SendEvent("launch", std::nullopt);
  sdk::Attribution::Current().SendEvent("m_level", sdk::IAttribution::TextMap{{"level", "10"}});
  // The revenue's own map is written one level down, under params.extra, not mixed with the other
  // fields.
  sdk::Attribution::Current().LogAdRevenue({"network", "mediation", "USD", 0.0123, {{"country", "KR"}}});

  std::vector<nlohmann::json> lines = ReadLines(JournalPath());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"backend", "cloud_analytics"},
                                      {"event", "m_dice"},
                                      {"params", {{"cnt", 3}, {"value", 0.25}, {"idx", "퀼펜"}}}}));
  EXPECT_EQ(lines[1], (nlohmann::json{{"backend", "attribution"}, {"event", "launch"}, {"params", nullptr}}));
  EXPECT_EQ(lines[2]["params"], (nlohmann::json{{"level", "10"}}));
  EXPECT_EQ(lines[3]["event"], "ad_revenue");
  EXPECT_EQ(lines[3]["params"]["extra"]["country"], "KR");
}

// The journal holds the player's ids: only its owner reads it, also when an older version left
// it readable by others.
TEST_F(LocalAnalyticsTest, OnlyItsOwnerReadsTheJournal) {
  // Masks off the file type and keeps the nine permission bits, so the result compares directly
  // with an octal mode.
  auto mode = [](const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  };
  // Under this mask a file created in the usual way would get 0644, so finding 0600 shows that the
  // journal narrows the mode itself.
  const mode_t oldMask = ::umask(022);
  sdk::CloudAnalytics::Current().LogEvent("launch", {});
  EXPECT_EQ(mode(JournalPath()), 0600u);

  const auto older = DataFolder() / "older.jsonl";
  std::ofstream(older) << "{}\n";
  std::filesystem::permissions(older, std::filesystem::perms(0644));
  // Appending to a file that already exists must tighten its mode too, and must keep the line
  // already in it, hence two lines at the end.
  sdk::AnalyticsJournal(older).Append("attribution", "launch", nullptr);
  ::umask(oldMask);
  EXPECT_EQ(mode(older), 0600u);
  EXPECT_EQ(ReadLines(older).size(), 2u);
}

TEST_F(LocalAnalyticsTest, LocalAttributionAnswersAfterItsDelayAndKeepsTheKeySecret) {
  const std::string key = eng::Environment::Get().GetSettings().GetString("attribution.dev_key");
  sdk::IAttribution& attribution = sdk::Attribution::Current();
  std::vector<int> answers;
  // Installed before Start, so the answer cannot arrive without a receiver.
  attribution.SetRequestResponseHandler([&](int status) { answers.push_back(status); });
  attribution.Init(key, "1000000000");
  attribution.SetCustomerUserId("123");
  attribution.Start();
  // Still 0.1 s short of the configured delay; the next 0.2 s bring the clock to 0.6 s and the
  // answer with it.
  Advance(0.4);
  EXPECT_TRUE(answers.empty());
  Advance(0.2);
  EXPECT_EQ(answers, std::vector<int>{200});
  attribution.SendEvent("launch", sdk::IAttribution::TextMap{{"stage", "1"}});

  std::ifstream in(JournalPath());
  // Read as raw text instead of parsed lines, so the key would be found in whatever field it
  // appeared.
  std::string journal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(journal.find(key), std::string::npos);
  for (const std::string& line : logs) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(LocalAnalyticsTest, AnUnwritableJournalIsAClearError) {
  // A directory stands where the journal file should be, so opening it for writing fails whatever
  // rights the test runs with.
  std::filesystem::create_directories(DataFolder() / "blocked");
  sdk::LocalCloudAnalytics analytics(std::make_shared<sdk::AnalyticsJournal>(DataFolder() / "blocked"));
  try {
    analytics.LogEvent("launch", {});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("analytics journal"), std::string::npos) << e.what();
  }
}

}  // namespace
