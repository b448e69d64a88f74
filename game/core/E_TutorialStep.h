/*
 * Numbers the steps in separate groups, leaving gaps where steps can be added without renumbering,
 * and names them for parsing. Parsing accepts plain numbers too: "103" gives Close_Upgrade, and
 * "107" also parses, to a value for which EnumIsDefined returns false.
 */
#pragma once
// E_TutorialStep: tutorial steps: UI steps 100 to 106, milestones 800 to 805 and 999. The member name is
// also the text of the step in the tutorial data file.
#include "game/core/EnumTable.h"

enum class E_TutorialStep : int {
  None = 0,
  Roll_Button = 100,
  Upgrade_Button = 101,
  Upgrade_Execute = 102,
  Close_Upgrade = 103,
  Roll_Mult_Button = 104,
  Shield_Container = 105,
  Avatar_Container = 106,
  Upgrade_Complete = 800,
  FirstShield_Ready = 801,
  FirstShield_Complete = 802,
  FirstAttack_Complete = 803,
  SecondAttack_Complete = 804,
  FirstSteal_Complete = 805,
  // The highest value, so it compares greater than both step groups.
  Onboarding_Complete = 999,
};

template <>
struct EnumTable<E_TutorialStep> {
  static constexpr std::string_view kTypeName = "E_TutorialStep";
  // These strings must stay equal to the step texts in the data file. Parsing respects letter case
  // unless told otherwise, so "roll_button" gives nothing by default.
  static constexpr std::array<EnumEntry<E_TutorialStep>, 15> kEntries{{
      {E_TutorialStep::None, "None"},
      {E_TutorialStep::Roll_Button, "Roll_Button"},
      {E_TutorialStep::Upgrade_Button, "Upgrade_Button"},
      {E_TutorialStep::Upgrade_Execute, "Upgrade_Execute"},
      {E_TutorialStep::Close_Upgrade, "Close_Upgrade"},
      {E_TutorialStep::Roll_Mult_Button, "Roll_Mult_Button"},
      {E_TutorialStep::Shield_Container, "Shield_Container"},
      {E_TutorialStep::Avatar_Container, "Avatar_Container"},
      {E_TutorialStep::Upgrade_Complete, "Upgrade_Complete"},
      {E_TutorialStep::FirstShield_Ready, "FirstShield_Ready"},
      {E_TutorialStep::FirstShield_Complete, "FirstShield_Complete"},
      {E_TutorialStep::FirstAttack_Complete, "FirstAttack_Complete"},
      {E_TutorialStep::SecondAttack_Complete, "SecondAttack_Complete"},
      {E_TutorialStep::FirstSteal_Complete, "FirstSteal_Complete"},
      {E_TutorialStep::Onboarding_Complete, "Onboarding_Complete"},
  }};
};
