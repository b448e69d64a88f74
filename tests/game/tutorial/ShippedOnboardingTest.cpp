// The onboarding script the game ships (content/Resources/Data/TutorialData.json), read as the
// game reads it: it loads without a warning, everything it names exists in the shipped content
// (terms, portraits, configured steps, slot symbols), and it plays the beats a new player meets.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/tutorial/OnboardingAction.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Type = E_OnboardingActionType;

const fs::path kContent = fs::path(QUILLFEN_SOURCE_DIR) / "content";

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The symbol ids of the shipped slot symbol table (its second column).
std::set<int> SlotSymbols() {
  std::ifstream in(kContent / "GameData" / "SlotSymbolData.tsv");
  std::set<int> ids;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string index, symbol;
    if (std::getline(row, index, '\t') && std::getline(row, symbol, '\t')) ids.insert(std::stoi(symbol));
  }
  return ids;
}

class ShippedOnboardingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Engine().Service<eng::Assets>().SetContentPath(kContent);
    TutorialDataLoader::ClearCache();
    TutorialConfig::ClearCache();
    data_ = TutorialDataLoader::LoadFromJson();
    actions_ = TutorialDataLoader::ConvertToOnboardingActions(data_.get());
    TutorialConfig::Initialize();
  }
  void TearDown() override {
    TutorialDataLoader::ClearCache();
    TutorialConfig::ClearCache();
  }
  // The index of the first action of that type (and step) from `from` on; the count when none.
  size_t Find(Type type, E_TutorialStep step = E_TutorialStep::None, size_t from = 0) const {
    for (size_t i = from; i < actions_.size(); ++i)
      if (actions_[i].actionType == type && (step == E_TutorialStep::None || actions_[i].tutorialStep == step))
        return i;
    return actions_.size();
  }

  testing_support::LogCapture logs;
  std::shared_ptr<const TutorialDataJson> data_;
  std::vector<OnboardingAction> actions_;
};

TEST_F(ShippedOnboardingTest, LoadsWholeAndNamesOnlyWhatTheContentHas) {
  EXPECT_TRUE(logs.Contains("[TutorialDataLoader] Loaded from Resources: Data/TutorialData"));
  EXPECT_TRUE(logs.Texts(eng::LogLevel::Warning).empty()) << logs.Texts(eng::LogLevel::Warning).front();
  EXPECT_TRUE(logs.Texts(eng::LogLevel::Error).empty()) << logs.Texts(eng::LogLevel::Error).front();
  ASSERT_EQ(actions_.size(), data_->onboardingSequence.size());
  ASSERT_FALSE(actions_.empty());

  const nlohmann::json terms = ReadJson(kContent / "Localization" / "terms.json").at("English");
  const nlohmann::json npcSprites = ReadJson(kContent / "Catalog.json").at("atlases").at("Atlas_Npc").at("sprites");
  const std::set<int> symbols = SlotSymbols();
  eng::Assets& assets = Engine().Service<eng::Assets>();
  for (size_t i = 0; i < actions_.size(); ++i) {
    const OnboardingAction& a = actions_[i];
    SCOPED_TRACE("action " + std::to_string(i) + ": " + a.description);
    EXPECT_FALSE(a.description.empty());
    EXPECT_LE(static_cast<int>(a.actionType), 19);
    for (const std::string& key : a.dialogueMessageKeys) EXPECT_TRUE(terms.contains("Tutorial/" + key)) << key;
    if (!a.dialogueCharacterNameKey.empty()) {
      EXPECT_TRUE(terms.contains("Name/" + a.dialogueCharacterNameKey)) << a.dialogueCharacterNameKey;
    }
    for (const std::string& sprite : a.npcSpriteNames) EXPECT_TRUE(npcSprites.contains(sprite)) << sprite;
    switch (a.actionType) {
      case Type::ShowDialogue:
        EXPECT_FALSE(a.dialogueMessageKeys.empty());
        EXPECT_FALSE(a.npcSpriteNames.empty());
        EXPECT_FALSE(a.dialogueCharacterNameKey.empty());
        break;
      case Type::ShowTutorial:
      case Type::ShowPointerOnly:
        EXPECT_TRUE(TutorialConfig::Has(a.tutorialStep)) << EnumToString(a.tutorialStep);
        break;
      case Type::SetFlag:
        EXPECT_NE(a.tutorialStep, E_TutorialStep::None);
        break;
      case Type::FixDiceValues:
        EXPECT_TRUE(a.dice1Value >= 1 && a.dice1Value <= 6 && a.dice2Value >= 1 && a.dice2Value <= 6);
        break;
      case Type::FixSlotValues:
        for (int id : {a.slot1Value, a.slot2Value, a.slot3Value}) EXPECT_TRUE(symbols.count(id)) << id;
        break;
      case Type::ShowPopup:
        EXPECT_TRUE(assets.Contains(a.popupAddressableKey)) << a.popupAddressableKey;
        break;
      default:
        break;
    }
  }
  // The configured steps' own messages are shipped terms too.
  for (const auto& entry : data_->tutorialSteps)
    EXPECT_TRUE(terms.contains("Tutorial/" + entry.messageKey)) << entry.messageKey;
}

TEST_F(ShippedOnboardingTest, PlaysTheBeatsInOrderAndEndsWithEveryMilestone) {
  ASSERT_FALSE(actions_.empty());
  EXPECT_EQ(actions_.back().actionType, Type::EndTutorial);
  EXPECT_EQ(Find(Type::EndTutorial), actions_.size() - 1);
  EXPECT_EQ(actions_.front().actionType, Type::ShowDialogue);

  // The beats, each after the one before it.
  size_t at = 0;
  const std::vector<std::pair<Type, E_TutorialStep>> beats{
      {Type::ShowTutorial, E_TutorialStep::Roll_Button},      {Type::ShowTutorial, E_TutorialStep::Upgrade_Button},
      {Type::ShowTutorial, E_TutorialStep::Upgrade_Execute},  {Type::ShowTutorial, E_TutorialStep::Close_Upgrade},
      {Type::SetFlag, E_TutorialStep::Upgrade_Complete},      {Type::SetFlag, E_TutorialStep::FirstShield_Ready},
      {Type::ShowTutorial, E_TutorialStep::Shield_Container}, {Type::SetFlag, E_TutorialStep::FirstShield_Complete},
      {Type::SetFlag, E_TutorialStep::FirstAttack_Complete},  {Type::SetFlag, E_TutorialStep::SecondAttack_Complete},
      {Type::SetFlag, E_TutorialStep::FirstSteal_Complete},   {Type::ShowTutorial, E_TutorialStep::Roll_Mult_Button},
      {Type::ShowTutorial, E_TutorialStep::Avatar_Container},
  };
  for (const auto& [type, step] : beats) {
    const size_t found = Find(type, step, at);
    ASSERT_LT(found, actions_.size()) << EnumToString(type) << " " << EnumToString(step) << " after action " << at;
    at = found + 1;
  }

  // Every wait for a roll: the roll button highlighted within the three actions before it and
  // fixed faces since the wait before; only Lucky rolls (two ones) with a slot triple set, and
  // those are the raids: two attacks and a steal, each followed by a wait for its scene.
  size_t previousWait = 0;
  std::vector<int> raidSymbols;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i].actionType != Type::WaitForUserAction) continue;
    SCOPED_TRACE("wait at action " + std::to_string(i));
    bool highlighted = false;
    for (size_t j = i >= 3 ? i - 3 : 0; j < i; ++j)
      highlighted |=
          actions_[j].actionType == Type::ShowTutorial && actions_[j].tutorialStep == E_TutorialStep::Roll_Button;
    EXPECT_TRUE(highlighted);
    const size_t dice = Find(Type::FixDiceValues, E_TutorialStep::None, previousWait);
    ASSERT_LT(dice, i);
    const size_t slot = Find(Type::FixSlotValues, E_TutorialStep::None, previousWait);
    if (actions_[dice].dice1Value == 1 && actions_[dice].dice2Value == 1) {
      ASSERT_LT(slot, i);
      EXPECT_EQ(actions_[slot].slot1Value, actions_[slot].slot2Value);
      EXPECT_EQ(actions_[slot].slot2Value, actions_[slot].slot3Value);
      raidSymbols.push_back(actions_[slot].slot1Value);
      ASSERT_LT(i + 1, actions_.size());
      EXPECT_EQ(actions_[i + 1].actionType, Type::WaitForSceneReturn);
    } else {
      EXPECT_FALSE(slot < i);
      EXPECT_NE(actions_[dice].dice1Value, actions_[dice].dice2Value);
    }
    previousWait = i + 1;
  }
  EXPECT_EQ(raidSymbols, (std::vector<int>{0, 0, 1}));  // Attack, Attack, Steal

  // One camera view with its return, and at least one delay.
  const size_t view = Find(Type::ShowCameraView);
  ASSERT_LT(view, actions_.size());
  EXPECT_EQ(Find(Type::ShowCameraView, E_TutorialStep::None, view + 1), actions_.size());
  EXPECT_LT(Find(Type::ReturnCameraView, E_TutorialStep::None, view + 1), actions_.size());
  EXPECT_LT(Find(Type::Delay), actions_.size());
}

}  // namespace
