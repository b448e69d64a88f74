/*
 * Builds the step map on first use and answers lookups from it. Building hands the parsed file to
 * the loader, which writes the accepted entries back through Set, so control passes from here to
 * the loader and back.
 */
#include "game/tutorial/TutorialConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/tutorial/TutorialDataLoader.h"

struct TutorialConfig::State {
  explicit State(eng::Engine&) {}
  std::map<E_TutorialStep, TutorialStepData> steps;
  bool isInitialized = false;
};

TutorialConfig::State& TutorialConfig::Config() { return eng::Engine::Get().Service<State>(); }

void TutorialConfig::Initialize() {
  if (Config().isInitialized) return;
  // Set before loading, because the loader stores entries through Set, which calls Initialize
  // again and would otherwise recurse. It also means that an empty load is not tried again until
  // ClearCache.
  Config().isInitialized = true;
  Config().steps.clear();
  std::shared_ptr<const TutorialDataJson> data = TutorialDataLoader::LoadFromJson();
  if (!data || data->tutorialSteps.empty()) {
    eng::Log::Warning("[TutorialConfig] No tutorial data found in JSON. Using empty config.");
    return;
  }
  TutorialDataLoader::ApplyToTutorialConfig(*data);
  eng::Log::Info("[TutorialConfig] Initialized with {} tutorial steps from JSON", Config().steps.size());
}

const TutorialStepData* TutorialConfig::Get(E_TutorialStep step) {
  Initialize();
  auto it = Config().steps.find(step);
  if (it == Config().steps.end()) {
    eng::Log::Warning("[TutorialConfig] Tutorial step '{}' not configured in JSON.", EnumToString(step));
    return nullptr;
  }
  // Map nodes do not move, so the pointer survives later Set calls for other steps, but ClearCache
  // leaves it dangling.
  return &it->second;
}

bool TutorialConfig::Has(E_TutorialStep step) {
  Initialize();
  return Config().steps.count(step) != 0;
}

std::map<E_TutorialStep, TutorialStepData> TutorialConfig::GetAll() {
  Initialize();
  return Config().steps;
}

void TutorialConfig::Set(E_TutorialStep step, TutorialStepData data) {
  Initialize();
  Config().steps[step] = std::move(data);
}

void TutorialConfig::ClearCache() {
  Config().isInitialized = false;
  Config().steps.clear();
  eng::Log::Info("[TutorialConfig] Cache cleared");
}
