#pragma once
// One-call dialogues: a single message in the dialogue popup ("PopupDialogue", through
// PopupManager::ShowDialogueAsync), with plain texts or with translation keys. The tasks complete
// when the popup starts closing; failures are logged, never passed on.
#include "engine/core/Task.h"

#include <string>

class Dialogue {
 public:
  static eng::Task<void> Show(std::string message, std::string characterName = {}, std::string npcSpriteName = {});
  // The message is the term "Dialogue/" + messageKey, the name "Name/" + characterNameKey (none for
  // an empty key).
  static eng::Task<void> ShowLocalized(std::string messageKey, std::string characterNameKey = {},
                                       std::string npcSpriteName = {});
  // The same without waiting.
  static void Fire(std::string message, std::string characterName = {}, std::string npcSpriteName = {});
  static void FireLocalized(std::string messageKey, std::string characterNameKey = {}, std::string npcSpriteName = {});
  // The translation of prefix + "/" + key; the key itself without one; an empty key unchanged.
  static std::string GetSafeTranslation(const std::string& prefix, const std::string& key);
};
