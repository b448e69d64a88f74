/*
 * Start launches Fix unawaited; it sets the layer, waits a frame and reads it back, looping until
 * the name has held.
 */
#include "game/ui/ParticleCanvasSetter.h"

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"

#include <exception>

void ParticleCanvasSetter::Start() { Fix().Forget(); }

eng::Task<void> ParticleCanvasSetter::Fix() {
  try {
    for (;;) {
      co_await eng::NextFrame(DestroyToken());
      particleCanvas->SetSortingLayerName(layerName);
      particleCanvas->SetVertexColorAlwaysGammaSpace(true);
      co_await eng::NextFrame(DestroyToken());
      if (particleCanvas->SortingLayerName() == layerName) co_return;
    }
  } catch (const eng::OperationCanceled&) {
    // Destroying the component cancels the frame wait; that is a normal end, so it is not logged
    // as a failure.
    co_return;
  } catch (...) {
    eng::LogFailure("[ParticleCanvasSetter] ");
  }
}
