/*
 * Holds the explicit DataTable instantiation for Config that the header declares extern.
 */
#include "game/data/Config.h"

template class GameData::DataTable<GameData::Config>;
