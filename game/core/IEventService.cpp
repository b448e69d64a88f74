#include "game/core/IEventService.h"

#include "game/core/CoreLinks.h"

IEventService* IEventService::Current() {
  CoreLinks* links = CoreLinks::TryGet();
  return links ? links->events.get() : nullptr;
}

void IEventService::Use(std::shared_ptr<IEventService> service) { CoreLinks::Get().events = std::move(service); }
