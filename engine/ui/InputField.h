#pragma once
// A single-line text input. Tapping it selects and focuses it; while focused it takes typed
// text and Backspace from the event system, keeps to its content type and character limit
// (counted in characters, not bytes), and shows the text in its text component (masked for
// passwords) or the placeholder while empty. Return submits: onSubmit, then onEndEdit, and the
// field loses focus; losing the selection otherwise also ends editing with onEndEdit.
#include "engine/core/Object.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace eng {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  ENG_CLONEABLE(InputField)
  void RemapReferences(const ObjectRemap& remap) override;
  InputField() = default;
  InputField(const InputField&) = default;

  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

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

  Text* TextComponent() const { return textComponent_.TryGet(); }
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const { return placeholder_.TryGet(); }
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  // Ends editing (onEndEdit) when focused.
  void DeactivateInputField();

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
  // `text` cleaned for the content type and limit, appended to `base`.
  std::string Accept(const std::string& base, std::string_view text) const;
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool readOnly_ = false;
  bool focused_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace eng
