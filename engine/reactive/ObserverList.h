#pragma once
// The observers of a subject or property. Notifying reaches the observers present when the
// notification began; observers may subscribe or unsubscribe during it (removal is deferred).
#include "engine/reactive/Observer.h"

#include <memory>
#include <vector>

namespace eng::detail {

template <class T>
class ObserverList {
 public:
  struct Entry {
    Observer<T> observer;
    bool active = true;
  };

  ObserverList() = default;
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  // Subscription handles may outlive the list and still hold their entry: the observers (and
  // whatever they hold, such as an awaiting task) are let go of here.
  ~ObserverList() {
    for (auto& e : entries_) e->observer = {};
  }

  std::shared_ptr<Entry> Add(Observer<T> observer) {
    auto e = std::make_shared<Entry>();
    e->observer = std::move(observer);
    entries_.push_back(e);
    return e;
  }

  void Remove(const std::shared_ptr<Entry>& entry) {
    if (!entry || !entry->active) return;
    entry->active = false;
    if (depth_ > 0) {
      dirty_ = true;  // it may be running: let go of it after the notification
      return;
    }
    entry->observer = {};
    std::erase(entries_, entry);
  }

  // Drops every observer without telling it.
  void Clear() {
    for (auto& e : entries_) e->active = false;
    if (depth_ > 0) {
      dirty_ = true;
      return;
    }
    auto dropped = std::move(entries_);
    entries_.clear();
    for (auto& e : dropped) e->observer = {};  // subscription handles may still hold the entry
  }

  // Calls f(observer) for each observer present at the start; stops when f returns false.
  template <class F>
  void ForEach(F&& f) {
    struct Depth {
      ObserverList& list;
      explicit Depth(ObserverList& l) : list(l) { ++list.depth_; }
      ~Depth() {
        if (--list.depth_ == 0 && list.dirty_) {
          list.dirty_ = false;
          std::erase_if(list.entries_, [](const auto& e) {
            if (e->active) return false;
            e->observer = {};
            return true;
          });
        }
      }
    } depth(*this);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
      std::shared_ptr<Entry> e = entries_[i];  // keeps the observer alive while it runs
      if (!e->active) continue;
      if (!f(e->observer)) break;
    }
  }

  bool Empty() const {
    for (const auto& e : entries_)
      if (e->active) return false;
    return true;
  }

 private:
  std::vector<std::shared_ptr<Entry>> entries_;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace eng::detail
