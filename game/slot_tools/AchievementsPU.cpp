/*
 * Rebuilds the achievement rows on every refresh, before the base window refreshes itself. Old
 * rows go first, so that repeated openings do not pile up copies.
 */
#include "game/slot_tools/AchievementsPU.h"

#include "game/slot_tools/Achievement.h"
#include "game/slot_tools/AchievementsController.h"

namespace Kestrom {

void AchievementsPU::RefreshWindow() {
  CreateAchievTab();
  PopUpsController::RefreshWindow();
}

void AchievementsPU::CreateAchievTab() {
  eng::Transform* parent = LinesParent.TryGet();
  if (parent)
    for (AchievementsLine* line : parent->GetGameObject().GetComponentsInChildren<AchievementsLine>(true))
      eng::DestroyImmediate(&line->GetGameObject());
  AchievementsController* list = AchievementsController::Instance();
  if (!list) return;
  achievementsLines.clear();
  for (const auto& ref : list->achievements)
    if (Achievement* a = ref.TryGet())
      if (AchievementsLine* line = a->CreateGuiLine(parent)) achievementsLines.emplace_back(line);
  // With the default of 4, three rows hide the flag and four show it. Without a parent no row is
  // made, so the count is 0.
  if (eng::GameObject* flag = scrollFlag.TryGet())
    flag->SetActive(static_cast<int>(achievementsLines.size()) >= minItemsCountToShowFlag);
}

}  // namespace Kestrom
