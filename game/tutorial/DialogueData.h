#pragma once
// A dialogue list in data form: one entry per line with its keys. Nothing loads or reads these
// records; the dialogue popup has no automatic close.
#include <string>
#include <vector>

class DialogueData {
 public:
  std::string id;
  std::string characterNameKey;
  std::string npcSpriteName;
  std::string messageKey;
  bool autoClose = false;
  float autoCloseDelay = 3.f;
};

class DialogueDataJson {
 public:
  std::vector<DialogueData> dialogues;
};
