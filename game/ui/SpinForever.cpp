/*
 * Adds up the angle frame by frame and wraps it with fmod, so it stays small however long it runs.
 */
#include "game/ui/SpinForever.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

void SpinForever::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * static_cast<float>(eng::Engine::Get().UnscaledDeltaTime()), 360.f);
  GetGameObject().GetTransform().SetLocalEulerAngles({0.f, 0.f, angle_});
}
