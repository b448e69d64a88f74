/*
 * Holds the single explicit instantiation of DataTable for RankEventData rows.
 */
#include "game/data/RankEventData.h"

template class GameData::DataTable<GameData::RankEventData>;
