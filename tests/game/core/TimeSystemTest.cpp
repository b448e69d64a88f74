/*
 * Checks where the game clock gets its time: the Date header of a server's answer, or the device
 * clock when that fails. A reading starts on the main thread, does its request on a worker and
 * completes during later frames, so tests start one, wait for it and then look at the base time
 * and at IsLocalTime, which tells the two sources apart. The server is a loopback one that can
 * answer, stall or fail. The state behind TimeSystem's static calls is started afresh for each
 * engine. Countdown streams and US date texts are covered at the end.
 */
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPool.h"
#include "game/core/TimeSystem.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackDateServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstddef>
#include <string>

namespace {

class TimeSystemTest : public testing_support::EngineTest {
 protected:
  // In POSIX notation "KST-9" is nine hours ahead of UTC, so 08:00 GMT reads as 17:00 in these
  // tests whatever the machine's own zone is.
  TimeSystemTest() : zone_("KST-9") {}

  void UseServer(const std::string& url) { core_test::UseSettings("[time]\nserver = \"" + url + "\"\n"); }
  // Runs frames until the reading has completed.
  void WaitForReading() {
    ASSERT_TRUE(RunUntil([&] {
      // Lets the request finish on its worker, so that the frames only have to bring the result
      // back to the main thread. Without it, quick frames could run out while the network is still
      // busy.
      Engine().Workers().WaitIdle();
      return TimeSystem::IsInit();
    }));
  }
  // Starts the reading from the settings and waits for it.
  void ReadClock() {
    TimeSystem::GetGoogleTime();
    WaitForReading();
  }
  // Converted to local time because TimeUTC, despite its name, holds local time.
  static eng::DateTime DeviceNow() { return eng::DateTime::UtcNowFromSystem().ToLocalTime(); }

  core_test::ScopedTimeZone zone_;
  testing_support::LoopbackDateServer server_;
};

TEST_F(TimeSystemTest, TheDateHeaderSetsTheBaseInLocalTime) {
  server_.Answer("Tue, 03 Jun 2025 08:00:00 GMT");
  UseServer(server_.Url());
  // Puts some running time before the reading, so the next check can show that the base is not
  // shifted by it.
  Advance(1.5);
  ReadClock();
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2025, 6, 3, 17, 0, 0));
  EXPECT_EQ(TimeSystem::TimeUTC().Kind(), eng::DateTimeKind::Local);

  // The base is not corrected for the time before the reading: at 10 s after start, 17:00:10.
  Clock().Advance(10.0 - Engine().RealtimeSinceStartup());
  EXPECT_EQ(TimeSystem::GetCurTime(), eng::DateTime(2025, 6, 3, 17, 0, 10));

  // The shifts add up: one day back gives 2 June 17:00:10, and three hours on from there gives
  // 20:00:10.
  TimeSystem::AddDay(-1);
  EXPECT_EQ(TimeSystem::GetCurTime(), eng::DateTime(2025, 6, 2, 17, 0, 10));
  TimeSystem::AddHour(3);
  EXPECT_EQ(TimeSystem::GetCurTime(), eng::DateTime(2025, 6, 2, 20, 0, 10));
}

TEST_F(TimeSystemTest, BeforeTheReadingTheClockRunsOnTheDeviceTime) {
  server_.Answer("Tue, 03 Jun 2025 08:00:00 GMT");
  // This path holds its answer until Release, which keeps the reading pending for as long as the
  // test needs.
  UseServer(server_.Url("/slow"));
  eng::DateTime before = DeviceNow();
  TimeSystem::GetGoogleTime();
  EXPECT_FALSE(TimeSystem::IsInit());
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  eng::DateTime base = TimeSystem::TimeUTC();
  // The base must lie between two device readings taken around the call, as its exact value cannot
  // be known.
  EXPECT_GE(base, before);
  EXPECT_LE(base, DeviceNow());
  EXPECT_GT(TimeSystem::GetCurTime(), eng::DateTime(2020, 1, 1));
  // Frames alone do not complete the reading while the server is silent.
  Frames(3);
  EXPECT_FALSE(TimeSystem::IsInit());
  server_.Release();
  WaitForReading();
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2025, 6, 3, 17, 0, 0));
}

struct FailureCase {
  const char* name;
  // No value means the answer has no Date header at all; an empty string means the header is there
  // but blank.
  std::optional<std::string> header;
  int status;
};

class TimeSystemFallback : public TimeSystemTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TimeSystemFallback, UsesTheDeviceClock) {
  server_.Answer(GetParam().header, GetParam().status);
  UseServer(server_.Url());
  // Taken before the reading, as the lower bound for a base that comes from the device clock.
  eng::DateTime before = DeviceNow();
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  EXPECT_TRUE(TimeSystem::IsInit());
  EXPECT_GE(TimeSystem::TimeUTC(), before);
  EXPECT_LE(TimeSystem::TimeUTC(), DeviceNow());
}

// Most rows change one detail of a valid date, to show that the parser takes just the fixed GMT
// form. ErrorStatus has a good date and must still be refused because of its status. The names
// become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Headers, TimeSystemFallback,
                         ::testing::Values(FailureCase{"NoDateHeader", std::nullopt, 200},
                                           FailureCase{"IsoDate", "2025-06-03T08:00:00Z", 200},
                                           FailureCase{"NotGmt", "Tue, 03 Jun 2025 08:00:00 UTC", 200},
                                           FailureCase{"OneDigitDay", "Tue, 3 Jun 2025 08:00:00 GMT", 200},
                                           FailureCase{"WrongDayName", "Mon, 03 Jun 2025 08:00:00 GMT", 200},
                                           FailureCase{"Empty", "", 200},
                                           FailureCase{"ErrorStatus", "Tue, 03 Jun 2025 08:00:00 GMT", 500},
                                           // Outside the plausible years 2000 to 2199: the calendar's edge would
                                           // overflow later date arithmetic.
                                           FailureCase{"EndOfTheCalendar", "Fri, 31 Dec 9999 23:59:59 GMT", 200},
                                           FailureCase{"After2199", "Wed, 01 Jan 2200 00:00:00 GMT", 200},
                                           FailureCase{"Before2000", "Fri, 31 Dec 1999 23:59:59 GMT", 200}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TimeSystemTest, ServerTimesAtTheEdgesOfThePlausibleYearsAreTaken) {
  testing_support::LogCapture logs;
  // Waits on the task itself, since IsInit stays true after the first reading and could not tell
  // when a later one is done.
  auto read = [&](const char* header) {
    server_.Answer(header);
    eng::Task<void> reading = TimeSystem::ReadClockAsync(server_.Url(), 5);
    ASSERT_TRUE(RunUntil([&] {
      Engine().Workers().WaitIdle();
      return reading.IsCompleted();
    }));
  };
  read("Sat, 01 Jan 2000 00:00:00 GMT");
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2000, 1, 1, 9, 0, 0));
  read("Tue, 31 Dec 2199 23:59:59 GMT");
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  // The year limit applies to the GMT date: nine hours on, this last accepted second already falls
  // in 2200 local time.
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2200, 1, 1, 8, 59, 59));
  read("Fri, 31 Dec 9999 23:59:59 GMT");
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  EXPECT_TRUE(
      logs.HasWarning("[TimeSystem] Network time unavailable (the date header \"Fri, 31 Dec 9999 23:59:59 GMT\" "
                      "lies outside the years 2000 to 2199), using the device clock"));
}

// However long the body (a hostile server's is endless), the reading takes the Date header and
// reads no further: memory stays flat and the answer comes before the time-out.
TEST_F(TimeSystemTest, TheBodyIsNotRead) {
  testing_support::LoopbackDateServer endless([](httplib::Server& server) {
    server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", testing_support::LoopbackDateServer::kDate);
      // The chunk and the count of bytes sent live inside the lambda, which is mutable so that the
      // count carries over from call to call.
      res.set_chunked_content_provider("text/plain", [chunk = std::string(64 * 1024, 'x'), sent = std::size_t{0}](
                                                         size_t, httplib::DataSink& sink) mutable {
        // Ends the body at 1 GiB, or 16384 chunks of 64 KiB, so that the server stops even if a
        // client reads everything.
        if (sent >= (std::size_t{1} << 30)) {
          sink.done();
          return true;
        }
        sent += chunk.size();
        return sink.write(chunk.data(), chunk.size());
      });
    });
  });
  // Nobody awaits the task; its end is seen through IsInit.
  TimeSystem::ReadClockAsync(endless.Url("/endless"), 2.0).Forget();
  WaitForReading();
  // Network time also proves that the 2 second time-out did not strike first, as that would have
  // left the device clock in use.
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2025, 6, 3, 17, 0, 0));
}

// A server that sends its headers and then holds back a declared 1 GB body: the Date is taken
// when the headers are in, well before the time-out.
TEST_F(TimeSystemTest, TheDateIsTakenWhenTheHeadersAreIn) {
  // With such a long time-out, a reading that waited for the body would stall the test visibly.
  TimeSystem::ReadClockAsync(server_.Url("/headers"), 20.0).Forget();
  WaitForReading();
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2025, 6, 3, 17, 0, 0));
}

TEST_F(TimeSystemTest, NoAnswerWithinTheTimeOutUsesTheDeviceClock) {
  // The configured time-out is 5 s; a short one keeps the test quick.
  TimeSystem::ReadClockAsync(server_.Url("/slow"), 0.2).Forget();
  // Starting a reading does not block: even with a short time-out nothing is complete when the
  // call returns.
  EXPECT_FALSE(TimeSystem::IsInit());
  WaitForReading();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  EXPECT_TRUE(TimeSystem::IsInit());
}

class TimeSystemUnreachable : public TimeSystemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TimeSystemUnreachable, UsesTheDeviceClock) {
  core_test::UseSettings(GetParam());
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsInit());
  EXPECT_TRUE(TimeSystem::IsLocalTime());
}

// The last entry sets only the time-out and keeps the server's default; a time-out of zero also
// ends on the device clock.
INSTANTIATE_TEST_SUITE_P(Settings, TimeSystemUnreachable,
                         ::testing::Values("[time]\nserver = \"http://127.0.0.1:1/\"\n",  // nothing listens there
                                           "[time]\nserver = \"ftp://127.0.0.1/\"\n",  // a request that cannot be sent
                                           "[time]\ntimeout_seconds = 0\n"));

TEST(TimeSystemState, EveryEngineStartsWithoutAReading) {
  {
    // The block destroys the first engine before the second is made, so the date set here could
    // only survive in static state.
    testing_support::EngineHarness first;
    TimeSystem::SetTimeUTC(eng::DateTime(2001, 1, 1, 0, 0, 0));
    EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2001, 1, 1, 0, 0, 0));
  }
  testing_support::EngineHarness second;
  EXPECT_FALSE(TimeSystem::IsInit());
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  EXPECT_NE(TimeSystem::TimeUTC(), eng::DateTime(2001, 1, 1, 0, 0, 0));
}

TEST_F(TimeSystemTest, WithoutSettingsTheDeviceClockIsUsed) {
  // No settings were applied in this test, and the reading still completes instead of waiting for
  // ever.
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
}

// A stream gives its start value at once, then one less each second while the value is above zero,
// and completes a second after the last. From 2.5 that is 2.5, 1.5 and 0.5 at 0, 1 and 2 seconds,
// with completion at 3; from 0 it completes at once with no value.
TEST_F(TimeSystemTest, CountDownStreams) {
  struct Case {
    float start;
    std::vector<float> values;
  } cases[] = {{3, {3, 2, 1}}, {2.5f, {2.5f, 1.5f, 0.5f}}, {0, {}}};
  for (const Case& c : cases) {
    std::vector<float> seen;
    std::vector<double> at;
    double completedAt = -1;
    const double start = Engine().Time();
    eng::Subscription s = TimeSystem::CreateCountDownObservable(c.start).Subscribe(
        [&](const float& v) {
          seen.push_back(v);
          at.push_back(Engine().Time() - start);
        },
        [&] { completedAt = Engine().Time() - start; });
    // Long enough for the longest case, which completes at 3 seconds. Values arrive on frames of
    // 0.05 seconds, so the tolerance below is just over one frame.
    Advance(4.5, 0.05);
    EXPECT_EQ(seen, c.values) << c.start;
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], static_cast<double>(i), 0.051) << c.start;
    EXPECT_NEAR(completedAt, static_cast<double>(c.values.size()), 0.051) << c.start;
  }
}

TEST_F(TimeSystemTest, UsTimeTexts) {
  // The month comes first: 6/3 is 3 June. A text without a time means midnight, and an unreadable
  // one gives MinValue instead of throwing.
  EXPECT_EQ(TimeSystem::GetConvertUSTimeFromString("6/3/2025 5:00:00 PM"), eng::DateTime(2025, 6, 3, 17, 0, 0));
  EXPECT_EQ(TimeSystem::GetConvertUSTimeFromString("6/3/2025"), eng::DateTime(2025, 6, 3));
  EXPECT_EQ(TimeSystem::GetConvertUSTimeFromString("not a date"), eng::DateTime::MinValue);
}

}  // namespace
