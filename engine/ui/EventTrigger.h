/*
 * Turns virtual handler calls into listener calls: each override hands its event, with the
 * matching kind, to Run, which walks the one entry list and invokes the callbacks of entries whose
 * kind is equal. No state is kept between events, so what runs depends only on the list at that
 * moment. Entries come in through Add or by editing the list that Triggers returns.
 */
#pragma once
// Relays the input events of its object to listener lists, one entry per event kind.
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace eng {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Select,
  Deselect
};

// It implements the handler interfaces whatever entries it holds, so an object carrying it counts
// as a handler even for kinds without listeners, and can take a press or drag that would otherwise
// go to a parent.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
 public:
  ENG_CLONEABLE(EventTrigger)
  EventTrigger() = default;
  EventTrigger(const EventTrigger&) = default;

  struct Entry {
    EventTriggerType eventID;
    UIEvent<BaseEventData&> callback;
  };
  // Entries run in order; several entries may share a kind.
  std::vector<Entry>& Triggers() { return triggers_; }
  // Appends an entry with one listener.
  void Add(EventTriggerType type, std::function<void(BaseEventData&)> fn);

  void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
  void OnSelect(BaseEventData& e) override { Run(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Run(EventTriggerType::Deselect, e); }

 private:
  // Pointer events arrive here as their base type, so a listener that needs pointer fields must
  // cast back.
  void Run(EventTriggerType type, BaseEventData& e);
  std::vector<Entry> triggers_;
};

}  // namespace eng
