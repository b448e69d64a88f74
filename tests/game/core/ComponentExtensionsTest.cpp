/*
 * Covers helpers that search the object tree, mark objects, convert texts and configuration
 * values, choose A/B groups and pick at random. The tree and marking tests build real objects on
 * the fixture's engine, and the marking test also lets time pass. The conversion tests change one
 * DefineData row and read it again as different types. The A/B test depends on the player record,
 * the local time zone and a hook in CoreLinks.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/CoreLinks.h"
#include "game/core/EnumerableExtension.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Supplies the running engine, its clock and a player record; it adds nothing of its own.
class ComponentExtensionsTest : public player_test::PlayerDataTest {};

TEST_F(ComponentExtensionsTest, FindsTaggedAndNamedObjectsInTreeOrder) {
  eng::GameObject& root = eng::GameObject::Create("Popup");
  eng::GameObject& frame = eng::GameObject::Create("Frame", &root.GetTransform());
  eng::GameObject& deep = eng::GameObject::Create("Button", &frame.GetTransform());
  eng::GameObject& close = eng::GameObject::Create("Button", &root.GetTransform());
  // Both buttons share a tag and a name but sit at different depths, so the result shows which
  // search order was used.
  deep.SetTag("P_CloseBtn");
  close.SetTag("P_CloseBtn");
  // Being inactive must not hide the object: the search by name below still has to return it.
  close.SetActive(false);

  // The search includes the transform it starts from.
  EXPECT_EQ(ComponentExtensions::FindChildByTag(&deep.GetTransform(), "P_CloseBtn"), &deep.GetTransform());
  EXPECT_EQ(ComponentExtensions::FindChildByTag(&root.GetTransform(), "P_CloseBtn"), &deep.GetTransform());
  EXPECT_EQ(ComponentExtensions::FindChildByTag(&root.GetTransform(), "P_DimmedBtn"), nullptr);
  EXPECT_EQ(ComponentExtensions::FindChildByTag(nullptr, "P_CloseBtn"), nullptr);
  // A direct child comes first, unless each child's subtree is searched before the next child.
  EXPECT_EQ(ComponentExtensions::FindChildByName(&root.GetTransform(), "Button", false), &close.GetTransform());
  // Searching each subtree first enters Frame before it reaches the second child, so the deeper
  // button wins.
  EXPECT_EQ(ComponentExtensions::FindChildByName(&root.GetTransform(), "Button", true), &deep.GetTransform());
  EXPECT_EQ(ComponentExtensions::FindChildByName(&root.GetTransform(), "Nothing", true), nullptr);
}

TEST_F(ComponentExtensionsTest, AnObjectMarkedDoNotUseGetsItsNameBack) {
  eng::GameObject& button = eng::GameObject::Create("Btn_Spin");
  ComponentExtensions::SetDoNotUse(button);
  EXPECT_EQ(button.Name(), "DoNotUse");
  // The name returns after a delay: it is still replaced at 0.05 s and is back by 0.15 s.
  Advance(0.05);
  EXPECT_EQ(button.Name(), "DoNotUse");
  Advance(0.1);
  EXPECT_EQ(button.Name(), "Btn_Spin");
}

TEST_F(ComponentExtensionsTest, TextsAndValues) {
  EXPECT_EQ(ComponentExtensions::ReplaceFirst("{0} left, {0} total", "{0}", "3"), "3 left, {0} total");
  EXPECT_EQ(ComponentExtensions::ReplaceFirst("none", "{0}", "3"), "none");
  EXPECT_EQ(ComponentExtensions::ToPercent(0.25), "25%");
  EXPECT_EQ(ComponentExtensions::ToPercent(0.125), "12.5%");
  EXPECT_TRUE(ComponentExtensions::IsNullOrEmpty(nullptr));

  GameData::DefineData define;
  define.key = "Ad_Interval";
  // The blanks around the number must not stop its conversion to int or double.
  define.value = " 42 ";
  EXPECT_EQ(ComponentExtensions::GetValue<int>(define), 42);
  EXPECT_DOUBLE_EQ(ComponentExtensions::GetValue<double>(define), 42.0);
  define.value = "True";
  EXPECT_TRUE(ComponentExtensions::GetValue<bool>(define));
  EXPECT_EQ(ComponentExtensions::GetValue<std::string>(define), "True");
  try {
    // The call has to throw; if it returns, FAIL on the next line reports it. The message must
    // name both the value and the wanted type.
    ComponentExtensions::GetValue<int>(define);
    FAIL() << "a truth value is no number";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Cannot convert value 'True' to type int");
  }
  // All digits, but beyond 32 bits: this must throw and not wrap to some other int.
  define.value = "99999999999";
  EXPECT_THROW(ComponentExtensions::GetValue<int>(define), std::invalid_argument);
}

TEST(ToPercentTest, WholePercentagesReadWholeAndFractionsWithOneDecimal) {
  // 0.07, 0.29, 0.57 and 1.1 times 100 are not whole in double (7.000000000000001,
  // 28.999999999999996, ...); they read as whole percentages all the same.
  const std::pair<double, const char*> cases[] = {
      {0.07, "7%"},     {0.29, "29%"},    {0.57, "57%"},   {1.1, "110%"}, {0.25, "25%"},
      {0.125, "12.5%"}, {0.333, "33.3%"}, {0.001, "0.1%"}, {0, "0%"},     {-0.07, "-7%"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ComponentExtensions::ToPercent(value), text) << value;
}

TEST_F(ComponentExtensionsTest, AbGroupsStartAfterTheRowsDate) {
  player_test::LogCapture quiet;
  // Fixes the local zone, so that comparing the row's date with the player's local creation time
  // gives the same result on every machine.
  core_test::ScopedTimeZone zone("UTC0");
  UserData& u = UseRecord();
  GameData::DefineData define;
  define.key = "Shop_Layout";
  define.created_at = "2025-03-01";
  // Created at midnight of the row's own date, which does not count as after it, so the group is
  // "0". One second later the player is in the test and gets "A".
  u.CreatedAt = eng::DateTime(2025, 3, 1, 0, 0, 0, eng::DateTimeKind::Local);
  EXPECT_EQ(ComponentExtensions::GetAbTestType(define), "0");
  u.CreatedAt = eng::DateTime(2025, 3, 1, 0, 0, 1, eng::DateTimeKind::Local);
  EXPECT_EQ(ComponentExtensions::GetAbTestType(define), "A");
  // The player and the row stay the same; the hook alone moves the result from "A" to "B".
  CoreLinks::Get().isTargetB = [](const std::string& key) { return key == "Shop_Layout"; };
  EXPECT_EQ(ComponentExtensions::GetAbTestType(define), "B");
}

TEST_F(ComponentExtensionsTest, RandomPicksAreShufflesOfTheSource) {
  // A fixed seed makes the picks repeat from run to run.
  eng::Random::InitState(7);
  const std::vector<int> source{1, 2, 3, 4, 5, 6};
  std::vector<int> shuffled = EnumerableExtension::Shuffle(source);
  // Sorting the shuffled copy must give the source back, which shows that no element was lost or
  // doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, source);
  EXPECT_EQ(EnumerableExtension::PickRandom(source, 4).size(), 4u);
  // Asking for 9 out of 6 gives all 6 and is not an error, unlike a single pick from an empty list
  // below.
  EXPECT_EQ(EnumerableExtension::PickRandom(source, 9).size(), 6u);
  const int one = EnumerableExtension::PickRandom(source);
  EXPECT_TRUE(one >= 1 && one <= 6);
  EXPECT_THROW(EnumerableExtension::PickRandom(std::vector<int>{}), std::invalid_argument);
}

}  // namespace
