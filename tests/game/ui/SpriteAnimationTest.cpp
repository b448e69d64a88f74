/*
 * Drives SpriteAnimation with chosen time steps and reads back the sprite shown, the run's clock
 * and the current frame record. Anim builds a run from sprite names, Make puts the runs on an
 * inactive object and wakes it, and waking starts the first run. Each PlayFrame call then compares
 * the clock with the frame and run times and moves it on, which makes the number of calls and the
 * size of the step decide what a test sees. The last test builds its object by hand to cover
 * images instead of sprite renderers.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/ui/SpriteAnimation.h"
#include "tests/game/ui/WidgetTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Info = SpriteAnimation::AnimationInfo;

// Size and pivot matter only to the UI test; the others tell sprites apart by name.
eng::SpritePtr Pic(const std::string& name, eng::Vector2 size = {100, 100}, eng::Vector2 pivot = {0.5f, 0.5f}) {
  return eng::Sprite::Make(name, size, pivot);
}

Info Anim(const std::string& name, std::vector<std::string> frames, float frameTime = 0.1f, bool loop = true,
          std::string next = "") {
  Info info;
  info.aniName = name;
  info.loop = loop;
  info.nextAniName = std::move(next);
  for (const auto& f : frames) {
    // Only frameTime and sprite are filled in. sectionTime and the run's TotalPlayTime are worked
    // out by SpriteAnimation, as the first test checks.
    SpriteAnimation::AniSpriteInfo frame;
    frame.frameTime = frameTime;
    frame.sprite = Pic(f);
    info.list.push_back(frame);
  }
  return info;
}

// The clock is driven by hand: no engine frames run, so Update never calls PlayFrame.
class SpriteAnimationTest : public testing_support::EngineTest {
 protected:
  SpriteAnimation& Make(std::vector<Info> infos, const std::string& first, bool random = false) {
    eng::GameObject& go = eng::GameObject::Create("Chicken");
    // Stays inactive until the runs and the first name are set, so that waking finds something to
    // start.
    go.SetActive(false);
    renderer = &go.AddComponent<eng::SpriteRenderer>();
    auto& a = go.AddComponent<SpriteAnimation>();
    a.spriteRenderer = renderer;
    a.infos = std::move(infos);
    a.OnAwakePlayAniName = first;
    a.IsRandomPlayer = random;
    a.OnChangeSprite = [this](const eng::SpritePtr& s) { changes.push_back(s->name); };
    go.SetActive(true);
    return a;
  }
  std::string Shown() const { return renderer->GetSprite() ? renderer->GetSprite()->name : ""; }

  // Null until Make has run, so Shown may only be called after it.
  eng::SpriteRenderer* renderer = nullptr;
  std::vector<std::string> changes;
};

TEST_F(SpriteAnimationTest, FramesChangeOnTheFirstCallPastTheirTimeAndLoopsCarryTheOvershoot) {
  // Frames of 1/8 s and calls of 1/16 s: exact binary numbers, so the strict comparisons show.
  auto& a = Make({Anim("idle", {"a", "b", "c"}, 0.125f)}, "idle");
  EXPECT_EQ(Shown(), "a");
  EXPECT_TRUE(changes.empty());  // the first frame of a start is not announced
  EXPECT_EQ(a.infos[0].TotalPlayTime, 0.375f);
  // sectionTime is the point on the run's clock where the frame ends: 2 x 0.125 for the second
  // one.
  EXPECT_EQ(a.infos[0].list[1].sectionTime, 0.25f);

  std::vector<std::string> shown;
  // The third call finds the clock at exactly 1/8 and still shows a; the fourth finds 3/16 and
  // moves on to b.
  for (int i = 0; i < 8; ++i) {
    a.PlayFrame(0.0625f, nullptr);
    shown.push_back(Shown());
  }
  // Clock before each call: 0, 1/16 ... 7/16 -> b once past 1/8, c past 2/8, the run ends past
  // 3/8; the call that ends it does not advance the clock.
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "a", "a", "b", "b", "c", "c", "a"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(a.deltaTime, 0.0625f);  // 7/16 - 6/16 carried into the new run
  EXPECT_EQ(a.playListSpriteIdx, 0);
}

TEST_F(SpriteAnimationTest, AFollowUpStartsWhenARunThatDoesNotLoopEnds) {
  auto& a = Make({Anim("hatch", {"h1", "h2"}, 0.1f, false, "Idle_1"), Anim("Idle_1", {"i1"}),
                  Anim("still", {"s1", "s2"}, 0.1f, false)},
                 "hatch");
  // hatch lasts 2 x 0.1 = 0.2 s and five calls bring the clock to 0.25, so the sixth at the latest
  // ends it and starts Idle_1.
  for (int i = 0; i < 6; ++i) a.PlayFrame(0.05f, nullptr);
  EXPECT_EQ(a.CurrentInfo()->aniName, "Idle_1");
  EXPECT_EQ(Shown(), "i1");
  // Without a follow-up the last frame stays and the clock stops.
  a.Play("still");
  for (int i = 0; i < 10; ++i) a.PlayFrame(0.05f, nullptr);
  EXPECT_EQ(Shown(), "s2");
  const float clock = a.deltaTime;
  a.PlayFrame(0.05f, nullptr);
  EXPECT_EQ(a.deltaTime, clock);
  // A completion action ends the run instead.
  a.Play("Idle_1");
  int completed = 0;
  // Idle_1 loops, yet the action takes precedence. The fourth call finds 0.15 past the run's 0.1 s
  // and ends it; the fifth must not fire the action again.
  for (int i = 0; i < 5; ++i) a.PlayFrame(0.05f, [&] { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(a.isPlay);
}

TEST_F(SpriteAnimationTest, AboutOneLoopEndInSevenSwitchesToIdle2) {
  // A fixed seed makes the count of switches repeatable.
  eng::Random::InitState(1234);
  // Idle_2 does not loop and leads back to Idle_1, so loop ends keep coming after a switch.
  auto& a = Make({Anim("Idle_1", {"x"}, 0.1f), Anim("Idle_2", {"y"}, 0.1f, false, "Idle_1")}, "Idle_1", true);
  int loopEnds = 0, switches = 0;
  // The cap on calls stops the test from hanging if loop ends fail to come; the ASSERT below then
  // reports it.
  for (int i = 0; i < 20000 && loopEnds < 1000; ++i) {
    // Taken before the call, because PlayFrame itself resets the clock and may change the run.
    const bool atEnd = a.CurrentInfo()->aniName == "Idle_1" && a.deltaTime > a.CurrentInfo()->TotalPlayTime;
    a.PlayFrame(0.06f, nullptr);
    if (!atEnd) continue;
    ++loopEnds;
    if (a.CurrentInfo()->aniName == "Idle_2") ++switches;
  }
  ASSERT_EQ(loopEnds, 1000);
  // One in seven of 1000 is about 143; the bounds leave room for chance on both sides.
  EXPECT_GT(switches, 110);
  EXPECT_LT(switches, 190);

  a.SetForceAniName("Idle_1");
  EXPECT_FALSE(a.IsRandomPlayer);
  a.SetFever(true);
  EXPECT_FALSE(a.IsRandomPlayer);
  EXPECT_EQ(a.CurrentInfo()->aniName, "Idle_2");
  // Ending fever turns random switching on, even though it was off when fever began.
  a.SetFever(false);
  EXPECT_TRUE(a.IsRandomPlayer);
  EXPECT_EQ(a.OnAwakePlayAniName, "Idle_1");
  EXPECT_EQ(a.CurrentInfo()->aniName, "Idle_1");
}

TEST_F(SpriteAnimationTest, SettersAndQueries) {
  auto& a = Make({Anim("walk", {"w1", "w2"}, 0.2f), Anim("empty", {})}, "walk");
  // The total goes from 0.4 to 0.8 s, yet w1 and w2 keep their places: the checks below still find
  // w2 second and w1 first.
  a.SetSprite("walk", {Pic("w3"), Pic("w4"), Pic("w5"), Pic("w6")});
  EXPECT_FLOAT_EQ(a.infos[0].TotalPlayTime, 0.8f);
  EXPECT_FLOAT_EQ(a.GetAniPlayTime("walk"), 0.8f);
  // An unknown name throws here, whereas Play accepts one and only restarts the clock.
  EXPECT_THROW((void)a.GetAniPlayTime("run"), std::invalid_argument);
  EXPECT_EQ(a.GetFirstAniName(), "walk");

  for (int i = 0; i < 6; ++i) a.PlayFrame(0.05f, nullptr);
  EXPECT_EQ(Shown(), "w2");
  a.Play("nothing");  // unknown: the clock restarts, the frame stays
  EXPECT_EQ(a.deltaTime, 0.f);
  EXPECT_EQ(Shown(), "w2");
  EXPECT_EQ(a.CurrentInfo()->aniName, "walk");
  a.Play("empty");  // no frames: never shown, the previous frame record stays
  EXPECT_EQ(a.curSpriteInfo->sprite->name, "w2");
  // Clears the current run and sets the frame record to w1 without handing it to the renderer, so
  // record and picture differ afterwards.
  a.StopFirstSprite("walk");
  EXPECT_EQ(a.CurrentInfo(), nullptr);
  EXPECT_EQ(a.curSpriteInfo->sprite->name, "w1");
  EXPECT_EQ(Shown(), "w2");
}

TEST_F(SpriteAnimationTest, UiModeSizesAndPivotsTheImageToEachStartingFrame) {
  eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
  // Position (30, 40) and size 10 x 10 differ from what the first frame sets, so the checks show
  // both being replaced.
  eng::Image& image = widget_test::MakeImage(canvas.GetRectTransform(), "Img", {30, 40}, {10, 10});
  image.GetGameObject().SetActive(false);
  auto& a = image.GetGameObject().AddComponent<SpriteAnimation>();
  a.rendererType = RendererType::UI;
  a.uiImg = &image;
  Info centred = Anim("centred", {});
  centred.list.push_back({0.1f, 0.f, Pic("c", {200, 100}, {0.5f, 0.5f})});
  Info foot = Anim("foot", {});
  foot.list.push_back({0.1f, 0.f, Pic("f", {80, 40}, {0.25f, 0.75f})});
  a.infos = {centred, foot};
  a.OnAwakePlayAniName = "centred";
  image.GetGameObject().SetActive(true);
  eng::RectTransform& rt = image.GetRectTransform();
  EXPECT_TRUE(a.IsUiMode());
  EXPECT_EQ(image.GetSprite()->name, "c");
  EXPECT_EQ(rt.SizeDelta(), eng::Vector2(200, 100));
  EXPECT_EQ(rt.Pivot(), eng::Vector2(0.5f, 0.5f));
  EXPECT_EQ(rt.AnchoredPosition(), eng::Vector2(0, 0));
  // The off-centre pivot tells a pivot taken from the sprite apart from one left at the centre by
  // the previous run.
  a.Play("foot");
  EXPECT_EQ(rt.SizeDelta(), eng::Vector2(80, 40));
  EXPECT_EQ(rt.Pivot(), eng::Vector2(0.25f, 0.75f));
}

}  // namespace
