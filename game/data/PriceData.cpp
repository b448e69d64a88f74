/*
 * Holds the single explicit instantiation of DataTable for price rows.
 */
#include "game/data/PriceData.h"

template class GameData::DataTable<GameData::PriceData>;
