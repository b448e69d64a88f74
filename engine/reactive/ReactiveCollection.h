/*
 * Wraps a vector and publishes each addition through a Subject. Add goes through Insert, so both
 * share one path: check the index, change the list, then notify. Removing, clearing or overwriting
 * an element sends nothing, so a mirror built from the events alone can drift from the list.
 */
#pragma once
// An ordered list whose additions (appends and inserts) can be observed.
#include "engine/reactive/Subject.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

template <class T>
struct CollectionAddEvent {
  int Index = 0;
  T Value{};
};

template <class T>
class ReactiveCollection {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const T& operator[](int index) const { return items_.at(CheckIndex(index, false)); }
  // Writing through this reference is not announced.
  T& operator[](int index) { return items_.at(CheckIndex(index, false)); }
  typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }

  // Each announces the addition after the list has changed.
  void Add(T value) { Insert(Count(), std::move(value)); }
  void Insert(int index, T value) {
    const size_t at = CheckIndex(index, true);
    // Copied into the list, then moved into the event, so observers get a value of their own that
    // survives their changing the list.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), value);
    added_.OnNext(CollectionAddEvent<T>{index, std::move(value)});
  }
  // Removals are not announced.
  void RemoveAt(int index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(CheckIndex(index, false))); }
  // Removes only the first match and returns false if there is none.
  bool Remove(const T& value) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (*it == value) {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { items_.clear(); }

  // Every later addition, with its index.
  Observable<CollectionAddEvent<T>> ObserveAdd() const { return added_.AsObservable(); }

 private:
  size_t CheckIndex(int index, bool forInsert) const {
    // With three items, inserting accepts 0 to 3 and access 0 to 2; an empty list accepts only an
    // insert at 0.
    const int limit = forInsert ? Count() : Count() - 1;
    if (index < 0 || index > limit)
      throw std::out_of_range("[ReactiveCollection] Index " + std::to_string(index) + " is outside 0.." +
                              std::to_string(limit) + ".");
    return static_cast<size_t>(index);
  }
  std::vector<T> items_;
  Subject<CollectionAddEvent<T>> added_;
};

}  // namespace eng
