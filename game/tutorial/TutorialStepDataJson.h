#pragma once
// One step entry of the tutorial data file: the display configuration of one UI step. Members
// missing from the file keep the defaults here. An entry that cannot be read (a member of the
// wrong type) is kept with its `step` text and the reason in readError, the rest at defaults.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class TutorialStepDataJson {
 public:
  std::string step;
  bool needsTarget = true;
  std::string targetPath;
  std::string messageKey;
  float pointerOffsetX = 0;
  float pointerOffsetY = 0;
  bool pause = false;
  int delayFrames = 0;
  bool showPointer = true;
  float autoHideDuration = 0;
  std::vector<std::string> prerequisites;
  // Why the entry could not be read; empty when it was.
  std::string readError;
};

void from_json(const nlohmann::json& j, TutorialStepDataJson& r);
