#include "engine/ui/EventTrigger.h"

namespace eng {

void EventTrigger::Add(EventTriggerType type, std::function<void(BaseEventData&)> fn) {
  Entry entry{type, {}};
  entry.callback.AddListener(std::move(fn));
  triggers_.push_back(std::move(entry));
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& e) {
  // By index: a listener may add or clear entries (the change holds for the rest of the event).
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i].eventID == type) triggers_[i].callback.Invoke(e);
}

}  // namespace eng
