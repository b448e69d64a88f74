#pragma once
// Loading of the tutorial data file (the text resource "Data/TutorialData", else
// "TutorialData.json" in the streaming-assets folder), the step map built from it, and the
// conversion of its onboarding script into run-time actions. Every failure is logged and gives
// empty or partial data; nothing is thrown to the callers. Main thread only.
#include "game/tutorial/OnboardingAction.h"
#include "game/tutorial/TutorialDataJson.h"

#include <memory>
#include <string>
#include <vector>

class TutorialDataLoader {
 public:
  static constexpr const char* RESOURCES_PATH = "Data/TutorialData";
  static constexpr const char* JSON_FILE_NAME = "TutorialData.json";

  // The parsed file, cached after the first load (an empty default when there is none or it
  // cannot be read, a text of "null" included).
  static std::shared_ptr<const TutorialDataJson> LoadFromJson();
  // Fills the step map (TutorialConfig) from the file's step entries. An entry that could not be
  // read is skipped with an error naming its step; one without a pointer and without an auto-hide
  // (a step that could never end) is skipped with a warning.
  static void ApplyToTutorialConfig(const TutorialDataJson& data);
  // A new list on every call: one action per script entry whose action type is a member name and
  // that could be read (others are skipped with a warning or an error); empty for no data.
  static std::vector<OnboardingAction> ConvertToOnboardingActions(const TutorialDataJson* data);
  static TutorialDataJson CreateDefaultData();
  // The translation of prefix + "/" + key; the key itself when there is none; empty for an empty
  // key.
  static std::string GetSafeLocalizedMessage(const std::string& key, const std::string& prefix);
  // The next LoadFromJson reads the file again.
  static void ClearCache();

 private:
  static std::shared_ptr<const TutorialDataJson> Parse(const std::string& text);
  static std::shared_ptr<const TutorialDataJson> Cache(std::shared_ptr<const TutorialDataJson> data);

  // The loaded file, kept by the running engine (a new engine reads it again).
  static std::shared_ptr<const TutorialDataJson>& CachedData();
};
