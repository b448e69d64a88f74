/*
 * Forwards each message unchanged to the engine log, with no prefix or filter of its own.
 */
#include "game/core/OvLog.h"

#include "engine/core/Log.h"

void OvLog::Log(std::string_view message) { eng::Log::Info(message); }
void OvLog::LogWarning(std::string_view message) { eng::Log::Warning(message); }
void OvLog::LogError(std::string_view message) { eng::Log::Error(message); }
