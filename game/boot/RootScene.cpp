/*
 * Sets the frame-rate target on waking, unless it already matches.
 */
#include "game/boot/RootScene.h"

#include "engine/core/Engine.h"

void RootScene::Awake() {
  eng::Engine& engine = eng::Engine::Get();
  if (engine.TargetFrameRate() != FRAME_RATE) engine.SetTargetFrameRate(FRAME_RATE);
}
