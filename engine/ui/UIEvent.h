#pragma once
// An ordered list of listeners that a widget invokes (a button's click, a slider's change, ...).
//
// Two kinds of listener: persistent ones, set up by the object's builder (its "asset"), and
// run-time ones added by code. Invoke runs the persistent listeners first, then the run-time
// ones, each kind in the order it was added. A copy of an event (a cloned object) keeps the
// persistent listeners only: run-time listeners belong to the code that added them. A move
// keeps everything.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UIEvent() = default;
  UIEvent(const UIEvent& other) : state_(std::make_shared<State>()) {
    state_->persistent = other.state_->persistent;
    state_->nextId = other.state_->nextId;
  }
  UIEvent(UIEvent&& other) noexcept : state_(std::exchange(other.state_, std::make_shared<State>())) {}
  UIEvent& operator=(const UIEvent& other) {
    if (this != &other) *this = UIEvent(other);
    return *this;
  }
  UIEvent& operator=(UIEvent&& other) noexcept {
    if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>());
    return *this;
  }

  // Adds a run-time listener; returns its id for RemoveListener. Throws for an empty function.
  int AddListener(Listener fn) {
    if (!fn) throw std::invalid_argument("UIEvent::AddListener: the listener is empty");
    const int id = state_->nextId++;
    state_->runtime.push_back({id, std::move(fn), {}, {}});
    return id;
  }
  // Removes a run-time or persistent listener by id; false when there is none with that id.
  bool RemoveListener(int id) {
    for (auto* list : {&state_->runtime, &state_->persistent}) {
      auto it = std::find_if(list->begin(), list->end(), [id](const Entry& e) { return e.id == id; });
      if (it != list->end()) {
        list->erase(it);
        return true;
      }
    }
    return false;
  }
  // Removes every run-time listener; persistent ones stay.
  void RemoveAllListeners() { state_->runtime.clear(); }

  // Adds a listener bound by the object's builder, named for diagnostics by its target and method.
  int AddPersistentListener(std::string target, std::string method, Listener fn) {
    if (!fn)
      throw std::invalid_argument("UIEvent::AddPersistentListener: the listener for " + target + "." + method +
                                  " is empty");
    const int id = state_->nextId++;
    state_->persistent.push_back({id, std::move(fn), std::move(target), std::move(method)});
    return id;
  }
  int GetPersistentEventCount() const { return static_cast<int>(state_->persistent.size()); }
  const std::string& GetPersistentTargetName(int index) const { return PersistentAt(index).target; }
  const std::string& GetPersistentMethodName(int index) const { return PersistentAt(index).method; }

  // Number of run-time listeners.
  int ListenerCount() const { return static_cast<int>(state_->runtime.size()); }

  // Runs every listener. A listener added during the call runs from the next call on; one removed
  // during the call does not run. The call is safe against the event itself being moved or
  // destroyed by a listener. An exception from a listener stops the call and propagates.
  void Invoke(Args... args) const {
    const std::shared_ptr<State> state = state_;
    std::vector<Entry> snapshot;
    snapshot.reserve(state->persistent.size() + state->runtime.size());
    snapshot.insert(snapshot.end(), state->persistent.begin(), state->persistent.end());
    snapshot.insert(snapshot.end(), state->runtime.begin(), state->runtime.end());
    for (const Entry& e : snapshot)
      if (state->Contains(e.id)) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    std::string target;
    std::string method;
  };
  struct State {
    std::vector<Entry> persistent;
    std::vector<Entry> runtime;
    int nextId = 1;
    bool Contains(int id) const {
      auto has = [id](const std::vector<Entry>& v) {
        return std::any_of(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; });
      };
      return has(persistent) || has(runtime);
    }
  };
  const Entry& PersistentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(state_->persistent.size()))
      throw std::out_of_range("UIEvent: persistent listener index " + std::to_string(index) + " is out of range");
    return state_->persistent[static_cast<size_t>(index)];
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
