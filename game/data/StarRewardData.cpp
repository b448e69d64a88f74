/*
 * Holds the single explicit instantiation of DataTable for star track rows.
 */
#include "game/data/StarRewardData.h"

template class GameData::DataTable<GameData::StarRewardData>;
