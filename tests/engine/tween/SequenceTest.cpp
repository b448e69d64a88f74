/*
 * Builds sequences of tweens and callbacks, moves time on with Frames and checks both the values
 * reached and the order of calls. The fixture's log is the shared record: the callbacks made by
 * Logged and Note append to it, and tests compare it as a whole. The tweens write into local
 * floats by reference, so those floats must outlive the frames that run them. Most times are
 * chosen so that positions can be worked out by hand.
 */
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {

class SequenceTest : public EngineTest {
 protected:
  std::vector<std::string> log;

  // The getter supplies the start value, so a tween placed after another on the same float starts
  // from what the first one left there.
  Tween Linear(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float x) { value = x; }, end, duration)
        .SetEase(Ease::Linear);
  }
  // A linear tween of `value` that logs its start and completion under `name`.
  Tween Logged(const std::string& name, float& value, float end, float duration) {
    return Linear(value, end, duration)
        .OnStart([this, name] { log.push_back(name + ".start"); })
        .OnComplete([this, name] { log.push_back(name + ".complete"); });
  }
  // The text is copied into the callback, which may run long after the argument is gone.
  std::function<void()> Note(std::string text) {
    return [this, text] { log.push_back(text); };
  }
};

}  // namespace

TEST_F(SequenceTest, OneLongFrameVisitsElementsAndCallbacksInTimeOrder) {
  float a = 0, b = 0;
  Sequence s = Sequence::Create().SetUpdate(true);
  // Insertion order differs from time order on purpose: the callbacks at 0.25 and 0.75 are added
  // after B. Though one frame covers everything, each callback must see values as of its own time,
  // so a is 0.5 at 0.25.
  s.Append(Logged("A", a, 1, 0.5f))
      .AppendCallback([&] { log.push_back(fmt::format("cb@0.5 a={} b={}", a, b)); })
      .Append(Logged("B", b, 1, 0.5f))
      .InsertCallback(0.25f, [&] { log.push_back(fmt::format("cb@0.25 a={}", a)); })
      .InsertCallback(0.75f, [&] { log.push_back(fmt::format("cb@0.75 b={}", b)); })
      .AppendInterval(0.25f)
      .AppendCallback(Note("end"))
      .OnStepComplete(Note("seq.step"))
      .OnComplete(Note("seq.complete"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Frames(1, 2.0);  // unscaled: one frame jumps past everything
  EXPECT_EQ(log, (std::vector<std::string>{"A.start", "cb@0.25 a=0.5", "A.complete", "cb@0.5 a=1 b=0", "B.start",
                                           "cb@0.75 b=0.5", "B.complete", "end", "seq.step", "seq.complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinInsertAndIntervalsPlaceTheElements) {
  float a = 0, b = 0, c = 0;
  Sequence s = Sequence::Create();
  // Join starts at the same time as the element appended last, so the shorter b does not lengthen
  // the sequence.
  s.Append(Linear(a, 1, 1)).Join(Linear(b, 1, 0.5f));  // b runs 0..0.5
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  s.AppendInterval(0.5f);      // 1..1.5
  s.Join(Linear(c, 1, 0.2f));  // joins the interval: 1..1.2
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  s.PrependInterval(0.25f);  // everything 0.25 later
  EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
  // The position counts from the start of the sequence, so 2 plus 0.5 makes the new end 2.5.
  s.Insert(2.f, Linear(a, 5, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  s.SetUpdate(true);
  // Both tweens begin at 0.25 after the prepended gap: 0.25 s is a quarter of a and half of b.
  Frames(1, 0.5);
  EXPECT_NEAR(a, 0.25, 1e-5);
  EXPECT_NEAR(b, 0.5, 1e-5);
  // c has run 0.05 of its 0.2 seconds.
  Frames(1, 0.8);  // 1.3 s: c started at 1.25
  EXPECT_NEAR(c, 0.25, 1e-4);
  EXPECT_FLOAT_EQ(a, 1);
  Frames(1, 1.2);
  EXPECT_FLOAT_EQ(a, 5);
}

TEST_F(SequenceTest, YoyoAndRestartLoopsOfTheWholeTimeline) {
  struct Case {
    LoopType type;
    float secondRun;  // value an eighth of a second into the second run
    float end;
    int atStart;  // times the callback at 0 fires over 4 runs
    int atEnd;    // times the callback at the end fires
  };
  // A yoyo run turning around on a callback does not fire it twice.
  for (const Case& c : {Case{LoopType::Yoyo, 1.15f, 1.f, 3, 2}, Case{LoopType::Restart, 1.05f, 1.2f, 4, 4}}) {
    float scale = 1;
    int atStart = 0, atEnd = 0;
    Sequence s = Sequence::Create();
    s.InsertCallback(0, [&] { ++atStart; }).Append(Linear(scale, 1.2f, 0.5f)).AppendCallback([&] { ++atEnd; });
    // Yoyo runs go forward, back, forward, back. The start callback fires at the beginning, at the
    // turn after run two and at the end, which makes 3; the end callback fires at the two other
    // turns. Restart passes both callbacks in all four runs.
    s.SetLoops(4, c.type);
    Frames(1, 0.125);
    EXPECT_NEAR(scale, 1.05, 1e-5);
    // Five frames make 0.625 s, an eighth of a second into run two. Yoyo is then at 0.375 on the
    // way back, 1 + 0.2 x 0.75 = 1.15, and Restart is at 0.125 again, 1.05.
    Frames(4, 0.125);
    EXPECT_NEAR(scale, c.secondRun, 1e-5);
    // Sixteen frames in all give 2 s, exactly four runs of 0.5.
    Frames(11, 0.125);
    EXPECT_FLOAT_EQ(scale, c.end);
    EXPECT_EQ(atStart, c.atStart);
    EXPECT_EQ(atEnd, c.atEnd);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, NestedSequencesAndDelayedJoins) {
  float x = 0, y = 0, z = 0;
  Sequence inner = Sequence::Create();
  inner.Append(Linear(x, 1, 0.5f)).AppendCallback(Note("inner.end"));
  Sequence outer = Sequence::Create();
  // The inner sequence counts as one element 0.5 long, so the callback after it and Z both sit at
  // 0.5.
  outer.Append(inner)
      .Join(Linear(y, 1, 0.25f).SetDelay(0.25f))  // runs 0.25..0.5
      .AppendCallback(Note("outer@0.5"))
      .Append(Logged("Z", z, 1, 0.5f));
  EXPECT_FLOAT_EQ(outer.Duration(), 1);
  Frames(1, 0.125);
  Frames(2, 0.125);  // 0.375
  EXPECT_NEAR(y, 0.5, 1e-5);
  EXPECT_NEAR(x, 0.75, 1e-5);
  Frames(1, 0.125);  // 0.5
  // Three things fall on the same moment; the inner callback comes first, then the outer elements
  // in the order they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"inner.end", "outer@0.5", "Z.start"}));
  Frames(4, 0.125);
  EXPECT_FLOAT_EQ(z, 1);
  EXPECT_FALSE(inner.IsActive()) << "nested tweens die with their sequence";
}

TEST_F(SequenceTest, KillAndCompleteOfASequence) {
  struct Case {
    const char* name;
    std::function<void(Sequence&)> act;
    std::vector<std::string> log;
    float a, b;
  };
  // Kill leaves the values where they are. Complete moves both to their ends without the callbacks
  // in between, so B never logs a start; Complete(true) plays those callbacks in time order. In
  // all three the elements report their kill before the sequence does.
  const Case cases[] = {
      {"kill", [](Sequence& s) { s.Kill(); }, {"A.start", "A.kill", "B.kill", "seq.kill"}, 0.5f, 0},
      {"complete",
       [](Sequence& s) { s.Complete(); },
       {"A.start", "seq.complete", "A.kill", "B.kill", "seq.kill"},
       1,
       1},
      {"complete with callbacks",
       [](Sequence& s) { s.Complete(true); },
       {"A.start", "A.complete", "cb", "B.start", "B.complete", "seq.complete", "A.kill", "B.kill", "seq.kill"},
       1,
       1},
  };
  for (const auto& c : cases) {
    // The log is shared by the fixture, so entries of the previous case would spoil the
    // comparison.
    log.clear();
    float a = 0, b = 0;
    Tween ta = Logged("A", a, 1, 0.5f).OnKill(Note("A.kill"));
    Tween tb = Logged("B", b, 1, 0.5f).OnKill(Note("B.kill"));
    Sequence s = Sequence::Create();
    s.Append(ta).AppendCallback(Note("cb")).Append(tb).OnComplete(Note("seq.complete")).OnKill(Note("seq.kill"));
    Frames(1, 0.25);
    // The wait begins before B has started, and ends as canceled only when the sequence is killed
    // short of its end.
    Task<void> waitB = tb.AwaitCompletion();
    c.act(s);
    // Checked without another frame, so the action must have done all its work before returning.
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_FLOAT_EQ(a, c.a) << c.name;
    EXPECT_FLOAT_EQ(b, c.b) << c.name;
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(waitB.IsCanceled(), std::string(c.name) == "kill") << c.name;
  }
}

TEST_F(SequenceTest, ACallbackThatKillsTheSequenceStopsTheRestOfTheFrame) {
  float a = 0;
  Sequence s = Sequence::Create().SetUpdate(true);
  // The frame would cover 2 s, but the kill at 0.25 ends it there: a keeps its value at that
  // moment, A does not complete and the callback at 0.5 is not reached.
  s.Append(Logged("A", a, 1, 1)).InsertCallback(0.25f, [&] { s.Kill(); }).InsertCallback(0.5f, Note("never"));
  Frames(1, 2.0);
  EXPECT_EQ(log, (std::vector<std::string>{"A.start"}));
  EXPECT_NEAR(a, 0.25, 1e-5);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AnEmptySequenceCompletesAtItsFirstUpdate) {
  Sequence s = Sequence::Create().OnComplete(Note("complete"));
  // Nothing may fire while the sequence is being built, or a callback added later would miss it.
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(SequenceTest, RewindPutsEveryElementBackToItsStart) {
  float v = 1;
  // Without this the sequence would be killed on finishing, and there would be nothing left to
  // rewind.
  Sequence s = Sequence::Create().SetAutoKill(false);
  // Both tweens drive the same float: the first goes from 1 to 2, and the second captures 2 as its
  // start.
  s.Append(Linear(v, 2, 0.5f)).Append(Linear(v, 3, 0.5f));
  Frames(60);
  EXPECT_FLOAT_EQ(v, 3);
  s.Rewind();
  EXPECT_FLOAT_EQ(v, 1) << "later elements go back first, so the earliest start wins";
  s.Restart();
  // 45 frames are 0.75 s, halfway through the second tween. Playing back 30 frames leaves 0.25 s,
  // halfway through the first, hence 1.5.
  Frames(45);
  EXPECT_NEAR(v, 2.5, 1e-4) << "the second tween starts again from its captured start (2)";
  s.PlayBackwards();
  Frames(30);
  EXPECT_NEAR(v, 1.5, 1e-4);
}
