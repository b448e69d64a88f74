#pragma once
// A scene manager of the stage scene.
#include "game/core/SceneSingleton.h"

class BgManager : public SceneSingleton<BgManager> {};
