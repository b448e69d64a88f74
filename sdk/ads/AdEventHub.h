#pragma once
// The ad events' listener list of an ad-mediation implementation: thread-safe to add to, remove
// from and raise from any thread. Raise calls every listener present when it starts, on the
// raising thread, outside the lock (so a listener may add or remove listeners).
#include "sdk/ads/IAdMediation.h"

#include <map>
#include <mutex>

namespace sdk {

class AdEventHub {
 public:
  IAdMediation::ListenerId Add(IAdMediation::Listener listener);
  void Remove(IAdMediation::ListenerId id);
  void Raise(const AdEvent& event) const;
  size_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::map<IAdMediation::ListenerId, IAdMediation::Listener> listeners_;
  IAdMediation::ListenerId next_ = 1;
};

}  // namespace sdk
