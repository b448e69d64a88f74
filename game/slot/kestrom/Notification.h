#pragma once
// A list of listeners called synchronously in subscription order. Listeners added while the list
// is being raised wait for the next raise; listeners removed meanwhile are skipped.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Kestrom {

template <class... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for Remove; an empty listener is not added (id 0).
  int Add(Listener listener) {
    if (!listener) return 0;
    (raising_ > 0 ? pending_ : listeners_).push_back({++lastId_, std::move(listener), false});
    return lastId_;
  }
  void Remove(int id) {
    for (auto& l : listeners_)
      if (l.id == id) l.removed = true;
    std::erase_if(pending_, [id](const Entry& e) { return e.id == id; });
    Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.removed = true;
    pending_.clear();
    Compact();
  }
  size_t Count() const {
    size_t n = pending_.size();
    for (const auto& l : listeners_)
      if (!l.removed) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  // Raising allocates nothing: the list is not changed while it runs.
  void Invoke(Args... args) {
    ++raising_;
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (!listeners_[i].removed) listeners_[i].fn(args...);
    --raising_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool removed;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
    for (auto& p : pending_) listeners_.push_back(std::move(p));
    pending_.clear();
  }

  std::vector<Entry> listeners_;
  std::vector<Entry> pending_;
  int lastId_ = 0;
  int raising_ = 0;
};

}  // namespace Kestrom
