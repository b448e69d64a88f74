#pragma once
// One action entry of the tutorial data file's onboarding script, as written in the file (enum
// members as texts). Members missing from the file keep the defaults here. An entry that cannot
// be read (a member of the wrong type) is kept with its `actionType` text and the reason in
// readError, the rest at defaults.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class OnboardingActionJson {
 public:
  std::string actionType;
  std::vector<std::string> dialogueMessageKeys;
  std::string dialogueCharacterNameKey;
  std::vector<std::string> npcSpriteNames;
  std::string tutorialStep;
  int dice1Value = 0;
  int dice2Value = 0;
  int targetDiceCount = 0;
  int slot1Value = 0;
  int slot2Value = 0;
  int slot3Value = 0;
  float delaySeconds = 0;
  int targetBlockDestroyCount = 0;
  std::string cameraTargetPath;
  float cameraTransitionTime = 0;
  float cameraFov = 0;
  float cameraOrthographicSize = 0;
  bool useOrthographic = false;
  std::string pointerTargetPath;
  float pointerOffsetX = 0;
  float pointerOffsetY = 0;
  std::string popupAddressableKey;
  std::string description;
  // Why the entry could not be read; empty when it was.
  std::string readError;
};

void from_json(const nlohmann::json& j, OnboardingActionJson& r);
