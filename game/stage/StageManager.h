#pragma once
// A scene manager of the stage scene.
#include "game/core/SceneSingleton.h"

class StageManager : public SceneSingleton<StageManager> {};
