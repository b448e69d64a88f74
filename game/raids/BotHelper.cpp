#include "game/raids/BotHelper.h"

#include "game/core/Const.h"

std::string BotHelper::GenerateUserTag(bool randomLocale) { return Const::GenerateUserTag(randomLocale); }
