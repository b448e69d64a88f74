#pragma once
// The lucky slot's scene manager.
#include "game/core/SceneSingleton.h"

class SlotManager : public SceneSingleton<SlotManager> {};
