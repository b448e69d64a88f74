#pragma once
// The local-notifications package for play. Scheduled notifications are kept in a schedule file
// ("notifications.json" in the persistent data folder: id, kind, title, text, picture and the due
// time in seconds since the epoch) that CancelAll empties. When a notification comes due while
// the game runs and a desktop notification service is there (a session bus and the notify-send
// program), it is shown through it; notify-send is started with fixed arguments, never through a
// shell. Without a desktop the notifications are only recorded.
#include "sdk/notifications/ILocalNotifications.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class LocalNotifications : public ILocalNotifications {
 public:
  LocalNotifications(std::filesystem::path persistentFolder, std::filesystem::path streamingAssetsFolder, bool desktop);

  void Initialize() override;
  bool CopyPictureFromStreamingAssets(const std::string& fileName) override;
  int Send(const LocalNotification& notification) override;
  int SendBigPicture(const BigPictureNotification& notification) override;
  void CancelAll() override;

  struct Entry {
    int id = 0;
    std::string kind;  // "plain" or "big_picture"
    std::string title;
    std::string text;
    std::string picture;
    double dueEpochSeconds = 0;
  };
  const std::vector<Entry>& Scheduled() const { return state_->entries; }
  std::filesystem::path ScheduleFile() const { return persistent_ / "notifications.json"; }

  // The notify-send program when a desktop notification service is reachable, else empty.
  static std::filesystem::path FindDesktopNotifier();

 private:
  struct State {
    std::vector<Entry> entries;
    unsigned generation = 0;  // bumped by CancelAll: timers of cancelled entries do nothing
  };
  int Schedule(Entry entry, double delaySeconds);
  void WriteSchedule() const;
  static void ShowOnDesktop(const std::filesystem::path& notifier, const Entry& entry);

  std::filesystem::path persistent_;
  std::filesystem::path streaming_;
  bool desktop_;
  std::filesystem::path notifier_;
  int nextId_ = 1;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
