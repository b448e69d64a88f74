#pragma once
// A group of subscriptions disposed together (on Dispose, Clear or destruction).
#include "engine/reactive/Subscription.h"

#include <vector>

namespace eng {

class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() { Dispose(); }

  // Keeps the subscription; after Dispose() it is disposed at once instead.
  void Add(Subscription subscription);
  // Disposes every subscription held; later additions are disposed at once.
  void Dispose();
  // Disposes every subscription held and stays usable.
  void Clear();
  bool IsDisposed() const { return disposed_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<Subscription> items_;
  bool disposed_ = false;
};

}  // namespace eng
