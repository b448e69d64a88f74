/*
 * Holds the single explicit instantiation of DataTable for store product rows.
 */
#include "game/data/StoreData.h"

template class GameData::DataTable<GameData::StoreData>;
