#pragma once
// The egg farm's tap detector: a tap on the farm image that hits a chicken passes it to the bound
// callback while clicks are enabled.
#include "game/ui/WorldImageClickDetector.h"

#include <functional>

class Event_EggDropChickenClickDetector : public WorldImageClickDetector {
 public:
  ENG_CLONEABLE(Event_EggDropChickenClickDetector)
  Event_EggDropChickenClickDetector() = default;
  Event_EggDropChickenClickDetector(const Event_EggDropChickenClickDetector& other)
      : WorldImageClickDetector(other), isClickEnabled(other.isClickEnabled) {}

  bool isClickEnabled = true;
  std::function<void(eng::GameObject&)> onChickenClicked;

  void SetOnChickenClicked(std::function<void(eng::GameObject&)> callback) { onChickenClicked = std::move(callback); }
  void SetIsClickEnabled(bool enabled) { isClickEnabled = enabled; }

 protected:
  void OnWorldObjectClicked(eng::GameObject& clickedObject, const eng::RaycastHit& hitInfo,
                            eng::PointerEventData& eventData) override;
};
