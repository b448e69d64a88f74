/*
 * Looks the settings up as a service of the running engine.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace eng {

RenderSettings& RenderSettings::Get() { return Engine::Get().Service<RenderSettings>(); }

}  // namespace eng
