#include "engine/reactive/CompositeDisposable.h"

namespace eng {

void CompositeDisposable::Add(Subscription subscription) {
  if (disposed_) {
    subscription.Dispose();
    return;
  }
  // Prunes ended subscriptions, so a long-lived group does not keep piling up dead handles.
  std::erase_if(items_, [](const Subscription& s) { return s.IsDisposed(); });
  items_.push_back(std::move(subscription));
}

void CompositeDisposable::Dispose() {
  disposed_ = true;
  Clear();
}

void CompositeDisposable::Clear() {
  // Moved out first, so a dispose callback may call Add or Clear without disturbing this loop.
  auto items = std::move(items_);
  items_.clear();
  for (auto& s : items) s.Dispose();
}

}  // namespace eng
