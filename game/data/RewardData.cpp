/*
 * Holds the single explicit instantiation of DataTable for reward rows.
 */
#include "game/data/RewardData.h"

template class GameData::DataTable<GameData::RewardData>;
