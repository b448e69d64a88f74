/*
 * Drives the queue that lets one ad load run at a time. A request is known by its unit and its
 * format, and asking for it again returns the stream it already has. The fake mediation records
 * the loads and lets a test raise the answers by hand. An answer goes to the subscribers on the
 * main thread first, and then the next request in the queue starts. An error or a time-out also
 * ends a request, so the queue cannot get stuck behind it.
 */
#include "engine/core/GameObject.h"
#include "game/services/AdLoadScheduler.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/FakeAdMediation.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Call = sdk::FakeAdMediation::Call;
constexpr auto R = sdk::AdFormat::Rewarded;
constexpr auto I = sdk::AdFormat::Interstitial;

class AdLoadSchedulerTest : public testing_support::EngineTest {
 protected:
  AdLoadSchedulerTest() {
    // The fake goes in before the scheduler is created, so the scheduler never meets another
    // mediation.
    Engine().Service<sdk::AdMediation>().Use(ads);
    scheduler = &eng::GameObject::Create("AdManager").AddComponent<AdLoadScheduler>();
  }
  // Subscribes to the stream and notes what it delivers ("unit:ok", "unit:fail", "error:...").
  void Watch(const eng::Observable<AdLoadSchedulerResult>& stream, const std::string& name) {
    // The subscriptions are kept as long as the fixture, so the streams can deliver at any time
    // during a test.
    subscriptions.push_back(stream.Subscribe(
        [this, name](const AdLoadSchedulerResult& r) { heard.push_back(name + (r.IsSuccess() ? ":ok" : ":fail")); },
        [this](std::exception_ptr e) {
          // An exception_ptr gives no access to its message; it has to be thrown again and caught.
          try {
            std::rethrow_exception(e);
          } catch (const std::exception& x) {
            heard.push_back(std::string("error:") + x.what());
          }
        }));
  }
  // Lists the waiting units from the front; the request in flight is not among them.
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    for (const auto* r : scheduler->QueuedRequests()) out.push_back(r->AdUnitId);
    return out;
  }

  std::shared_ptr<sdk::FakeAdMediation> ads = std::make_shared<sdk::FakeAdMediation>();
  AdLoadScheduler* scheduler = nullptr;
  std::vector<eng::Subscription> subscriptions;
  std::vector<std::string> heard;
};

TEST_F(AdLoadSchedulerTest, OneLoadAtATimeDuplicatesShareTheirStream) {
  Watch(scheduler->Schedule("a", AdType::Rewarded), "a1");
  // In flight before Schedule returns; the SDK call follows a frame later.
  ASSERT_NE(scheduler->CurrentRequest(), nullptr);
  EXPECT_TRUE(ads->Loads().empty());
  Watch(scheduler->Schedule("a", AdType::Rewarded), "a2");      // the in-flight stream
  Watch(scheduler->ScheduleNow("a", AdType::Rewarded), "a3");   // nothing moves
  Watch(scheduler->Schedule("a", AdType::Interstitial), "ai");  // another format: its own request
  Watch(scheduler->Schedule("b", AdType::Rewarded), "b1");
  Watch(scheduler->Schedule("b", AdType::Rewarded), "b2");    // queued: keeps its place
  Watch(scheduler->ScheduleNow("c", AdType::Rewarded), "c");  // to the front, after the load in flight
  // The rewarded "a" is in flight and so not listed. The "a" here is the interstitial one, and "c"
  // has overtaken both it and "b".
  EXPECT_EQ(Queued(), (std::vector<std::string>{"c", "a", "b"}));
  Watch(scheduler->ScheduleNow("b", AdType::Rewarded), "b3");  // moves with its stream
  // "b" moves to the front and is not added a second time.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"b", "c", "a"}));
  Frames(1);
  // Three units wait, yet only the load in flight has reached the SDK.
  EXPECT_EQ(ads->Loads(), (std::vector<Call>{{R, "a"}}));

  // Another unit's answer is ignored; the first answer of the unit decides.
  ads->RaiseLoaded(R, "z", 0.1);
  ads->RaiseLoaded(I, "a", 0.1);  // the other format family
  Frames(1);
  EXPECT_TRUE(heard.empty());
  ads->RaiseLoaded(R, "a", 0.1);
  Frames(2);
  // One answer reaches all three subscribers of the shared stream, in the order they subscribed.
  EXPECT_EQ(heard, (std::vector<std::string>{"a1:ok", "a2:ok", "a3:ok"}));
  EXPECT_EQ(ads->Loads(), (std::vector<Call>{{R, "a"}, {R, "b"}}));
  ads->RaiseLoadFailed(R, "b", 204);
  Frames(2);
  // Three answers for "a" and three for "b", whose subscribers kept their stream through the move
  // to the front.
  EXPECT_EQ(heard.size(), 6u);
  EXPECT_EQ(heard[3], "b1:fail");
  EXPECT_EQ(heard[5], "b3:fail");
  EXPECT_EQ(ads->Loads().back(), (Call{R, "c"}));
}

TEST_F(AdLoadSchedulerTest, ASubscriberThatQueuesWhileHandlingIsServedNext) {
  subscriptions.push_back(scheduler->Schedule("a", AdType::Rewarded).Subscribe([this](const AdLoadSchedulerResult&) {
    // The request stays current while its subscribers run, so a request made in here joins the
    // queue and does not start a second load beside it.
    EXPECT_NE(scheduler->CurrentRequest(), nullptr);  // still counts as busy
    Watch(scheduler->Schedule("b", AdType::Rewarded), "b");
  }));
  Frames(1);
  ads->RaiseLoaded(R, "a", 0.1);
  Frames(2);
  EXPECT_EQ(ads->Loads(), (std::vector<Call>{{R, "a"}, {R, "b"}}));
}

TEST_F(AdLoadSchedulerTest, AnswersFromAWorkerThreadArriveOnTheMainThread) {
  Watch(scheduler->Schedule("a", AdType::Interstitial), "a");
  Frames(1);
  std::thread worker([&] { ads->RaiseLoaded(I, "a", 0.2); });
  worker.join();
  // The worker has finished, so the answer is in, but it waits for the main thread's next frame.
  EXPECT_TRUE(heard.empty());
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"a:ok"});
}

TEST_F(AdLoadSchedulerTest, AnUnsupportedFormatFailsItsStreamAndTheQueueGoesOn) {
  // A value outside the known formats; the cast itself is valid and the scheduler has to turn it
  // down.
  Watch(scheduler->Schedule("x", static_cast<AdType>(7)), "x");
  Watch(scheduler->Schedule("a", AdType::Rewarded), "a");
  // The error is heard on subscribing, before a frame has run, and "a" is not held up by it.
  EXPECT_EQ(heard, std::vector<std::string>{"error:Unsupported ad type: 7"});
  Frames(1);
  EXPECT_EQ(ads->Loads(), (std::vector<Call>{{R, "a"}}));
}

TEST_F(AdLoadSchedulerTest, ASilentLoadIsFreedByTheTimeOut) {
  std::optional<AdLoadSchedulerResult> result;
  subscriptions.push_back(
      scheduler->Schedule("a", AdType::Rewarded).Subscribe([&](const AdLoadSchedulerResult& r) { result = r; }));
  Watch(scheduler->Schedule("b", AdType::Rewarded), "b");
  Advance(AdLoadScheduler::kLoadTimeoutSeconds - 1);
  EXPECT_FALSE(result.has_value());
  // 0.5 s past the limit. The same stretch of time also has to start the load of "b".
  Advance(1.5);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->IsSuccess());
  ASSERT_TRUE(result->ErrorInfo().has_value());
  // The time-out makes up its own error, as the SDK has given none.
  EXPECT_EQ(result->ErrorInfo()->code, -1);
  EXPECT_EQ(result->ErrorInfo()->message, "load timed out");
  EXPECT_EQ(ads->Loads().back(), (Call{R, "b"}));
  // The unit after the silent one is answered normally, so the time-out left no state behind.
  ads->RaiseLoaded(R, "b", 0.1);
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"b:ok"});
}

}  // namespace
