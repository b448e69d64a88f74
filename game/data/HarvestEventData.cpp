/*
 * Instantiates DataTable<HarvestEventData> here once, so including files need not.
 */
#include "game/data/HarvestEventData.h"

template class GameData::DataTable<GameData::HarvestEventData>;
