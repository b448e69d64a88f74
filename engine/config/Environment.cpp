/*
 * Finds the environment among the running engine's services and gives out its settings and folders
 * by reference, throwing std::logic_error as long as the one asked for has not been set.
 */
#include "engine/config/Environment.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace eng {

Environment& Environment::Get() { return Engine::Get().Service<Environment>(); }

const Settings& Environment::GetSettings() const {
  if (!settings_) throw std::logic_error("The settings have not been loaded.");
  return *settings_;
}

Settings& Environment::GetSettings() {
  if (!settings_) throw std::logic_error("The settings have not been loaded.");
  return *settings_;
}

const DataFolders& Environment::Folders() const {
  if (!folders_) throw std::logic_error("The data folders have not been resolved.");
  return *folders_;
}

}  // namespace eng
