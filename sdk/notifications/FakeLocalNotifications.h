#pragma once
// A recording local-notifications package for tests.
#include "sdk/notifications/ILocalNotifications.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class FakeLocalNotifications : public ILocalNotifications {
 public:
  void Initialize() override { ++initializeCalls; }
  bool CopyPictureFromStreamingAssets(const std::string& fileName) override;
  int Send(const LocalNotification& notification) override;
  int SendBigPicture(const BigPictureNotification& notification) override;
  void CancelAll() override;

  int initializeCalls = 0;
  int cancelAllCalls = 0;
  std::vector<std::string> copiedPictures;
  // Pending (sent since the last CancelAll) and every one ever sent.
  std::vector<LocalNotification> pending;
  std::vector<BigPictureNotification> pendingBigPictures;
  std::vector<LocalNotification> sent;
  std::vector<BigPictureNotification> sentBigPictures;
  // When set, Send, SendBigPicture and CancelAll throw std::runtime_error with this text.
  std::optional<std::string> failWith;

 private:
  int nextId_ = 1;
};

}  // namespace sdk
