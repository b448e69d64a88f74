#pragma once
// The NPC dialogue popup ("PopupDialogue"): a message typed out unit by unit, the speaker's name
// and portrait (from the NPC atlas), and optionally a sequence of entries shown one per click.
// The whole popup is one click area (backgroundButton). A click while the message types shows it
// whole (with the skip sound); a click on a fully typed message shows the next entry of a
// sequence, or closes the popup. Clicks are ignored for the first 0.5 s of game time after the
// popup starts. An empty first message counts as fully typed, so the player can always go on.
//
// Every failure inside the popup's own operations is logged and leaves it usable.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "game/ui/PopupRoot.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

class DialoguePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupDialogue";
  static constexpr const char* NPC_ATLAS_KEY = "Atlas_Npc";
  static constexpr double CLICK_GUARD_SECONDS = 0.5;

  // One entry of a sequence: texts already translated; an empty name hides the name label, an
  // empty sprite name keeps the portrait shown.
  struct DialogueData {
    std::string Message;
    std::string CharacterName;
    std::string NpcSpriteName;
  };

  eng::Ref<eng::Text> messageText;
  // An asset setting that nothing reads.
  bool showName = true;
  eng::Ref<eng::Text> characterNameText;
  eng::Ref<eng::Image> characterImage;
  // Portraits are loaded and shown only when set.
  bool autoLoad = false;
  eng::Ref<eng::Button> backgroundButton;
  // Seconds per UTF-16 unit of the message.
  float typingSpeed = 0.02f;
  std::string typingSfx = "sfx_adventure_click";
  float typingSfxVolume = 0.35f;
  eng::Tween currentTypingTween;
  bool isTypingComplete = false;
  // The current message after the player-name replacement.
  std::string currentMessage;
  std::deque<DialogueData> dialogueQueue;
  bool isSequenceMode = false;
  bool canClick = false;
  std::optional<std::string> currentNpcSpriteName;

  DialoguePopup();

  // Starts typing the message ("{player_name}" becomes the player's name); an empty one is
  // logged and changes nothing.
  void SetMessage(const std::string& message);
  // Sets the name label; shows its object only for a name that is not empty.
  void SetCharacterName(const std::string& npcName);
  // Loads and shows the portrait of that name from the NPC atlas (with autoLoad); a missing one
  // hides the portrait.
  eng::Task<void> SetCharacterSpriteAsync(std::string npcName);
  // Sequence mode: shows the first entry and queues the others.
  eng::Task<void> SetDialogueSequence(std::vector<DialogueData> dialogues);
  eng::Task<void> ShowNextDialogue();
  // The click handler of backgroundButton.
  void OnClickDialogue();
  // Every "{player_name}" becomes the saved user name (empty before the root is initialised).
  static std::string ReplacePlayerName(const std::string& message);
  // Clicks are accepted after CLICK_GUARD_SECONDS of game time.
  void EnableClickAfterDelay();

  // The number of UTF-16 units of a UTF-8 text.
  static size_t Utf16Length(const std::string& text);

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> ShowEntry(DialogueData entry);
  eng::Task<void> ClickGuardAsync();
  bool IsTypingActive() const { return currentTypingTween.IsActive(); }
};
