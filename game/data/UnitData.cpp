/*
 * Holds the single explicit instantiation of DataTable for unit rows.
 */
#include "game/data/UnitData.h"

template class GameData::DataTable<GameData::UnitData>;
