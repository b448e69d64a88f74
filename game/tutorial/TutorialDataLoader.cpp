/*
 * Turns the tutorial text into one immutable record, held by the running engine, and converts its
 * two lists for their users. LoadFromJson tries the cache, the text resource, the streaming-assets
 * file and the defaults, in that order. The step list then goes into TutorialConfig, while the
 * onboarding list becomes a fresh vector of actions. Both conversions handle each entry in its own
 * try block, so a bad entry costs no other.
 */
#include "game/tutorial/TutorialDataLoader.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "game/tutorial/TutorialConfig.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

struct LoaderCache {
  explicit LoaderCache(eng::Engine&) {}
  std::shared_ptr<const TutorialDataJson> data;
};

}  // namespace

std::shared_ptr<const TutorialDataJson>& TutorialDataLoader::CachedData() {
  return eng::Engine::Get().Service<LoaderCache>().data;
}

// A null record is passed through without being stored, so it cannot replace a cached one.
std::shared_ptr<const TutorialDataJson> TutorialDataLoader::Cache(std::shared_ptr<const TutorialDataJson> data) {
  if (data) CachedData() = data;
  return data;
}

// Malformed text and a top level that is no object both throw here; LoadFromJson catches it.
std::shared_ptr<const TutorialDataJson> TutorialDataLoader::Parse(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  return std::make_shared<const TutorialDataJson>(json.get<TutorialDataJson>());
}

// A parse failure of the text resource jumps straight to the catch block, so the streaming-assets
// file is tried when the resource is absent, not when it is malformed.
std::shared_ptr<const TutorialDataJson> TutorialDataLoader::LoadFromJson() {
  if (CachedData()) return CachedData();
  try {
    eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
    if (std::optional<std::string> text = assets.TryLoadText(RESOURCES_PATH)) {
      auto data = Cache(Parse(*text));
      eng::Log::Info("[TutorialDataLoader] Loaded from Resources: {}", RESOURCES_PATH);
      return data;
    }
    const std::filesystem::path path = assets.StreamingAssetPath(JSON_FILE_NAME);
    if (std::filesystem::exists(path)) {
      // Binary mode hands the bytes to the parser without line-ending translation.
      std::ifstream in(path, std::ios::binary);
      if (!in) throw std::runtime_error("cannot open " + path.string());
      std::stringstream text;
      text << in.rdbuf();
      auto data = Cache(Parse(text.str()));
      eng::Log::Info("[TutorialDataLoader] Loaded from StreamingAssets: {}", path.string());
      return data;
    }
    eng::Log::Warning("[TutorialDataLoader] TutorialData.json not found. Creating default data.");
  } catch (...) {
    eng::LogFailure("[TutorialDataLoader] Failed to load JSON: ");
  }
  // Reached when no file was found and when loading failed. The default is cached as well, so
  // later calls neither search nor log again until ClearCache.
  return Cache(std::make_shared<const TutorialDataJson>(CreateDefaultData()));
}

void TutorialDataLoader::ApplyToTutorialConfig(const TutorialDataJson& data) {
  for (const TutorialStepDataJson& entry : data.tutorialSteps) {
    try {
      // The name is looked up before readError is tested, because an entry that failed to read
      // still carries its name when that was a text. The error logged below can then say which
      // step was lost.
      std::optional<E_TutorialStep> step = EnumTryParse<E_TutorialStep>(entry.step);
      if (!step) {
        eng::Log::Warning("[TutorialDataLoader] Invalid tutorial step: " + entry.step);
        continue;
      }
      // Thrown into this entry's own catch, so a reading failure is logged in the same way as a
      // failed conversion.
      if (!entry.readError.empty()) throw std::runtime_error(entry.readError);
      // No pointer and no auto-hide: nothing would ever end the step on screen.
      if (!entry.showPointer && !(entry.autoHideDuration > 0)) {
        // Without a pointer, a duration of 0 or -1 ends up here, while 2.5 lets the entry through.
        eng::Log::Warning("[TutorialDataLoader] Step '" + entry.step +
                          "' shows no pointer and has no auto-hide, so it could never end: skipped");
        continue;
      }
      TutorialStepData stepData;
      stepData.Step = *step;
      stepData.TargetPath = entry.targetPath;
      // Translated now and stored as text: a later language change does not reach the map until it
      // is cleared and built again.
      stepData.Message = GetSafeLocalizedMessage(entry.messageKey, "Tutorial");
      stepData.PointerOffset = eng::Vector2(entry.pointerOffsetX, entry.pointerOffsetY);
      stepData.Pause = entry.pause;
      stepData.DelayFrames = entry.delayFrames;
      stepData.ShowPointer = entry.showPointer;
      stepData.AutoHideDuration = entry.autoHideDuration;
      // A name that is no step is left out without a log entry; the others keep the file's order.
      for (const std::string& name : entry.prerequisites)
        if (std::optional<E_TutorialStep> prerequisite = EnumTryParse<E_TutorialStep>(name))
          stepData.Prerequisites.push_back(*prerequisite);
      // A second entry for the same step replaces the first. When this runs outside
      // TutorialConfig::Initialize on an unbuilt map, the first Set builds the map from the
      // loader's file and then stores over it.
      TutorialConfig::Set(*step, std::move(stepData));
    } catch (const std::exception& e) {
      eng::Log::Error("[TutorialDataLoader] Failed to apply step '" + entry.step + "': " + e.what());
    }
  }
  eng::Log::Info("[TutorialDataLoader] Applied {} tutorial steps to TutorialConfig", data.tutorialSteps.size());
}

// Keeps the script's order. The fields are copied as read; just the action type and the step name
// are converted to enums.
std::vector<OnboardingAction> TutorialDataLoader::ConvertToOnboardingActions(const TutorialDataJson* data) {
  std::vector<OnboardingAction> actions;
  if (!data) return actions;
  for (const OnboardingActionJson& entry : data->onboardingSequence) {
    try {
      std::optional<E_OnboardingActionType> type = EnumTryParse<E_OnboardingActionType>(entry.actionType);
      if (!type) {
        eng::Log::Warning("[TutorialDataLoader] Invalid action type: " + entry.actionType);
        continue;
      }
      if (!entry.readError.empty()) throw std::runtime_error(entry.readError);
      OnboardingAction action;
      action.actionType = *type;
      action.dialogueMessageKeys = entry.dialogueMessageKeys;
      action.dialogueCharacterNameKey = entry.dialogueCharacterNameKey;
      action.npcSpriteNames = entry.npcSpriteNames;
      action.dice1Value = entry.dice1Value;
      action.dice2Value = entry.dice2Value;
      action.targetDiceCount = entry.targetDiceCount;
      action.targetBlockDestroyCount = entry.targetBlockDestroyCount;
      action.cameraTargetPath = entry.cameraTargetPath;
      action.cameraTransitionTime = entry.cameraTransitionTime;
      action.cameraFov = entry.cameraFov;
      action.cameraOrthographicSize = entry.cameraOrthographicSize;
      action.useOrthographic = entry.useOrthographic;
      action.slot1Value = entry.slot1Value;
      action.slot2Value = entry.slot2Value;
      action.slot3Value = entry.slot3Value;
      action.delaySeconds = entry.delaySeconds;
      action.pointerTargetPath = entry.pointerTargetPath;
      action.pointerOffsetX = entry.pointerOffsetX;
      action.pointerOffsetY = entry.pointerOffsetY;
      action.popupAddressableKey = entry.popupAddressableKey;
      action.description = entry.description;
      // An unknown step name costs the action its step, not its place in the script, whereas an
      // unknown action type drops the whole entry.
      if (!entry.tutorialStep.empty()) {
        if (std::optional<E_TutorialStep> step = EnumTryParse<E_TutorialStep>(entry.tutorialStep))
          action.tutorialStep = *step;
        else
          eng::Log::Warning("[TutorialDataLoader] Invalid tutorial step: " + entry.tutorialStep);
      }
      actions.push_back(std::move(action));
    } catch (...) {
      eng::LogFailure("[TutorialDataLoader] Failed to convert onboarding action: ");
    }
  }
  eng::Log::Info("[TutorialDataLoader] Converted {} onboarding actions", actions.size());
  return actions;
}

TutorialDataJson TutorialDataLoader::CreateDefaultData() { return TutorialDataJson{}; }

// Prefix "Tutorial" and key "Roll" look up "Tutorial/Roll". A missing translation and a failing
// lookup both give "Roll", so the caller has some text to show.
std::string TutorialDataLoader::GetSafeLocalizedMessage(const std::string& key, const std::string& prefix) {
  if (key.empty()) return {};
  const std::string term = prefix + "/" + key;
  try {
    std::optional<std::string> text = eng::Engine::Get().Service<eng::Localization>().Translate(term);
    return text ? *text : key;
  } catch (const std::exception& e) {
    eng::Log::Warning("[TutorialDataLoader] Failed to get translation for '" + term + "': " + e.what());
    return key;
  }
}

// Drops just this class's reference: records already handed out stay valid, and the built step map
// is untouched. Reading changed steps from the file takes this call and
// TutorialConfig::ClearCache, since either one alone leaves old data in use.
void TutorialDataLoader::ClearCache() { CachedData().reset(); }
