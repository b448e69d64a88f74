/*
 * Tests the helpers for text, geometry, time, random picks and colours by plain calls, and those
 * that touch the interface inside a running engine. The engine tests build a small scene and step
 * it with Frames, because components start and update only as frames pass. RootChecker is watched
 * through a subclass that counts its checks, and OvLog through a log sink that is swapped in for
 * one test and put back afterwards.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/OvLog.h"
#include "game/core/OvUtility.h"
#include "game/core/RootChecker.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>

namespace {

using eng::Vector2;
using eng::Vector3;

TEST(OvUtilityTest, MoneyTexts) {
  // The integer form leaves values below 100,000 whole. Above that, 1234567 is divided by 1000 to
  // 1234.567 and cut to one decimal, giving 1,234.5k; at 123456789 the letter changes to m. A zero
  // decimal is dropped, so 100000 gives 100k.
  struct Case {
    long long value;
    const char* text;
  };
  // From 18 digits on the letter stays t and the head grows, still with one comma only.
  for (const Case& c : std::vector<Case>{{99999, "99999"},
                                         {100000, "100k"},
                                         {123456, "123.4k"},
                                         {1234567, "1,234.5k"},
                                         {12345678, "12,345.6k"},
                                         {123456789, "123.4m"},
                                         {1000000000, "1,000m"},
                                         {123456789012345678, "123,456.7t"},
                                         {1234567890123456789, "1234,567.8t"},
                                         {-123456, "-123.4k"}})
    EXPECT_EQ(OvUtility::CalculateMoneyToString(c.value), c.text) << c.value;
  // The real-number form shortens from 5 digits on and cuts, never rounds.
  EXPECT_EQ(OvUtility::CalculateMoneyToString(12345.0), "12.3k");
  EXPECT_EQ(OvUtility::CalculateMoneyToString(10000.0), "10k");
  // Rounding would give 100k here; cutting keeps 99.9k.
  EXPECT_EQ(OvUtility::CalculateMoneyToString(99999.99), "99.9k");
  // Below 10000 no letter is used and the fraction is dropped.
  EXPECT_EQ(OvUtility::CalculateMoneyToString(9999.9), "9999");
  EXPECT_EQ(OvUtility::CalculateMoneyToString(123456.0), "123.4k");
  EXPECT_EQ(OvUtility::CalculateMoneyToString(1e15), "1,000t");  // exact digits past the general format
}

TEST(OvUtilityTest, PickGradeAndLines) {
  // The three weights are laid end to end: 0 to 49 is grade 1, 50 to 79 grade 2 and 80 to 94 grade
  // 3. They add up to 95, so a roll of 95 lies past them all and falls back to grade 1.
  EXPECT_EQ(OvUtility::PickGrade(95, 50, 30, 15), 1);
  EXPECT_EQ(OvUtility::PickGrade(80, 50, 30, 15), 3);
  EXPECT_EQ(OvUtility::PickGrade(49, 50, 30, 15), 1);
  EXPECT_EQ(OvUtility::PickGrade(50, 50, 30, 15), 2);
  EXPECT_EQ(OvUtility::CrossCheck2DVector({0, 0}, {2, 2}, {0, 2}, {2, 0}), Vector2(1, 1));
  // The two lines are parallel, and this far-off point stands for "no crossing". Callers have to
  // compare with it before using the result.
  EXPECT_EQ(OvUtility::CrossCheck2DVector({0, 0}, {1, 1}, {0, 1}, {1, 2}), Vector2(10000, 10000));
  EXPECT_EQ(OvUtility::CrossCheck2DVector({0, 0}, {1, 0}, {5, 1}, {5, 2}), Vector2(5, 0));  // beyond both segments
}

TEST(OvUtilityTest, Angles) {
  // Angles run anticlockwise from straight up: left is 90, down 180 and right 270. Only the
  // direction matters, not the distance. Two equal points have no direction and give 0.
  EXPECT_FLOAT_EQ(OvUtility::GetAngle({0, 0, 0}, {-1, 0, 0}), 90);
  EXPECT_FLOAT_EQ(OvUtility::GetAngle({0, 0, 0}, {1, 0, 0}), 270);
  EXPECT_FLOAT_EQ(OvUtility::GetAngle({0, 0, 0}, {0, 1, 0}), 0);
  EXPECT_FLOAT_EQ(OvUtility::GetAngle({0, 0, 0}, {0, -3, 0}), 180);
  EXPECT_FLOAT_EQ(OvUtility::GetAngle({1, 1, 0}, {0, 2, 0}), 45);
  EXPECT_EQ(OvUtility::GetAngle({1, 1, 1}, {1, 1, 1}), 0);
}

TEST(OvUtilityTest, UnixTime) {
  EXPECT_EQ(OvUtility::ConvertToUnixTimestamp(OvUtility::ConvertFromUnixTimestamp(90.7, false)), 90);
  const eng::DateTime epoch = OvUtility::ConvertFromUnixTimestamp(0, false);
  EXPECT_EQ(epoch.Ticks(), eng::DateTime::UnixEpochTicks);
  EXPECT_EQ(epoch.Kind(), eng::DateTimeKind::Utc);
  // The result is in local time, and converting back has to undo the zone offset, so 86400 returns
  // in any time zone the test runs in.
  const eng::DateTime local = OvUtility::ConvertFromUnixTimestamp(86400, true);
  EXPECT_EQ(local.Kind(), eng::DateTimeKind::Local);
  EXPECT_EQ(OvUtility::ConvertToUnixTimestamp(local), 86400);
  // Fractions go down, not towards zero: -1.5 becomes -2, just as 90.7 becomes 90.
  EXPECT_EQ(OvUtility::ConvertToUnixTimestamp(OvUtility::ConvertFromUnixTimestamp(-1.5, false)), -2);
}

TEST(OvUtilityTest, RandomPicksWithoutRepetition) {
  eng::Random::InitState(7);
  // Five picks are asked from a range of three, so the whole range comes back without repeats or
  // an endless search. The order is random, hence the sort.
  std::vector<int> all = OvUtility::GetRandListExceptDuplication(1, 3, 5);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3}));
  const std::vector<int> some = OvUtility::GetRandListExceptDuplication(10, 19, 4);
  EXPECT_EQ(some.size(), 4u);
  // A set drops duplicates, so an equal size proves that the four picks differ.
  EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 4u);
  for (int v : some) EXPECT_TRUE(v >= 10 && v <= 19);
  std::vector<int> pool = {5, 6, 7, 8};
  // The pool is taken by reference and left empty, although only two of its four values are
  // returned. Pass a copy if the values are needed later.
  const std::vector<int> drawn = OvUtility::GetRandListExceptDuplication(pool, 2);
  EXPECT_EQ(drawn.size(), 2u);
  EXPECT_TRUE(pool.empty());  // used up
  EXPECT_TRUE(OvUtility::GetRandListExceptDuplication(5, 4, 3).empty());
}

TEST(OvUtilityTest, ColoursIdsAndCopies) {
  EXPECT_EQ(OvUtility::ConvertColorHexToRGB("FF0000", false), eng::Color(1, 0, 0, 1));
  // With the flag set, the last two digits are read as alpha: hexadecimal 80 is 128 of 255. The
  // leading # is optional, and text that cannot be read gives black instead of an exception.
  EXPECT_EQ(OvUtility::ConvertColorHexToRGB("#00FF0080", true), eng::Color(0, 1, 0, 128 / 255.f));
  EXPECT_EQ(OvUtility::ConvertColorHexToRGB("nonsense", false), eng::Color::Black());
  const std::int64_t id = OvUtility::GetUUID();
  // The id differs from run to run, so only its limits can be checked.
  EXPECT_GE(id, 0);
  EXPECT_LT(id, std::int64_t{86'400'000} * 100000);
  std::vector<int> source = {1, 2, 3};
  std::vector<int> copy = OvUtility::DeepCopy(source);
  copy[0] = 9;
  EXPECT_EQ(source[0], 1);
}

class UiUtilityTest : public testing_support::EngineTest {};

TEST_F(UiUtilityTest, WorldPointsOnTheCanvasAndPointerChecks) {
  eng::GameObject& camGo = eng::GameObject::Create("Main Camera");
  camGo.SetTag("MainCamera");
  camGo.GetTransform().SetPosition({0, 0, -10});
  camGo.AddComponent<eng::Camera>();
  eng::RectTransform& canvasRt = eng::RectTransform::Create("Canvas");
  canvasRt.GetGameObject().AddComponent<eng::Canvas>();
  canvasRt.GetGameObject().AddComponent<eng::GraphicRaycaster>();
  eng::RectTransform& box = eng::RectTransform::Create("Box", &canvasRt);
  box.SetSizeDelta({200, 200});
  box.GetGameObject().AddComponent<eng::Image>();
  // Runs one frame so that the new camera, canvas and image are set up before positions and hits
  // are asked for.
  Frames(1);
  // The world origin is at the screen's centre, so at the centre of the overlay canvas.
  const Vector2 local = OvUtility::worldToLocalUISpace(box, {0, 0, 0});
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  const Vector3 onCanvas = OvUtility::worldToUISpace(*canvasRt.GetGameObject().GetComponent<eng::Canvas>(), {0, 0, 0});
  // Canvas positions are measured from a corner, so the centre is half the screen size. The local
  // result above is measured from the box, which sits at that centre, and is therefore 0.
  EXPECT_NEAR(onCanvas.x, 540, 1e-2f);
  EXPECT_NEAR(onCanvas.y, 960, 1e-2f);
  // The camera has a plain Transform without a rectangle, so there is no local interface space to
  // convert to.
  EXPECT_THROW(OvUtility::worldToLocalUISpace(camGo.GetTransform(), {0, 0, 0}), std::invalid_argument);
  // The box is 200 units wide and high around the centre, so this point hits its image while the
  // one near the corner hits nothing.
  EXPECT_TRUE(OvUtility::IsPointerOverUIObject({540, 960}));
  EXPECT_FALSE(OvUtility::IsPointerOverUIObject({10, 10}));

  auto& button = box.GetGameObject().AddComponent<eng::Button>();
  OvUtility::SetInterActiveCheck(&button, false);
  EXPECT_FALSE(button.Interactable());
  OvUtility::SetActiveCheck(&box.GetGameObject(), false);
  EXPECT_FALSE(box.GetGameObject().ActiveSelf());
  // Null is accepted and ignored by both helpers, so callers need no check of their own.
  OvUtility::SetActiveCheck(nullptr, true);
  OvUtility::SetInterActiveCheck(nullptr, true);
}

class CountingChecker : public RootChecker {
 public:
  // Shared so that the count outlives the component: the test still reads it after the object is
  // destroyed.
  std::shared_ptr<int> checks = std::make_shared<int>(0);
  void Check() override {
    ++*checks;
    RootChecker::Check();
  }
};

TEST_F(UiUtilityTest, RootCheckerRepeatsAtItsIntervalUntilDestroyed) {
  eng::GameObject& go = eng::GameObject::Create("Checker");
  auto& every = go.AddComponent<CountingChecker>();
  // A delay of 0 means one check in every frame.
  every.SetCheckDelay(0);
  const std::shared_ptr<int> everyChecks = every.checks;
  Frames(1);  // Start: the first check
  EXPECT_EQ(*everyChecks, 1);
  Frames(5);
  EXPECT_EQ(*everyChecks, 6);  // then once per frame
  eng::DestroyImmediate(go);
  Frames(5);
  EXPECT_EQ(*everyChecks, 6);

  eng::GameObject& slowGo = eng::GameObject::Create("Slow");
  const std::shared_ptr<int> slowChecks = slowGo.AddComponent<CountingChecker>().checks;
  Engine().SetTimeScale(0);  // the interval runs on unscaled time
  // The first frame makes the first check. The eight that follow add 1 second, which is four
  // intervals of 0.25, so the total is 5. With the time scale at 0, scaled time would have left it
  // at 1.
  Frames(1, 0.125);
  Frames(8, 0.125);  // 1 s more at the default 0.25 s
  EXPECT_EQ(*slowChecks, 5);
}

TEST(OvLogTest, WritesAtTheThreeLevels) {
  std::vector<std::pair<eng::LogLevel, std::string>> lines;
  const bool was = eng::Log::Enabled();
  eng::Log::SetEnabled(true);
  // The sink writes into a local vector by reference, so the previous sink has to be restored
  // before the test ends, or later log lines would go to a destroyed vector.
  auto previous =
      eng::Log::SetSink([&](eng::LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
  OvLog::Log("a");
  OvLog::LogWarning("b");
  OvLog::LogError("c");
  eng::Log::SetSink(previous);
  eng::Log::SetEnabled(was);
  EXPECT_EQ(lines, (std::vector<std::pair<eng::LogLevel, std::string>>{
                       {eng::LogLevel::Info, "a"}, {eng::LogLevel::Warning, "b"}, {eng::LogLevel::Error, "c"}}));
}

}  // namespace
