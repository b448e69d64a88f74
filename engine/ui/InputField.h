#pragma once
// A single-line text input. Tapping it selects and focuses it; while focused it takes typed
// text and Backspace from the event system, keeps to its content type and character limit
// (counted in characters, not bytes), and shows the text in its text component (masked for
// passwords) or the placeholder while empty. Return submits: onSubmit, then onEndEdit, and the
// field loses focus; losing the selection otherwise also ends editing with onEndEdit.
//
// Typing goes in at the caret and replaces the selected characters; focusing selects the whole
// text (unless OnFocusSelectAll is off). While focused the field draws, behind its text, the
// selection in the selection colour or else the caret, CaretWidth pixels wide, blinking
// CaretBlinkRate times a second on the unscaled clock (steady at 0); every edit and caret move
// shows the caret again at once. Both are drawn by an InputFieldCaret on an object "Caret" that
// the field puts before its text component, laid over the text's rectangle.
//
// The keyboard type and whether the phone hides its own input line are what a phone build
// passes to the on-screen keyboard it opens; a desktop window opens none.
#include "engine/core/Object.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace eng {

class Graphic;
class InputFieldCaret;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  ENG_CLONEABLE(InputField)
  void RemapReferences(const ObjectRemap& remap) override;
  InputField() = default;
  InputField(const InputField&) = default;

  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
  enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad
  };

  const std::string& GetText() const { return text_; }
  // Keeps only the characters the content type allows, up to the character limit.
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
  // 0 means no limit; throws for a negative limit. A lower limit shortens the text.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }

  KeyboardType GetKeyboardType() const { return keyboardType_; }
  void SetKeyboardType(KeyboardType type) { keyboardType_ = type; }
  bool ShouldHideMobileInput() const { return hideMobileInput_; }
  void SetShouldHideMobileInput(bool value) { hideMobileInput_ = value; }

  // The caret's and the selection's look. Throws std::invalid_argument for a caret width below 1
  // or a blink rate that is negative or not a number.
  const Color& CaretColor() const { return caretColor_; }
  void SetCaretColor(const Color& color) { caretColor_ = color; }
  int CaretWidth() const { return caretWidth_; }
  void SetCaretWidth(int pixels);
  float CaretBlinkRate() const { return caretBlinkRate_; }
  void SetCaretBlinkRate(float blinksPerSecond);
  const Color& SelectionColor() const { return selectionColor_; }
  void SetSelectionColor(const Color& color) { selectionColor_ = color; }
  bool OnFocusSelectAll() const { return onFocusSelectAll_; }
  void SetOnFocusSelectAll(bool value) { onFocusSelectAll_ = value; }

  // Caret and selection, in characters from the start of the text: the selection runs from the
  // anchor to the focus, which is where the caret is.
  int CaretPosition() const { return focus_; }
  int SelectionAnchorPosition() const { return anchor_; }
  int SelectionFocusPosition() const { return focus_; }
  bool HasSelection() const { return anchor_ != focus_; }
  // The caret to the end (start) of the text; with `shift` the selection stretches to it.
  void MoveTextEnd(bool shift);
  void MoveTextStart(bool shift);
  // Whether the caret shows now (focused, nothing selected, in the lit half of a blink).
  bool CaretVisible() const;

  Text* TextComponent() const { return textComponent_.TryGet(); }
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const { return placeholder_.TryGet(); }
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  // Ends editing (onEndEdit) when focused.
  void DeactivateInputField();

  // The field was selected (after it took the focus), with its text.
  UIEvent<const std::string&> onSelect;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSubmit;

  // Typed input, routed by the event system to the focused field.
  void ProcessText(std::string_view utf8);
  void ProcessKey(KeyCode key);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string_view text, bool notify);
  // What of `typed` may go between `before` and `after` under the content type and limit.
  std::string Accept(const std::string& before, std::string_view typed, const std::string& after) const;
  void UpdateLabel();
  // Replaces the selection with `typed` (cleaned) and puts the caret after it.
  void Insert(std::string_view typed);
  // Removes the selected characters; false when nothing was selected.
  bool DeleteSelection();
  void Edited();
  void SetCaret(int anchor, int focus);
  void EnsureCaret();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool readOnly_ = false;
  bool focused_ = false;
  KeyboardType keyboardType_ = KeyboardType::Default;
  bool hideMobileInput_ = false;
  Color caretColor_{0.19607843f, 0.19607843f, 0.19607843f, 1.f};
  int caretWidth_ = 1;
  float caretBlinkRate_ = 0.85f;
  Color selectionColor_{0.65882355f, 0.80784315f, 1.f, 0.7529412f};
  bool onFocusSelectAll_ = true;
  int anchor_ = 0, focus_ = 0;
  double blinkStart_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<InputFieldCaret> caret_;
};

}  // namespace eng
