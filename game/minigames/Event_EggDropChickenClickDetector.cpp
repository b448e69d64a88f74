/*
 * The base handling runs on every hit, even with clicks disabled; only the chicken callback is
 * gated, and an unbound one is skipped.
 */
#include "game/minigames/Event_EggDropChickenClickDetector.h"

void Event_EggDropChickenClickDetector::OnWorldObjectClicked(eng::GameObject& clickedObject,
                                                             const eng::RaycastHit& hitInfo,
                                                             eng::PointerEventData& eventData) {
  WorldImageClickDetector::OnWorldObjectClicked(clickedObject, hitInfo, eventData);
  if (isClickEnabled && onChickenClicked) onChickenClicked(clickedObject);
}
