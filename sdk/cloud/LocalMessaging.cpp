/*
 * Makes the token lazily at the first subscription, then keeps handlers by number so that the
 * next-frame call and the subscription's end refer to the same one.
 */
#include "sdk/cloud/LocalMessaging.h"

#include "engine/core/Scheduler.h"
#include "engine/storage/Crypto.h"

namespace sdk {

eng::Subscription LocalMessaging::OnTokenReceived(TokenHandler onToken) {
  if (token_.empty()) {
    const eng::Bytes random = eng::Crypto::RandomBytes(16);
    static constexpr char kDigits[] = "0123456789abcdef";
    token_ = "local-token-";
    for (std::uint8_t b : random) {
      // High digit first: the byte 0x3F adds "3f".
      token_.push_back(kDigits[b >> 4]);
      token_.push_back(kDigits[b & 0xF]);
    }
  }
  const int key = next_++;
  handlers_[key] = std::move(onToken);
  std::weak_ptr<bool> alive = alive_;
  eng::Scheduler::Current().AtNextFrame([this, key, alive] {
    if (alive.expired()) return;
    // Looked up again, since the subscription may have ended before the frame came.
    const auto it = handlers_.find(key);
    if (it != handlers_.end() && it->second) it->second(token_);
  });
  return eng::Subscription([this, key, alive] {
    if (!alive.expired()) handlers_.erase(key);
  });
}

}  // namespace sdk
