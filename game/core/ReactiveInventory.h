#pragma once
// The observable mirror of the item counts for the UI: one observable per item type and one per
// item of each event (by event id). A new observer gets the current value at once, then every
// change; an equal value is not announced again. Entries are created at 0 on first request and
// live until cleared. Not saved. Main thread only.
#include "engine/reactive/ReactiveProperty.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <map>
#include <string>

class ReactiveInventory {
 public:
  using Property = eng::ReactiveProperty<LargeNumber>;
  using ReadOnly = eng::ReadOnlyReactiveProperty<LargeNumber>;

  ReactiveInventory() = default;
  ReactiveInventory(const ReactiveInventory&) = delete;
  ReactiveInventory& operator=(const ReactiveInventory&) = delete;

  // The observable of the resolved type.
  ReadOnly GetItem(E_ItemType type);
  // The observable of the type as passed (no resolution).
  Property& GetOrCreateItem(E_ItemType type);
  void SetItemValue(E_ItemType type, const LargeNumber& value);
  LargeNumber GetCurrentValue(E_ItemType type);

  // The same per event id (types resolved except by GetOrCreateEventItem).
  ReadOnly GetEventItem(const std::string& eventId, E_ItemType type);
  Property& GetOrCreateEventItem(const std::string& eventId, E_ItemType type);
  void SetEventItemValue(const std::string& eventId, E_ItemType type, const LargeNumber& value);
  LargeNumber GetEventCurrentValue(const std::string& eventId, E_ItemType type);

  // Ends every observable of the event (its observers are told) and forgets them; an unknown id
  // does nothing.
  void ClearEvent(const std::string& eventId);
  // Ends every observable of items and events and empties both maps.
  void DisposeAll();

  size_t ItemCount() const { return items.size(); }
  size_t EventCount() const { return eventItems.size(); }

 private:
  std::map<E_ItemType, Property> items;
  std::map<std::string, std::map<E_ItemType, Property>> eventItems;
};
