/*
 * Checks the settings store, which reads a TOML file of defaults and lays an optional user file
 * over it. The defaults decide which keys exist and what type each has, so the user file and the
 * setters can change values but not add keys or switch types. Problems surface as a SettingsError
 * whose one-line message names the place and the key. Values of secret keys must stay out of those
 * messages and out of the log, which is why many tests compare message text.
 */
#include "engine/config/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/config/TempFolder.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Most tests share these defaults, which hold a value of each supported type and two secret keys,
// save.password and sdk.api_token.
constexpr const char* kDefaults = R"(
[log]
verbose = false

[time]
server = "https://time.example"
timeout_seconds = 5
backoff = 1.5

[save]
password = "default-pass-7f3a"
encrypt = true

[sdk]
hosts = ["a.example", "b.example"]
api_token = "tok-default-9c1e"
)";

// Takes both files as text, so messages name them <defaults> and <user> instead of a path. Another
// kind of exception isn't caught and fails the test.
std::string LoadError(std::string_view defaults, std::string_view user) {
  try {
    eng::Settings::FromString(defaults, user);
  } catch (const eng::SettingsError& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(Settings, DefaultsGiveEveryTypedValue) {
  test::TempFolder dir;
  const auto file = dir.Write("defaults.toml", kDefaults);
  const auto s = eng::Settings::Load(file, std::nullopt);
  EXPECT_FALSE(s.GetBool("log.verbose"));
  EXPECT_EQ(s.GetString("time.server"), "https://time.example");
  EXPECT_EQ(s.GetInt("time.timeout_seconds"), 5);
  EXPECT_DOUBLE_EQ(s.GetDouble("time.timeout_seconds"), 5.0);  // an integer reads as a float too
  EXPECT_DOUBLE_EQ(s.GetDouble("time.backoff"), 1.5);
  EXPECT_EQ(s.GetStringList("sdk.hosts"), (std::vector<std::string>{"a.example", "b.example"}));
  // One key in log, three in time, two in save and two in sdk; the sections themselves don't
  // count.
  EXPECT_EQ(s.Keys().size(), 8u);
}

TEST(Settings, UserFileOverridesOnlyWhatItNames) {
  test::TempFolder dir;
  const auto defaults = dir.Write("defaults.toml", kDefaults);
  // Three ways of writing a key in TOML, which must all end up at the same dotted names.
  const auto user = dir.Write("user.toml", R"(
log.verbose = true       # a dotted key at the top
sdk = { hosts = [] }     # an inline table
[time]
server = "https://other.example"
backoff = 3              # an integer for a float setting
)");
  const auto s = eng::Settings::Load(defaults, user);
  EXPECT_EQ(s.GetString("time.server"), "https://other.example");
  EXPECT_DOUBLE_EQ(s.GetDouble("time.backoff"), 3.0);
  EXPECT_TRUE(s.GetBool("log.verbose"));
  // A list from the user file replaces the default one, so an empty list really empties it.
  EXPECT_TRUE(s.GetStringList("sdk.hosts").empty());
  EXPECT_EQ(s.GetInt("time.timeout_seconds"), 5);
  // The user file doesn't mention this key, so the default shows through.
  EXPECT_EQ(s.GetString("save.password"), "default-pass-7f3a");
}

TEST(Settings, TheShippedDefaultsLoad) {
  const auto s = eng::Settings::Load(QUILLFEN_SOURCE_DIR "/content/Settings/defaults.toml", std::nullopt);
  EXPECT_THAT(s.GetString("time.server"), ::testing::StartsWith("https://"));
  EXPECT_EQ(s.GetInt("time.timeout_seconds"), 5);
  EXPECT_FALSE(s.GetBool("log.verbose"));
  // Secrets are checked just for being present, so a failure doesn't print their value.
  EXPECT_FALSE(s.GetString("save.password").empty());
  EXPECT_TRUE(s.GetBool("save.encrypt"));
  EXPECT_FALSE(s.GetString("data.key").empty());
  EXPECT_EQ(s.GetInt("window.width"), 540);
  EXPECT_EQ(s.GetInt("window.height"), 960);
}

// One pair of files and the pieces of text its error must contain, checked without regard to their
// order.
struct BadFileCase {
  const char* name;
  const char* defaults;
  const char* user;
  std::vector<const char*> expected;
};

class SettingsBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SettingsBadFile, FailsWithOneLineNamingFileLineAndKey) {
  const auto& c = GetParam();
  const auto message = LoadError(c.defaults, c.user);
  for (const char* part : c.expected) EXPECT_THAT(message, HasSubstr(part));
  EXPECT_THAT(message, Not(HasSubstr("\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadFile,
    ::testing::Values(
        BadFileCase{"UnknownKey", kDefaults, "[log]\nverbos = true\n", {"<user>:2", "unknown setting 'log.verbos'"}},
        BadFileCase{"UnknownSection", kDefaults, "\n[audio]\nvolume = 1\n", {"<user>:2", "unknown setting 'audio'"}},
        BadFileCase{"StringForInt",
                    kDefaults,
                    "[time]\ntimeout_seconds = \"5\"\n",
                    {"<user>:2", "'time.timeout_seconds'", "must be an integer, not a string"}},
        BadFileCase{"FloatForInt", kDefaults, "time.timeout_seconds = 2.5\n", {"<user>:1", "not a float"}},
        BadFileCase{"MixedList",
                    kDefaults,
                    "sdk.hosts = [\"a\", 1]\n",
                    {"'sdk.hosts'", "must be a list of strings, not a list holding an integer"}},
        BadFileCase{"ValueForSection", kDefaults, "log = true\n", {"<user>:1", "'log' is a section"}},
        BadFileCase{
            "SectionForValue", kDefaults, "[log.verbose]\nx = 1\n", {"'log.verbose' must be a boolean, not a table"}},
        BadFileCase{"UserSyntax", kDefaults, "[log]\n\nverbose = = true\n", {"<user>:3", "syntax error"}},
        BadFileCase{
            "DuplicateKey", kDefaults, "[log]\nverbose = true\nverbose = false\n", {"<user>:3", "syntax error"}},
        BadFileCase{"DefaultsSyntax", "[log\nverbose = false\n", "", {"<defaults>:1", "syntax error"}},
        BadFileCase{
            "DefaultsUnsupportedType", "[time]\nepoch = 1979-05-27\n", "", {"<defaults>:2", "'time.epoch' is a date"}}),
    [](const auto& test) { return test.param.name; });

// A key of 10,000 characters with terminal controls in it is named short, on one line, inert.
TEST(Settings, AnAbsurdKeyIsNamedOnOneShortLine) {
  // The doubled backslashes put TOML escapes into the file, so the control characters appear only
  // once the parser has decoded the key.
  const std::string key = "\"\\u001b]0;owned\\u0007\\r" + std::string(10'000, 'k') + "\"";
  // The first text is valid TOML with an unknown key; the second also breaks the syntax, so the
  // key reaches the message by another path.
  for (const std::string& user : {"[log]\n" + key + " = true\n", "[log]\n" + key + " = = true\n"}) {
    const auto message = LoadError(kDefaults, user.c_str());
    EXPECT_LT(message.size(), 400u) << message;
    EXPECT_EQ(message.find_first_of("\x1b\x07\r\n"), std::string::npos) << message;
  }
  // The name is cut at 200 characters, counted before the controls are escaped: 4 for the section
  // and dot, 11 for the decoded start of the key, then 185 of the letter k.
  EXPECT_THAT(LoadError(kDefaults, ("[log]\n" + key + " = true\n").c_str()),
              HasSubstr("unknown setting 'log.\\x1b]0;owned\\x07\\r" + std::string(185, 'k') + "…'"));
}

TEST(Settings, FileErrorsNameTheFile) {
  test::TempFolder dir;
  const auto defaults = dir.Write("defaults.toml", kDefaults);
  const auto missing = dir.Path() / "missing.toml";
  // Takes a callable because these cases load from real paths, which LoadError can't do.
  auto message = [](auto&& load) {
    try {
      load();
    } catch (const eng::SettingsError& e) {
      return std::string(e.what());
    }
    return std::string("<no error>");
  };
  EXPECT_THAT(message([&] { eng::Settings::Load(missing, std::nullopt); }),
              ::testing::AllOf(HasSubstr(missing.string()), HasSubstr("cannot read defaults file")));
  EXPECT_THAT(message([&] { eng::Settings::Load(defaults, missing); }),
              ::testing::AllOf(HasSubstr(missing.string()), HasSubstr("cannot read settings file")));
  // A folder can be named like a file, so it gets its own wording.
  EXPECT_THAT(message([&] { eng::Settings::Load(defaults, dir.Path()); }), HasSubstr("it is a folder"));
  const auto bad = dir.Write("bad.toml", "[time]\ntimeout_seconds = 'x'\n");
  EXPECT_THAT(message([&] { eng::Settings::Load(defaults, bad); }), HasSubstr(bad.string() + ":2:"));
}

// Every way a secret can end up in an error: wrong type, a list, bad escapes in one- and
// multi-line strings, a getter of the wrong type. Neither the given nor the default value shows.
TEST(Settings, SecretValuesNeverAppearInErrorsOrLog) {
  std::vector<std::string> logged;
  // The sink writes into a local vector, so the previous one has to be back before this test
  // returns.
  auto previous = eng::Log::SetSink([&](eng::LogLevel, std::string_view line) { logged.emplace_back(line); });
  const bool wasEnabled = eng::Log::Enabled();
  // With logging off, no line might reach the sink and the check at the end would prove nothing.
  eng::Log::SetEnabled(true);

  const std::vector<std::string> messages = {
      LoadError(kDefaults, "[save]\npassword = 987654321\n"),
      LoadError(kDefaults, "[sdk]\napi_token = [\"hunter2-list\"]\n"),
      LoadError(kDefaults, "[save]\npassword = \"hunter2\\qabc\"\n"),
      LoadError(kDefaults, "[save]\npassword = \"\"\"hunter2\nmore\\qabc\"\"\"\n"),
      LoadError(kDefaults, "[sdk]\napi_token = \"hunter2\n"),
  };
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_THAT(messages[0], HasSubstr("'save.password'"));
  EXPECT_THAT(messages[1], HasSubstr("'sdk.api_token'"));
  EXPECT_THAT(messages[2], HasSubstr("<user>:2: syntax error in the value of secret setting 'password'"));
  EXPECT_THAT(messages[3], HasSubstr("secret setting 'password'"));
  EXPECT_THAT(messages[4], HasSubstr("secret setting 'api_token'"));
  for (const auto& m : messages) {
    // The bad escape is on the list as well, because quoting even that piece of the source line
    // would give away part of the value.
    for (const char* secret : {"987654321", "hunter2", "\\q", "default-pass-7f3a", "tok-default-9c1e"}) {
      EXPECT_THAT(m, Not(HasSubstr(secret))) << m;
    }
  }

  test::TempFolder dir;
  const auto s =
      eng::Settings::Load(dir.Write("d.toml", kDefaults), dir.Write("u.toml", "save.password = \"hunter2\"\n"));
  // The getter still returns the real value; hiding applies to messages.
  EXPECT_EQ(s.GetString("save.password"), "hunter2");
  try {
    s.GetInt("save.password");
    ADD_FAILURE() << "no error";
  } catch (const eng::SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("'save.password' is a string, not an integer"));
    EXPECT_THAT(e.what(), Not(HasSubstr("hunter2")));
  }

  eng::Log::SetEnabled(wasEnabled);
  eng::Log::SetSink(previous);
  // Without at least one captured line, the loop below would pass without checking anything.
  EXPECT_FALSE(logged.empty());
  for (const auto& line : logged) EXPECT_THAT(line, Not(HasSubstr("hunter2")));
}

TEST(Settings, GettersAndSettersKeepKeysAndTypes) {
  auto s = eng::Settings::FromString(kDefaults);
  EXPECT_THROW(s.GetString("time.servers"), eng::SettingsError);
  try {
    s.GetBool("time.nothing");
    ADD_FAILURE() << "no error";
  } catch (const eng::SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("unknown setting 'time.nothing'"));
  }
  EXPECT_THROW(s.GetInt("time.backoff"), eng::SettingsError);
  // The name of a section isn't a setting and has no value to read.
  EXPECT_THROW(s.GetString("time"), eng::SettingsError);

  s.SetString("time.server", "http://127.0.0.1:1");
  s.SetBool("log.verbose", true);
  s.SetInt("time.backoff", 2);  // an integer into a float setting stays a float
  s.SetStringList("sdk.hosts", {"c"});
  EXPECT_EQ(s.GetString("time.server"), "http://127.0.0.1:1");
  EXPECT_TRUE(s.GetBool("log.verbose"));
  EXPECT_EQ(s.TypeOf("time.backoff"), eng::Settings::Type::Double);
  EXPECT_DOUBLE_EQ(s.GetDouble("time.backoff"), 2.0);
  EXPECT_EQ(s.GetStringList("sdk.hosts"), std::vector<std::string>{"c"});

  EXPECT_THROW(s.SetInt("time.unknown", 1), eng::SettingsError);
  // Widening works one way: an integer fits a float setting, but 0.5 has no place in an integer
  // one.
  EXPECT_THROW(s.SetDouble("time.timeout_seconds", 0.5), eng::SettingsError);
  EXPECT_THROW(s.SetString("log.verbose", "yes"), eng::SettingsError);
  // The rejected call above must leave the old value in place.
  EXPECT_EQ(s.GetInt("time.timeout_seconds"), 5);
}

TEST(Settings, SecretKeysAreThoseEndingInPasswordKeySecretOrToken) {
  // The last part of the name decides, whatever its case and whether or not a separator comes
  // before the word, as SdkKey and PASSWORD show.
  for (const char* key :
       {"save.password", "data.key", "sdk.ads.SdkKey", "auth.refresh_token", "client_secret", "PASSWORD"}) {
    EXPECT_TRUE(eng::Settings::IsSecretKey(key)) << key;
  }
  // The word key at the start of a name, as in keyboard.layout or key.name, doesn't make it
  // secret.
  for (const char* key : {"time.server", "window.width", "keyboard.layout", "key.name", "save.encrypt"}) {
    EXPECT_FALSE(eng::Settings::IsSecretKey(key)) << key;
  }
}

}  // namespace
