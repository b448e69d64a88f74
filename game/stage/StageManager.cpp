#include "game/stage/StageManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameRoot.h"
#include "game/core/UserDataSystem.h"

#include <fmt/format.h>

#include <string>

void StageManager::Start() {
  int stage = 0;
  std::string player = "none";
  if (GameRoot* root = GameRoot::GetInstance(); root && root->IsInit()) {
    stage = GameRoot::UDS().GetCurrentStage();
    const UserData& ud = GameRoot::UDS().GetUD();
    player = fmt::format("{} #{}", ud.userName, ud.UUID);
  }
  if (auto* label = stageLabel.TryGet()) label->SetText(fmt::format("Stage {}", stage));
  eng::Log::Info("[StageManager] Placeholder stage scene ready (stage {}, player {})", stage, player);
}
