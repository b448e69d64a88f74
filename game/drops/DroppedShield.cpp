/*
 * Grants shields on collection and shows the part above the cap as dice icons flying to the roll
 * button. Collisions are logged and handed to HandleContact of the base class. The icon flight
 * comes after the grant and catches its own failures, so a missing HUD part cannot undo or block
 * the shields.
 */
#include "game/drops/DroppedShield.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UserDataSystem.h"
#include "game/drops/DropManager.h"
#include "game/drops/IDropStage.h"
#include "game/drops/UIParticleManager.h"
#include "game/services/GameServices.h"
#include "game/ui/SoundManager.h"

#include <algorithm>
#include <stdexcept>

void DroppedShield::OnCollisionEnter(const eng::Collision& collision) {
  if (!collision.collider) return;
  const eng::GameObject& other = collision.collider->GetGameObject();
  // Logged before HandleContact, so the line shows isDropped as it was when the contact began.
  eng::Log::Info("[DroppedShield] Contact with {0} (layer {1}), isDropped: {2}", other.Name(), other.Layer(),
                 isDropped);
  HandleContact(other);
}

void DroppedShield::OnCollected() {
  eng::Log::Info("[DroppedShield] OnCollected called! Value: {0}", GetValue().ToString());
  const int n = static_cast<int>(GetValue().ToInt64());
  // AddShield returns how many shields did not fit. That number only sets the size of the icon
  // flight; no dice are added here.
  const int overflow = GameServices::UDS().AddShield(n);
  if (overflow > 0) SpawnOverflowDiceParticle(overflow);
}

void DroppedShield::SpawnOverflowDiceParticle(int diceCount) {
  try {
    // One icon per die up to the limit: 12 overflow dice fly as 12 icons, 55 fly as 40.
    const int count = std::min(diceCount, MAX_OVERFLOW_ICONS);
    DropManager* drops = DropManager::Instance();
    IDropStage* stage = drops ? drops->GetStage() : nullptr;
    eng::GameObject* button = stage ? stage->GetDiceButton() : nullptr;
    auto* to = button ? dynamic_cast<eng::RectTransform*>(&button->GetTransform()) : nullptr;
    // A missing manager, stage or button leaves `to` null as well, so all of these cases end here
    // and are logged by the catch below.
    if (!to) throw std::runtime_error("the roll button has no RectTransform");
    UIParticleManager* particles = UIParticleManager::Instance();
    if (!particles) throw std::runtime_error("no particle service");
    eng::GameObject* target = GetMoveTarget();
    auto* from = target ? dynamic_cast<eng::RectTransform*>(&target->GetTransform()) : nullptr;
    // The icons start at the HUD counter the shield flew to. Without such an element they start at
    // the pickup's own world position.
    if (from)
      particles->SpawnParticle3D(count, UIParticleManager::DICE_ICON_3D, UIParticleManager::ITEM_EFFECT_3D, from, to,
                                 {}, true);
    else
      particles->SpawnParticle3D(count, UIParticleManager::DICE_ICON_3D, UIParticleManager::ITEM_EFFECT_3D,
                                 GetTransform().Position(), to, {}, true);
    eng::Log::Info("[DroppedShield] Spawned {0} overflow dice particles", count);
  } catch (...) {
    eng::LogFailure("[DroppedShield] SpawnOverflowDiceParticle Error: ");
  }
}

void DroppedShield::PlayCollectEffect(const eng::Vector3& position) {
  BaseDroppable::PlayCollectEffect(position);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfxOneTime(ITEM_SOUND, 1.f);
}
