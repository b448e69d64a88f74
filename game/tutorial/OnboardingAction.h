#pragma once
// One step of the onboarding script, as the script runs it (converted from the tutorial data
// file's action entries by TutorialDataLoader). Which fields an action reads depends on its type.
#include "game/core/E_TutorialStep.h"
#include "game/tutorial/E_OnboardingActionType.h"

#include <string>
#include <vector>

class OnboardingAction {
 public:
  E_OnboardingActionType actionType = E_OnboardingActionType::None;
  std::vector<std::string> dialogueMessageKeys;
  std::string dialogueCharacterNameKey;
  std::vector<std::string> npcSpriteNames;
  E_TutorialStep tutorialStep = E_TutorialStep::None;
  int dice1Value = 0;
  int dice2Value = 0;
  int targetDiceCount = 0;
  int targetBlockDestroyCount = 0;
  std::string cameraTargetPath;
  float cameraTransitionTime = 0;
  float cameraFov = 0;
  float cameraOrthographicSize = 0;
  bool useOrthographic = false;
  // -1: the reel is not forced.
  int slot1Value = -1;
  int slot2Value = -1;
  int slot3Value = -1;
  float delaySeconds = 0;
  std::string pointerTargetPath;
  float pointerOffsetX = 0;
  float pointerOffsetY = 0;
  std::string popupAddressableKey;
  std::string description;
};
