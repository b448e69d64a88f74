#pragma once
// The nickname editor ("PopupEditName"). Confirming checks the typed name (as typed, not trimmed)
// in this order, and a refusal shows its alert and leaves the editor open with the text:
//   1. no word of the bad-word list ("Texts/BadWord", loaded at the first confirm of the editor;
//      compared lower-cased; lines trimmed, empty ones dropped), else Common_Name_Rule_1;
//   2. only letters, decimal digits and "#", "-", "@", "_" (HasSpecialChars), else Rule_1;
//   3. no composed Hangul syllable with a double final other than ㅆ, else Rule_2 naming it;
//   4. 2 to 10 UTF-16 units, else Rule_3 (too short) or Rule_4 (too long);
//   5. while timed events are unlocked, no entry of the running rank race with that exact name
//      (the player's own entry counts), else Rule_5; the player's entry then takes the name.
// Then the name is saved with the file, "Updated" is alerted once the onboarding is complete, and
// the editor closes.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/ui/PopupRoot.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class InputField;
class Text;
class Transform;
}  // namespace eng

class EditNickNamePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupEditName";
  static constexpr const char* BAD_WORD_KEY = "Texts/BadWord";
  static constexpr const char* LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
  static constexpr size_t MIN_LENGTH = 2;
  static constexpr size_t MAX_LENGTH = 10;

  eng::Ref<eng::Text> placeHolder;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::InputField> inputField;
  // The bad-word list of this editor; none until a load gave text.
  std::optional<std::vector<std::string>> lines;

  // The confirm button: runs the checks and the save (not awaited).
  void OnClickUpdateNickName();
  // Any UTF-16 unit that is not a letter (category L) or decimal digit (Nd) and not "#", "-",
  // "@" or "_".
  static bool HasSpecialChars(const std::string& yourString);
  // The first composed Hangul syllable (U+AC00 to U+D7A3) with a refused double final, as UTF-8;
  // empty when there is none.
  static std::string FindRefusedHangulFinal(const std::string& name);
  // The name's length in UTF-16 units.
  static size_t Utf16Length(const std::string& name);
  // The list's lines split at LINE_SPLIT_RE, trimmed, without empty ones.
  static std::vector<std::string> SplitWordList(const std::string& text);
  // Whether any listed word, lower-cased, is contained in the lower-cased name.
  static bool ContainsBadWord(const std::string& name, const std::vector<std::string>& words);

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  eng::Task<void> UpdateNickName();
  // The bad-word resource's text, none when it is missing or empty; shows the spinner meanwhile.
  static eng::Task<std::optional<std::string>> LoadWordListText();
  static void Refuse(const std::string& alert);
};
