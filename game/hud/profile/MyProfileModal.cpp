/*
 * Ties the close button's active state to this component's own enable and disable callbacks.
 */
#include "game/hud/profile/MyProfileModal.h"

#include "engine/core/GameObject.h"

void MyProfileModal::OnEnable() {
  if (auto* button = closeButton.TryGet()) button->SetActive(true);
}

void MyProfileModal::OnDisable() {
  if (auto* button = closeButton.TryGet()) button->SetActive(false);
}
