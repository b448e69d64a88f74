#pragma once
// A list of listeners raised in the order they were added; a listener may add or remove
// listeners while it runs (the change holds from the next raise).
#include <functional>
#include <utility>
#include <vector>

namespace Valtrune {

template <class... Args>
class DiceEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.emplace_back(++nextId_, std::move(listener));
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void Invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& [id, fn] : copy)
      if (fn) fn(args...);
  }
  size_t Count() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

}  // namespace Valtrune
