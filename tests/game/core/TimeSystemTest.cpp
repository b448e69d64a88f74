#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/ThreadPool.h"
#include "game/core/TimeSystem.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A loopback web server whose "/" answers with a Date header set by the test.
class ClockServer {
 public:
  ClockServer() {
    server_.Get("/", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      if (dateHeader_) res.set_header("Date", *dateHeader_);
      res.status = status_;
      res.set_content("ok", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return release_; });
      res.set_header("Date", "Tue, 03 Jun 2025 08:00:00 GMT");
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ClockServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  // Lets "/slow" answer.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }

  void Answer(std::optional<std::string> dateHeader, int status = 200) {
    std::lock_guard lock(mutex_);
    dateHeader_ = std::move(dateHeader);
    status_ = status;
  }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::optional<std::string> dateHeader_;
  int status_ = 200;
  int port_ = 0;
  std::thread thread_;
};

class TimeSystemTest : public testing_support::EngineTest {
 protected:
  TimeSystemTest() : zone_("KST-9") { TimeSystemTestAccess::Reset(); }
  ~TimeSystemTest() override { TimeSystemTestAccess::Reset(); }

  void UseServer(const std::string& url) { core_test::UseSettings("[time]\nserver = \"" + url + "\"\n"); }
  // Runs frames until the reading has completed.
  void WaitForReading() {
    ASSERT_TRUE(RunUntil([&] {
      Engine().Workers().WaitIdle();
      return TimeSystem::IsInit;
    }));
  }
  // Starts the reading from the settings and waits for it.
  void ReadClock() {
    TimeSystem::GetGoogleTime();
    WaitForReading();
  }
  static eng::DateTime DeviceNow() { return eng::DateTime::UtcNowFromSystem().ToLocalTime(); }

  core_test::ScopedTimeZone zone_;
  ClockServer server_;
};

TEST_F(TimeSystemTest, TheDateHeaderSetsTheBaseInLocalTime) {
  server_.Answer("Tue, 03 Jun 2025 08:00:00 GMT");
  UseServer(server_.Url());
  Advance(1.5);
  ReadClock();
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2025, 6, 3, 17, 0, 0));
  EXPECT_EQ(TimeSystem::TimeUTC().Kind(), eng::DateTimeKind::Local);

  // The base is not corrected for the time before the reading: at 10 s after start, 17:00:10.
  Clock().Advance(10.0 - Engine().RealtimeSinceStartup());
  EXPECT_EQ(TimeSystem::GetCurTime(), eng::DateTime(2025, 6, 3, 17, 0, 10));

  TimeSystem::AddDay(-1);
  EXPECT_EQ(TimeSystem::GetCurTime(), eng::DateTime(2025, 6, 2, 17, 0, 10));
  TimeSystem::AddHour(3);
  EXPECT_EQ(TimeSystem::GetCurTime(), eng::DateTime(2025, 6, 2, 20, 0, 10));
}

TEST_F(TimeSystemTest, BeforeTheReadingTheClockRunsOnTheDeviceTime) {
  server_.Answer("Tue, 03 Jun 2025 08:00:00 GMT");
  UseServer(server_.Url("/slow"));
  eng::DateTime before = DeviceNow();
  TimeSystem::GetGoogleTime();
  EXPECT_FALSE(TimeSystem::IsInit);
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  eng::DateTime base = TimeSystem::TimeUTC();
  EXPECT_GE(base, before);
  EXPECT_LE(base, DeviceNow());
  EXPECT_GT(TimeSystem::GetCurTime(), eng::DateTime(2020, 1, 1));
  Frames(3);
  EXPECT_FALSE(TimeSystem::IsInit);
  server_.Release();
  WaitForReading();
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  EXPECT_EQ(TimeSystem::TimeUTC(), eng::DateTime(2025, 6, 3, 17, 0, 0));
}

struct FailureCase {
  const char* name;
  std::optional<std::string> header;
  int status;
};

class TimeSystemFallback : public TimeSystemTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TimeSystemFallback, UsesTheDeviceClock) {
  server_.Answer(GetParam().header, GetParam().status);
  UseServer(server_.Url());
  eng::DateTime before = DeviceNow();
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  EXPECT_TRUE(TimeSystem::IsInit);
  EXPECT_GE(TimeSystem::TimeUTC(), before);
  EXPECT_LE(TimeSystem::TimeUTC(), DeviceNow());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TimeSystemFallback,
    ::testing::Values(FailureCase{"NoDateHeader", std::nullopt, 200},
                      FailureCase{"IsoDate", "2025-06-03T08:00:00Z", 200},
                      FailureCase{"NotGmt", "Tue, 03 Jun 2025 08:00:00 UTC", 200},
                      FailureCase{"OneDigitDay", "Tue, 3 Jun 2025 08:00:00 GMT", 200},
                      FailureCase{"WrongDayName", "Mon, 03 Jun 2025 08:00:00 GMT", 200},
                      FailureCase{"Empty", "", 200},
                      FailureCase{"ErrorStatus", "Tue, 03 Jun 2025 08:00:00 GMT", 500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeSystemTest, NoAnswerWithinTheTimeOutUsesTheDeviceClock) {
  // The configured time-out is 5 s; a short one keeps the test quick.
  TimeSystem::ReadClockAsync(server_.Url("/slow"), 0.2).Forget();
  EXPECT_FALSE(TimeSystem::IsInit);
  WaitForReading();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  EXPECT_TRUE(TimeSystem::IsInit);
}

TEST_F(TimeSystemTest, NoServerOrNoSettingsUseTheDeviceClock) {
  UseServer("http://127.0.0.1:1/");
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsLocalTime());

  TimeSystemTestAccess::Reset();
  core_test::UseSettings("[time]\nserver = \"ftp://127.0.0.1/\"\n");  // a request that cannot be sent
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsLocalTime());

  TimeSystemTestAccess::Reset();
  core_test::UseSettings("[time]\ntimeout_seconds = 0\n");
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
}

TEST_F(TimeSystemTest, WithoutSettingsTheDeviceClockIsUsed) {
  ReadClock();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
}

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
    Advance(4.5, 0.05);
    EXPECT_EQ(seen, c.values) << c.start;
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], static_cast<double>(i), 0.051) << c.start;
    EXPECT_NEAR(completedAt, static_cast<double>(c.values.size()), 0.051) << c.start;
  }
}

TEST_F(TimeSystemTest, UsTimeTexts) {
  EXPECT_EQ(TimeSystem::GetConvertUSTimeFromString("6/3/2025 5:00:00 PM"), eng::DateTime(2025, 6, 3, 17, 0, 0));
  EXPECT_EQ(TimeSystem::GetConvertUSTimeFromString("6/3/2025"), eng::DateTime(2025, 6, 3));
  EXPECT_EQ(TimeSystem::GetConvertUSTimeFromString("not a date"), eng::DateTime::MinValue);
}

}  // namespace
