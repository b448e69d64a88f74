/*
 * Reaches the registered event service through CoreLinks and supplies the default activity test.
 */
#include "game/core/IEventService.h"

#include "game/core/CoreLinks.h"
#include "game/core/EnumTable.h"

IEventService* IEventService::Current() {
  CoreLinks* links = CoreLinks::TryGet();
  return links ? links->events.get() : nullptr;
}

void IEventService::Use(std::shared_ptr<IEventService> service) { CoreLinks::Get().events = std::move(service); }

bool IEventService::IsEventActive(const std::string& eventKey) {
  // A slot with no event reports an empty key, which would otherwise match an empty argument.
  if (eventKey.empty()) return false;
  for (const auto& entry : EnumTable<E_EventType>::kEntries)
    if (GetCurrentEventKey(entry.value, false) == eventKey) return true;
  return false;
}
