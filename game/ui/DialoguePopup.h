#pragma once
// The NPC dialogue popup ("PopupDialogue"): a message typed out, the speaker's name and picture
// (from the NPC atlas), and optionally a sequence of entries shown one per tap. A tap while the
// text is typing completes it; a tap on a fully typed text shows the next entry, or, when none is
// left, requests the close.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "game/ui/PopupRoot.h"

#include <deque>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

class DialoguePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupDialogue";
  static constexpr float TYPING_CHARACTERS_PER_SECOND = 40.f;

  struct DialogueData {
    std::string Message;
    std::string CharacterName;
    std::string NpcSpriteName;
  };

  // Types the message ("{player_name}" becomes the player's name).
  void SetMessage(const std::string& message);
  // Sets the name; an empty name hides the name object.
  void SetCharacterName(const std::string& npcName);
  // Shows the NPC picture of that name; a missing one hides the picture.
  eng::Task<void> SetCharacterSpriteAsync(std::string npcName);
  // Shows the first entry at once and keeps the others for the player's taps.
  eng::Task<void> SetDialogueSequence(std::vector<DialogueData> dialogues);
  // The player's tap on the popup.
  void OnClickDialogue();

  bool IsTyping() const;
  const std::string& FullMessage() const { return fullMessage_; }
  int RemainingEntries() const { return static_cast<int>(pending_.size()); }

  std::string tapSfx = "sfx_adventure_click";
  float tapSfxRatio = 0.35f;
  eng::Ref<eng::Text> messageText;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::GameObject> nameObject;
  eng::Ref<eng::Image> characterImage;

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Task<void> ShowEntry(DialogueData entry);

  std::deque<DialogueData> pending_;
  std::string fullMessage_;
  eng::Tween typing_;
};
