/*
 * Holds the explicit DataTable instantiation for CollectionRewardData that the header declares
 * extern.
 */
#include "game/data/CollectionRewardData.h"

template class GameData::DataTable<GameData::CollectionRewardData>;
