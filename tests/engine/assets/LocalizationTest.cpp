/*
 * Checks the lookup of terms by language, first with a fixture file and then with JSON written in
 * the test. Loading makes the first language current, and lookups read the current language alone,
 * so a switch changes the answers of the same object from then on. A failed load or switch must
 * leave the object as it was.
 */
#include "engine/assets/Localization.h"

#include <gtest/gtest.h>

using eng::Localization;

namespace {
const std::filesystem::path kTerms =
    std::filesystem::path(QUILLFEN_SOURCE_DIR) / "tests/engine/assets/fixtures/terms.json";
}

TEST(LocalizationTest, TranslatesInTheCurrentLanguageAndGivesNothingForAMissingTerm) {
  Localization loc;
  loc.LoadFile(kTerms);
  EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Korean"}));
  EXPECT_EQ(loc.CurrentLanguage(), "English") << "the file's first language";
  EXPECT_EQ(loc.Translate("Common/Common_OK"), "OK");
  EXPECT_EQ(loc.Translate("Common/Common_1ㄴago"), "{0} seconds ago") << "ids keep their Hangul letters";
  EXPECT_EQ(loc.Translate("Common/Common_Save&LoadData"), "Save & Load");
  // There is no fallback to another language: the term exists, as HasTerm shows below, but has no
  // English text.
  EXPECT_EQ(loc.Translate("Tutorial/Hello_1"), std::nullopt) << "only Korean has it";
  EXPECT_EQ(loc.Translate("Popup/Popup_Empty"), std::nullopt) << "an empty text is no translation";
  EXPECT_EQ(loc.TranslateOrEmpty("Push/Title_Bot_Attack"), "");
  EXPECT_TRUE(loc.HasTerm("Tutorial/Hello_1"));
  EXPECT_TRUE(loc.IsTermText("Save & Load"));
  EXPECT_FALSE(loc.IsTermText("Common/Common_OK")) << "an id is no term's text";
  EXPECT_FALSE(loc.IsTermText("")) << "nor is an empty text";

  loc.SetCurrentLanguage("Korean");
  EXPECT_EQ(loc.Translate("Common/Common_OK"), "확인") << "the next read after a switch is in the new language";
  EXPECT_EQ(loc.Translate("Common/Common_1ㄴago"), "{0}초 전");
  EXPECT_TRUE(loc.IsTermText("확인"));
  EXPECT_FALSE(loc.IsTermText("OK")) << "only the current language's texts count";

  try {
    loc.SetCurrentLanguage("Japanese");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Localization: unknown language 'Japanese' (the terms have: English, Korean)");
  }
  EXPECT_EQ(loc.CurrentLanguage(), "Korean");
}

TEST(LocalizationTest, BadTermFilesAreRejectedWithWhatIsWrongAndKeepTheOldTerms) {
  Localization loc;
  // Good terms go in first, so the lookup after the loop can show that none of the rejected loads
  // replaced them.
  loc.LoadJson(R"({"English": {"A/B": "b"}})");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[1]", "must be an object of languages"},
      {R"({"English": "x"})", "language 'English' must be an object of terms"},
      {R"({"English": {"A/B": 3}})", "'A/B' of language 'English' must be a text"},
      {"{", "is not valid JSON"},
  };
  // The first three inputs are wrong at the top level, at a language and at a single term; the
  // last is not JSON at all.
  for (const auto& [json, message] : cases) {
    try {
      loc.LoadJson(json, "terms.json");
      // ADD_FAILURE does not return, so one wrongly accepted input does not keep the remaining
      // cases from running.
      ADD_FAILURE() << "accepted " << json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(loc.Translate("A/B"), "b");
  EXPECT_THROW(loc.LoadFile("/nonexistent/terms.json"), std::runtime_error);
}
