/*
 * Holds the single explicit instantiation of DataTable for slot symbol rows.
 */
#include "game/data/SlotSymbolData.h"

template class GameData::DataTable<GameData::SlotSymbolData>;
