/*
 * Registers the builder functions of the tutorial's assets, skipping keys already present, so
 * repeated calls do no harm and an earlier registration stays in force.
 */
#include "game/tutorial/TutorialPrefabs.h"

#include "engine/assets/Assets.h"
#include "game/tutorial/AutoRollGuidePopup.h"
#include "game/tutorial/TutorialHelper.h"

void TutorialPrefabs::RegisterAll(eng::Assets& assets) {
  if (!assets.Contains(TutorialHelper::KEY)) assets.RegisterPrefab(TutorialHelper::KEY, &TutorialHelper::Build);
  if (!assets.Contains(AutoRollGuidePopup::KEY))
    assets.RegisterPrefab(AutoRollGuidePopup::KEY, &AutoRollGuidePopup::Build);
}
