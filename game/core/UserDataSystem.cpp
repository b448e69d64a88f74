#include "game/core/UserDataSystem.h"

#include <stdexcept>

UserData& UserDataSystem::GetUD() {
  if (!userData) throw std::logic_error("[UserDataSystem] The save record has not been loaded yet");
  return *userData;
}
