/*
 * Holds the single explicit instantiation of DataTable for stage rows.
 */
#include "game/data/StageData.h"

template class GameData::DataTable<GameData::StageData>;
