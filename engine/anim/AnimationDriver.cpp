/*
 * Keeps a list of weak references to enabled components and advances them from one frame hook.
 * Dead entries are dropped at the start of each tick, so a component destroyed without Remove does
 * no harm.
 */
#include "engine/anim/AnimationDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

AnimationDriver::AnimationDriver(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(FrameHook::Tweens, [this] { Tick(); });
}

AnimationDriver::~AnimationDriver() { engine_.RemoveHook(hook_); }

void AnimationDriver::Add(Component& component) {
  if (!dynamic_cast<FrameAnimated*>(&component))
    throw std::logic_error("AnimationDriver: " + component.TypeName() + " is not frame-animated");
  Ref<Component> ref(component);
  // Adding a component twice keeps its first place and does not advance it twice per frame.
  if (std::find(entries_.begin(), entries_.end(), ref) == entries_.end()) entries_.push_back(std::move(ref));
}

void AnimationDriver::Remove(Component& component) {
  Ref<Component> ref(component);
  std::erase_if(entries_, [&](const Ref<Component>& e) { return e == ref || !e; });
}

void AnimationDriver::Tick() {
  std::erase_if(entries_, [](const Ref<Component>& e) { return !e; });
  const double scaled = engine_.DeltaTime();
  const double unscaled = engine_.UnscaledDeltaTime();
  const auto snapshot = entries_;  // a component may enable or disable others while it advances
  for (const auto& ref : snapshot) {
    Component* c = ref.TryGet();
    // Checked again here because a component earlier in the snapshot may have destroyed or
    // disabled this one during the same tick.
    if (!c || !c->IsActiveAndEnabled()) continue;
    try {
      dynamic_cast<FrameAnimated&>(*c).AdvanceFrame(scaled, unscaled);
    } catch (const std::exception& e) {
      Log::Error("[{}] {}", c->TypeName(), e.what());
    }
  }
}

}  // namespace eng
