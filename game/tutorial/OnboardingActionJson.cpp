/*
 * Fills one onboarding entry from its JSON object, field by field. RequireObject comes first, so
 * the reads after it can rely on an object. Action type and tutorial step stay plain texts, and
 * neither their spelling nor the range of a number is checked here.
 */
#include "game/tutorial/OnboardingActionJson.h"

#include "game/core/RecordJson.h"

// nlohmann::json finds this function by argument-dependent lookup, so it has to stay in the
// namespace of OnboardingActionJson. The record is filled in place: an exception partway leaves
// the fields read before it changed.
void from_json(const nlohmann::json& j, OnboardingActionJson& r) {
  record_json::RequireObject(j, "onboarding action entry");
  record_json::ReadField(j, "actionType", r.actionType);
  record_json::ReadField(j, "dialogueMessageKeys", r.dialogueMessageKeys);
  record_json::ReadField(j, "dialogueCharacterNameKey", r.dialogueCharacterNameKey);
  record_json::ReadField(j, "npcSpriteNames", r.npcSpriteNames);
  record_json::ReadField(j, "tutorialStep", r.tutorialStep);
  record_json::ReadField(j, "dice1Value", r.dice1Value);
  record_json::ReadField(j, "dice2Value", r.dice2Value);
  record_json::ReadField(j, "targetDiceCount", r.targetDiceCount);
  // A slot value missing from the file stays 0 here, not the -1 that stands for an unforced reel
  // in OnboardingAction.
  record_json::ReadField(j, "slot1Value", r.slot1Value);
  record_json::ReadField(j, "slot2Value", r.slot2Value);
  record_json::ReadField(j, "slot3Value", r.slot3Value);
  record_json::ReadField(j, "delaySeconds", r.delaySeconds);
  record_json::ReadField(j, "targetBlockDestroyCount", r.targetBlockDestroyCount);
  record_json::ReadField(j, "cameraTargetPath", r.cameraTargetPath);
  record_json::ReadField(j, "cameraTransitionTime", r.cameraTransitionTime);
  record_json::ReadField(j, "cameraFov", r.cameraFov);
  record_json::ReadField(j, "cameraOrthographicSize", r.cameraOrthographicSize);
  record_json::ReadField(j, "useOrthographic", r.useOrthographic);
  record_json::ReadField(j, "pointerTargetPath", r.pointerTargetPath);
  record_json::ReadField(j, "pointerOffsetX", r.pointerOffsetX);
  record_json::ReadField(j, "pointerOffsetY", r.pointerOffsetY);
  record_json::ReadField(j, "popupAddressableKey", r.popupAddressableKey);
  record_json::ReadField(j, "description", r.description);
}
