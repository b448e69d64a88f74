/*
 * Turns the ad enums into text and keeps the listener list behind one mutex. Add hands out the id
 * that Remove takes, and Raise works from a snapshot, so the lock is held while the list is read
 * or changed but not while listeners run.
 */
#include "sdk/ads/AdEventHub.h"

#include <vector>

namespace sdk {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Banner:
      return "Banner";
  }
  return "Unknown";
}

const char* AdEventKindName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Loaded:
      return "Loaded";
    case AdEventKind::LoadFailed:
      return "LoadFailed";
    case AdEventKind::Displayed:
      return "Displayed";
    case AdEventKind::DisplayFailed:
      return "DisplayFailed";
    case AdEventKind::Clicked:
      return "Clicked";
    case AdEventKind::Hidden:
      return "Hidden";
    case AdEventKind::RewardReceived:
      return "RewardReceived";
    case AdEventKind::RevenuePaid:
      return "RevenuePaid";
    case AdEventKind::Collapsed:
      return "Collapsed";
    case AdEventKind::Expanded:
      return "Expanded";
  }
  return "Unknown";
}

IAdMediation::ListenerId AdEventHub::Add(IAdMediation::Listener listener) {
  std::lock_guard lock(mutex_);
  // Ids count up from 1 and are not reused after Remove, so a stale id cannot remove a later
  // listener.
  const IAdMediation::ListenerId id = next_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void AdEventHub::Remove(IAdMediation::ListenerId id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

void AdEventHub::Raise(const AdEvent& event) const {
  // Copies go in id order, which is the order of Add. A listener that an earlier one removes
  // during this Raise is still called, from its copy.
  std::vector<IAdMediation::Listener> copies;
  {
    std::lock_guard lock(mutex_);
    copies.reserve(listeners_.size());
    for (const auto& [id, listener] : listeners_) copies.push_back(listener);
  }
  for (const auto& listener : copies)
    if (listener) listener(event);
}

size_t AdEventHub::Count() const {
  std::lock_guard lock(mutex_);
  return listeners_.size();
}

}  // namespace sdk
