/*
 * Looks the links up in the running engine on each call, storing no pointer.
 */
#include "game/core/CoreLinks.h"

#include "engine/core/Engine.h"

CoreLinks& CoreLinks::Get() { return eng::Engine::Get().Service<CoreLinks>(); }

CoreLinks* CoreLinks::TryGet() {
  eng::Engine* engine = eng::Engine::TryGet();
  return engine ? engine->TryService<CoreLinks>() : nullptr;
}
