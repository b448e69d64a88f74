/*
 * Shows the first entries of the chosen star list and hides the rest: grade 3 shows entries 0 to
 * 2.
 */
#include "game/hud/star/StarGrade.h"

#include "engine/core/GameObject.h"

void StarGrade::SetGrade(int grade, bool withBg) {
  const std::vector<eng::Ref<eng::GameObject>>& shown = withBg ? starBgs : stars;
  for (size_t i = 0; i < stars.size(); ++i) {
    if (i >= shown.size()) break;
    if (eng::GameObject* go = shown[i].TryGet()) go->SetActive(static_cast<int>(i) < grade);
  }
}
