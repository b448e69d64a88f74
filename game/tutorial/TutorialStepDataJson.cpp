/*
 * Fills one step entry member by member from its JSON object. Prerequisites stay texts here, and
 * readError is left untouched because it is no member of the file.
 */
#include "game/tutorial/TutorialStepDataJson.h"

#include "game/core/RecordJson.h"

void from_json(const nlohmann::json& j, TutorialStepDataJson& r) {
  // Comes first, so that the entry is known to be an object before members are looked up.
  record_json::RequireObject(j, "tutorial step entry");
  record_json::ReadField(j, "step", r.step);
  record_json::ReadField(j, "needsTarget", r.needsTarget);
  record_json::ReadField(j, "targetPath", r.targetPath);
  record_json::ReadField(j, "messageKey", r.messageKey);
  record_json::ReadField(j, "pointerOffsetX", r.pointerOffsetX);
  record_json::ReadField(j, "pointerOffsetY", r.pointerOffsetY);
  record_json::ReadField(j, "pause", r.pause);
  record_json::ReadField(j, "delayFrames", r.delayFrames);
  record_json::ReadField(j, "showPointer", r.showPointer);
  record_json::ReadField(j, "autoHideDuration", r.autoHideDuration);
  record_json::ReadField(j, "prerequisites", r.prerequisites);
}
