#pragma once
// The player-data service: owns the live save record.
#include "game/core/UserData.h"

#include <memory>

class UserDataSystem {
 public:
  // The live record; absent until the save has been loaded.
  std::unique_ptr<UserData> userData;

  // The live record; std::logic_error when none has been loaded yet.
  UserData& GetUD();
};
