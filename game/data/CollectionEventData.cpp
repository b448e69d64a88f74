/*
 * Holds the explicit DataTable instantiation for CollectionEventData that the header declares
 * extern.
 */
#include "game/data/CollectionEventData.h"

template class GameData::DataTable<GameData::CollectionEventData>;
