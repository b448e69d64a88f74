/*
 * Switches components on and off and ties a cancellation token to their lifetime. SetEnabled keeps
 * OnEnable and OnDisable paired through enabledCalled_.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <stdexcept>

namespace eng {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // This comes before the early return because a component enabled on an inactive object must also
  // lose the mark that makes frame passes skip it.
  if (enabled) Engine::Get().MarkRunnable(*this);
  if (!gameObject_ || destroying_ || !awoken_ || !gameObject_->ActiveInHierarchy()) return;
  Engine& e = Engine::Get();
  if (enabled) {
    enabledCalled_ = true;
    e.CallSafely(*this, &Component::OnEnable, "OnEnable");
    e.QueueStart(*this);
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    e.CallSafely(*this, &Component::OnDisable, "OnDisable");
  }
}

CancellationToken Component::DestroyToken() {
  if (!destroySource_) {
    destroySource_ = std::make_unique<CancellationTokenSource>();
    // Destruction cancels only a source that already exists, so a token first requested afterwards
    // must start out cancelled.
    if (!IsAlive()) destroySource_->Cancel();
  }
  return destroySource_->Token();
}

std::unique_ptr<Component> Component::Clone() const {
  throw std::logic_error("The component " + TypeName() + " cannot be cloned: it does not declare ENG_CLONEABLE.");
}

}  // namespace eng
