/*
 * Keeps observable item counts in two maps, one by item type and one by event id and then type.
 * Getters and setters both go through the get-or-create methods, so even reading an unknown item
 * adds an entry. The public methods resolve the type first, except the get-or-create pair, whose
 * callers must pass a resolved type to reach the same entry.
 */
#include "game/core/ReactiveInventory.h"

#include "engine/core/Log.h"
#include "game/core/ItemTypeExtensions.h"

ReactiveInventory::ReadOnly ReactiveInventory::GetItem(E_ItemType type) {
  return GetOrCreateItem(ItemTypeExtensions::Resolve(type)).AsReadOnly();
}

ReactiveInventory::Property& ReactiveInventory::GetOrCreateItem(E_ItemType type) {
  // try_emplace leaves an existing entry and its observers alone; zero is used only for a new one.
  // Map references stay valid while other entries are added.
  return items.try_emplace(type, LargeNumber::Zero()).first->second;
}

void ReactiveInventory::SetItemValue(E_ItemType type, const LargeNumber& value) {
  GetOrCreateItem(ItemTypeExtensions::Resolve(type)).SetValue(value);
}

LargeNumber ReactiveInventory::GetCurrentValue(E_ItemType type) {
  return GetOrCreateItem(ItemTypeExtensions::Resolve(type)).Value();
}

ReactiveInventory::ReadOnly ReactiveInventory::GetEventItem(const std::string& eventId, E_ItemType type) {
  return GetOrCreateEventItem(eventId, ItemTypeExtensions::Resolve(type)).AsReadOnly();
}

ReactiveInventory::Property& ReactiveInventory::GetOrCreateEventItem(const std::string& eventId, E_ItemType type) {
  return eventItems[eventId].try_emplace(type, LargeNumber::Zero()).first->second;
}

void ReactiveInventory::SetEventItemValue(const std::string& eventId, E_ItemType type, const LargeNumber& value) {
  GetOrCreateEventItem(eventId, ItemTypeExtensions::Resolve(type)).SetValue(value);
}

LargeNumber ReactiveInventory::GetEventCurrentValue(const std::string& eventId, E_ItemType type) {
  return GetOrCreateEventItem(eventId, ItemTypeExtensions::Resolve(type)).Value();
}

void ReactiveInventory::ClearEvent(const std::string& eventId) {
  auto it = eventItems.find(eventId);
  if (it == eventItems.end()) return;
  // Dispose comes before the erase so that observers are told while the properties still exist. A
  // later request for this event starts new observables at 0.
  for (auto& [type, property] : it->second) property.Dispose();
  eventItems.erase(it);
  eng::Log::Info("Cleared reactive event items for: " + eventId);
}

void ReactiveInventory::DisposeAll() {
  for (auto& [type, property] : items) property.Dispose();
  for (auto& [id, event] : eventItems)
    for (auto& [type, property] : event) property.Dispose();
  items.clear();
  eventItems.clear();
}
