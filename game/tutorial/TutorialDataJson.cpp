#include "game/tutorial/TutorialDataJson.h"

#include "game/core/RecordJson.h"

#include <exception>
#include <string>

namespace {

// Reads the list member `name` entry by entry. An entry that fails is kept at its defaults with
// its name member `nameKey` (when that is a text) and the failure in readError.
template <class Entry>
void ReadEntries(const nlohmann::json& j, const char* name, const char* nameKey, std::string Entry::*nameMember,
                 std::vector<Entry>& entries) {
  const auto list = j.find(name);
  if (list == j.end() || list->is_null()) return;
  if (!list->is_array())
    throw RecordFormatError(name, std::string("expected an array, not ") + list->type_name());
  entries.clear();
  entries.reserve(list->size());
  for (const nlohmann::json& item : *list) {
    Entry entry;
    try {
      item.get_to(entry);
    } catch (const std::exception& e) {
      entry = Entry{};
      if (item.is_object())
        if (const auto text = item.find(nameKey); text != item.end() && text->is_string())
          entry.*nameMember = text->template get<std::string>();
      entry.readError = e.what();
    }
    entries.push_back(std::move(entry));
  }
}

}  // namespace

void from_json(const nlohmann::json& j, TutorialDataJson& r) {
  record_json::RequireObject(j, "tutorial data file");
  record_json::ReadField(j, "version", r.version);
  ReadEntries(j, "tutorialSteps", "step", &TutorialStepDataJson::step, r.tutorialSteps);
  ReadEntries(j, "onboardingSequence", "actionType", &OnboardingActionJson::actionType, r.onboardingSequence);
}
