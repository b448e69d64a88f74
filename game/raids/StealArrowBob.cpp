/*
 * Moves the arrow on a sine around the local position stored in Awake; enabling restarts the
 * phase, so each showing begins at rest height.
 */
#include "game/raids/StealArrowBob.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

void StealArrowBob::Awake() { rest_ = GetTransform().LocalPosition(); }

void StealArrowBob::OnEnable() { shownFor_ = 0.0; }

void StealArrowBob::Update() {
  shownFor_ += eng::Time::DeltaTime();
  const double phase = 2.0 * std::numbers::pi * shownFor_ / PERIOD;
  GetTransform().SetLocalPosition(rest_ + eng::Vector3(0.f, HEIGHT * static_cast<float>(std::sin(phase)), 0.f));
}
