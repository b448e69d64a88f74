/*
 * Holds the one explicit instantiation of DataTable<DefineData> promised by the header's extern
 * template.
 */
#include "game/data/DefineData.h"

template class GameData::DataTable<GameData::DefineData>;
