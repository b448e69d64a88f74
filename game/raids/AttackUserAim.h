#pragma once
// The aim mark over a tappable ground block of the attack raid; showing or hiding its object
// shows or hides the aim.
#include "engine/core/Component.h"

class AttackUserAim : public eng::Component {};
