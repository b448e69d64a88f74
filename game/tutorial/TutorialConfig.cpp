#include "game/tutorial/TutorialConfig.h"

#include "engine/core/Log.h"
#include "game/tutorial/TutorialDataLoader.h"

void TutorialConfig::Initialize() {
  if (isInitialized_) return;
  isInitialized_ = true;
  steps_.clear();
  std::shared_ptr<const TutorialDataJson> data = TutorialDataLoader::LoadFromJson();
  if (!data || data->tutorialSteps.empty()) {
    eng::Log::Warning("[TutorialConfig] No tutorial data found in JSON. Using empty config.");
    return;
  }
  TutorialDataLoader::ApplyToTutorialConfig(*data);
  eng::Log::Info("[TutorialConfig] Initialized with {} tutorial steps from JSON", steps_.size());
}

const TutorialStepData* TutorialConfig::Get(E_TutorialStep step) {
  Initialize();
  auto it = steps_.find(step);
  if (it == steps_.end()) {
    eng::Log::Warning("[TutorialConfig] Tutorial step '{}' not configured in JSON.", EnumToString(step));
    return nullptr;
  }
  return &it->second;
}

void TutorialConfig::Set(E_TutorialStep step, TutorialStepData data) {
  Initialize();
  steps_[step] = std::move(data);
}

void TutorialConfig::ClearCache() {
  isInitialized_ = false;
  steps_.clear();
  eng::Log::Info("[TutorialConfig] Cache cleared");
}
