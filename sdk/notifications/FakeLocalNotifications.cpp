/*
 * Records copies, sends and cancellations in public members, with one id counter shared by both
 * kinds of send.
 */
#include "sdk/notifications/FakeLocalNotifications.h"

#include <stdexcept>

namespace sdk {

bool FakeLocalNotifications::CopyPictureFromStreamingAssets(const std::string& fileName) {
  copiedPictures.push_back(fileName);
  return true;
}

int FakeLocalNotifications::Send(const LocalNotification& notification) {
  // Thrown before recording, so a failed send leaves both lists alone and uses up no id.
  if (failWith) throw std::runtime_error(*failWith);
  pending.push_back(notification);
  sent.push_back(notification);
  return nextId_++;
}

int FakeLocalNotifications::SendBigPicture(const BigPictureNotification& notification) {
  if (failWith) throw std::runtime_error(*failWith);
  pendingBigPictures.push_back(notification);
  sentBigPictures.push_back(notification);
  return nextId_++;
}

void FakeLocalNotifications::CancelAll() {
  // Counted before the throw, so failed calls count too.
  ++cancelAllCalls;
  if (failWith) throw std::runtime_error(*failWith);
  pending.clear();
  pendingBigPictures.clear();
}

}  // namespace sdk
