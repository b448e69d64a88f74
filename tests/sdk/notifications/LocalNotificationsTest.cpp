/*
 * Runs the notification scheduler against real files in the fixture's temporary folder. What is
 * sent must appear as entries in the JSON schedule file and be gone after cancelling, pictures are
 * copied by plain file name, and the desktop notifier lookup comes back empty without a session
 * bus.
 */
#include "sdk/notifications/LocalNotifications.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {

class LocalNotificationsTest : public testing_support::EngineTest {
 protected:
  nlohmann::json Schedule(const sdk::LocalNotifications& push) {
    std::ifstream in(push.ScheduleFile());
    return nlohmann::json::parse(in);
  }
};

TEST_F(LocalNotificationsTest, NotificationsAreRecordedInTheScheduleFileUntilCancelled) {
  sdk::LocalNotifications push(DataFolder(), DataFolder() / "streaming", false);
  push.Initialize();
  const int first = push.Send({"Title", "Text", 5.0, "icon_0", "", ""});
  const int second = push.SendBigPicture({"New", "Event", "Event", 60.0, DataFolder() / "Push_X.jpg", true});
  EXPECT_NE(first, second);
  auto file = Schedule(push);
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(file[0]["title"], "Title");
  EXPECT_EQ(file[1]["kind"], "big_picture");
  // Only the order is compared: the second was sent with 60.0 against 5.0, so its due value has to
  // be the larger.
  EXPECT_GT(file[1]["due"].get<double>(), file[0]["due"].get<double>());
  push.CancelAll();
  EXPECT_TRUE(push.Scheduled().empty());
  EXPECT_TRUE(Schedule(push).empty());
}

TEST_F(LocalNotificationsTest, PicturesAreCopiedByPlainNamesOnly) {
  const auto streaming = DataFolder() / "streaming";
  std::filesystem::create_directories(streaming);
  // The temporary stream closes at the end of this statement, so the picture is on disk before the
  // copy looks for it.
  std::ofstream(streaming / "Push_Event_EggDrop.jpg") << "jpeg";
  const auto persistent = DataFolder() / "persistent";
  sdk::LocalNotifications push(persistent, streaming, false);
  EXPECT_TRUE(push.CopyPictureFromStreamingAssets("Push_Event_EggDrop.jpg"));
  EXPECT_TRUE(std::filesystem::exists(persistent / "Push_Event_EggDrop.jpg"));
  EXPECT_FALSE(push.CopyPictureFromStreamingAssets("Missing.jpg"));
  EXPECT_FALSE(push.CopyPictureFromStreamingAssets("../outside.jpg"));
  // Joining an absolute path to a folder with std::filesystem discards the folder, so such a name
  // has to be refused.
  EXPECT_FALSE(push.CopyPictureFromStreamingAssets("/etc/passwd"));
}

TEST_F(LocalNotificationsTest, WithoutASessionBusThereIsNoDesktopNotifier) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied because the pointer from getenv may not survive the unsetenv below.
  std::string saved = bus ? bus : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_TRUE(sdk::LocalNotifications::FindDesktopNotifier().empty());
  // A variable that was unset before stays unset instead of coming back empty.
  if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

}  // namespace
