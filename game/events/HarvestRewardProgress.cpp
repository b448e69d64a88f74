/*
 * Builds the harvest reward bar under a given parent through BuildBar.
 */
#include "game/events/HarvestRewardProgress.h"

HarvestRewardProgress& HarvestRewardProgress::Build(eng::Transform& parent, eng::Vector2 pos) {
  return BuildBar<HarvestRewardProgress>(parent, NAME, pos);
}
