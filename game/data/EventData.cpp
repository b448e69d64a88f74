/*
 * Instantiates DataTable<EventData> here once, matching the header's extern template.
 */
#include "game/data/EventData.h"

template class GameData::DataTable<GameData::EventData>;
