#pragma once
// The local-notifications package: initialise, copy a picture from the application's streaming
// assets into the persistent data folder, send a notification or a big-picture notification after
// a delay, and cancel all of them. Main thread only.
#include <filesystem>
#include <string>

namespace sdk {

struct LocalNotification {
  std::string title;
  std::string text;
  double delaySeconds = 0;
  std::string smallIcon;
  std::string largeIcon;
  std::string customData;
};

struct BigPictureNotification {
  std::string title;
  std::string text;
  std::string summary;
  double delaySeconds = 0;
  std::filesystem::path picturePath;
  bool showWhenCollapsed = false;
};

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual void Initialize() = 0;
  // Copies the streaming-assets file into the persistent data folder; false (with a warning) when
  // the file is not there or cannot be copied.
  virtual bool CopyPictureFromStreamingAssets(const std::string& fileName) = 0;
  // The new notification's id.
  virtual int Send(const LocalNotification& notification) = 0;
  virtual int SendBigPicture(const BigPictureNotification& notification) = 0;
  virtual void CancelAll() = 0;
};

}  // namespace sdk
