/*
 * Fills its label once, at start: the looping stage index becomes a localization term, 3 for
 * example "Name/Stage_Name3", and its translation becomes the text. Without a label nothing is
 * looked up.
 */
#include "game/hud/StageClearView.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"

#include <fmt/format.h>

std::string StageClearView::StageNameTerm(int loopingStageIndex) {
  return fmt::format("Name/Stage_Name{0}", loopingStageIndex);
}

void StageClearView::Start() {
  eng::Text* label = stageInfoText.TryGet();
  if (!label) return;
  const int index = UserDataSystem::Current().GetLoopingStageIndex();
  label->SetText(eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(StageNameTerm(index)));
}
