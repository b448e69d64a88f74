/*
 * Creates the rank bar by passing its type and name to the shared builder.
 */
#include "game/events/RankRewardProgress.h"

RankRewardProgress& RankRewardProgress::Build(eng::Transform& parent, eng::Vector2 pos) {
  return BuildBar<RankRewardProgress>(parent, NAME, pos);
}
