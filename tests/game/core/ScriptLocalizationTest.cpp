/*
 * Checks that the ScriptLocalization getters return the text of their term in the engine's current
 * language. A test first fills the engine's Localization service, from inline JSON or from the
 * game's terms file, and then calls the static getters, which read that same service. Terms have
 * to be loaded before a getter is called, since a term that is not there reads as an empty string.
 */
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "game/core/ScriptLocalization.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

class ScriptLocalizationTest : public testing_support::EngineTest {
 protected:
  eng::Localization& Runtime() { return Engine().Service<eng::Localization>(); }
  static std::filesystem::path TermsFile() {
    return eng::Localization::DefaultTermsFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content");
  }
};

// A getter's name is its term id with the characters an identifier should not hold turned into
// underscores: Common_Save&LoadData is read by Common_Save_LoadData(). The lookup must still use
// the original id.
TEST_F(ScriptLocalizationTest, GettersAskForTheirTermIds) {
  Runtime().LoadJson(R"({"English": {
      "Common/Common_1ㄴago": "odd id",
      "Common/Common_Save&LoadData": "Save & Load",
      "AlertMsg/Msg_No_Ads": "No ads",
      "Tutorial_backup/Hello_1": "old hello",
      "Tutorial/Hello_1": "hello"}})");
  EXPECT_EQ(ScriptLocalization::Common::Common_1_ago(), "odd id");
  EXPECT_EQ(ScriptLocalization::Common::Common_Save_LoadData(), "Save & Load");
  EXPECT_EQ(ScriptLocalization::AlertMsg::Msg_No_Ads(), "No ads");
  // Hello_1 exists in two categories, so the category has to be part of the lookup; without it one
  // text would hide the other.
  EXPECT_EQ(ScriptLocalization::Tutorial::Hello_1(), "hello");
  EXPECT_EQ(ScriptLocalization::Tutorial_backup::Hello_1(), "old hello");
  // A term without a translation gives the runtime's empty answer.
  EXPECT_EQ(ScriptLocalization::AlertMsg::Msg_Exit_Game(), "");
}

TEST_F(ScriptLocalizationTest, ALanguageSwitchShowsInTheNextRead) {
  Runtime().LoadJson(R"({"English": {"Common/Common_OK": "OK", "Popup/Popup_MyStar_Desc": "{0} more stars"},
                         "Korean": {"Common/Common_OK": "확인"}})");
  EXPECT_EQ(ScriptLocalization::Common::Common_OK(), "OK");
  Runtime().SetCurrentLanguage("Korean");
  EXPECT_EQ(ScriptLocalization::Common::Common_OK(), "확인");
  // Korean has no such term here, and the answer is empty, not the English text.
  EXPECT_EQ(ScriptLocalization::Popup::Popup_MyStar_Desc(), "");
  Runtime().SetCurrentLanguage("English");
  EXPECT_EQ(ScriptLocalization::Popup::Popup_MyStar_Desc(), "{0} more stars");
}

TEST_F(ScriptLocalizationTest, TheTermsFileHasEveryTermInEnglish) {
  Runtime().LoadFile(TermsFile());
  std::ifstream in(TermsFile());
  nlohmann::json terms = nlohmann::json::parse(in);
  const nlohmann::json& english = terms.at("English");
  std::map<std::string, int> perCategory;
  for (auto it = english.begin(); it != english.end(); ++it) {
    EXPECT_FALSE(it->get<std::string>().empty()) << it.key();
    // The category is the part before the slash: "Common/Common_OK" counts under "Common".
    ++perCategory[it.key().substr(0, it.key().find('/'))];
  }
  // The whole map is compared, so adding or removing a term, or a new category, means changing
  // these counts.
  EXPECT_EQ(perCategory, (std::map<std::string, int>{{"AlertMsg", 10},
                                                     {"Common", 54},
                                                     {"Event", 18},
                                                     {"Name", 104},
                                                     {"Popup", 83},
                                                     {"Push", 10},
                                                     {"Tutorial", 34},
                                                     {"Tutorial_backup", 25}}));
  // Placeholders the callers fill in.
  EXPECT_NE(ScriptLocalization::AlertMsg::Msg_Fail_Load_Ad().find("{error}"), std::string::npos);
  EXPECT_NE(ScriptLocalization::Common::Common_Name_Rule_2().find("{word}"), std::string::npos);
  const std::string dayHours = ScriptLocalization::Common::Common_D_H();
  // The first and last positions differ only when the placeholder occurs at least twice; with one
  // or none the two searches give equal results and the check fails.
  EXPECT_NE(dayHours.find("{0}"), dayHours.rfind("{0}"));  // two places, filled left to right
  EXPECT_NE(ScriptLocalization::Popup::Popup_Notice_Steal_Desc().find("{0}"), std::string::npos);
  // The push texts are looked up by term id through the runtime here, not through a getter.
  EXPECT_NE(Runtime().TranslateOrEmpty("Push/Desc_Bot_Steal").find("{amount}"), std::string::npos);
  EXPECT_NE(Runtime().TranslateOrEmpty("Push/Desc_Bot_Attack").find("{player_name}"), std::string::npos);
  EXPECT_EQ(ScriptLocalization::Common::Lng_Kor(), "한국어");
}

}  // namespace
