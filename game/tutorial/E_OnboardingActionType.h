/*
 * Gives each kind of onboarding action a fixed number and the text that stands for it in data and
 * logs.
 */
#pragma once
// E_OnboardingActionType: what one action of the onboarding script does. The tutorial data file
// names a member by its name.
#include "game/core/EnumTable.h"

// OnboardingActions::Execute needs a case for a new member, or it falls to the default and does
// nothing. A member that completes a tutorial step also has to be added to the test in
// LegacyOnboardingRepair, which knows SetFlag and EndTutorial.
enum class E_OnboardingActionType : int {
  None = 0,
  ShowDialogue = 1,
  ShowTutorial = 2,
  SetFlag = 3,
  FixDiceValues = 4,
  FixSlotValues = 5,
  // Pauses the script through the driver's state and returns at once, where the other waits keep
  // their task pending.
  WaitForUserAction = 6,
  WaitForDiceCount = 7,
  Delay = 8,
  EndTutorial = 9,
  PauseDrillAttack = 10,
  ResumeDrillAttack = 11,
  WaitForDrillComplete = 12,
  WaitForSceneReturn = 13,
  WaitForBlockDestroy = 14,
  ShowCameraView = 15,
  ReturnCameraView = 16,
  WaitForAllPopupsClose = 17,
  ShowPointerOnly = 18,
  ShowPopup = 19,
};

template <>
struct EnumTable<E_OnboardingActionType> {
  static constexpr std::string_view kTypeName = "E_OnboardingActionType";
  // Members 0 to 19 make 20 entries. A new member needs its own line and a size of 21: with too
  // many lines the array does not compile, with too few it can end in empty entries.
  static constexpr std::array<EnumEntry<E_OnboardingActionType>, 20> kEntries{{
      {E_OnboardingActionType::None, "None"},
      {E_OnboardingActionType::ShowDialogue, "ShowDialogue"},
      {E_OnboardingActionType::ShowTutorial, "ShowTutorial"},
      {E_OnboardingActionType::SetFlag, "SetFlag"},
      {E_OnboardingActionType::FixDiceValues, "FixDiceValues"},
      {E_OnboardingActionType::FixSlotValues, "FixSlotValues"},
      {E_OnboardingActionType::WaitForUserAction, "WaitForUserAction"},
      {E_OnboardingActionType::WaitForDiceCount, "WaitForDiceCount"},
      {E_OnboardingActionType::Delay, "Delay"},
      {E_OnboardingActionType::EndTutorial, "EndTutorial"},
      {E_OnboardingActionType::PauseDrillAttack, "PauseDrillAttack"},
      {E_OnboardingActionType::ResumeDrillAttack, "ResumeDrillAttack"},
      {E_OnboardingActionType::WaitForDrillComplete, "WaitForDrillComplete"},
      {E_OnboardingActionType::WaitForSceneReturn, "WaitForSceneReturn"},
      {E_OnboardingActionType::WaitForBlockDestroy, "WaitForBlockDestroy"},
      {E_OnboardingActionType::ShowCameraView, "ShowCameraView"},
      {E_OnboardingActionType::ReturnCameraView, "ReturnCameraView"},
      {E_OnboardingActionType::WaitForAllPopupsClose, "WaitForAllPopupsClose"},
      {E_OnboardingActionType::ShowPointerOnly, "ShowPointerOnly"},
      {E_OnboardingActionType::ShowPopup, "ShowPopup"},
  }};
};
