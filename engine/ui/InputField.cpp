#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace eng {
namespace {
bool IsAsciiAlnum(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
}  // namespace

std::string InputField::Accept(const std::string& base, std::string_view text) const {
  std::string out = base;
  std::size_t count = Utf8Length(out);
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
    if (cp < 0x20 || cp == 0x7F) continue;  // control characters (newlines included): single line
    bool ok = true;
    switch (contentType_) {
      case ContentType::Standard:
      case ContentType::Password:
        break;
      case ContentType::IntegerNumber:
        ok = (cp >= U'0' && cp <= U'9') || (cp == U'-' && out.empty());
        break;
      case ContentType::DecimalNumber:
        ok = (cp >= U'0' && cp <= U'9') || (cp == U'-' && out.empty()) ||
             (cp == U'.' && out.find('.') == std::string::npos);
        break;
      case ContentType::Alphanumeric:
        ok = IsAsciiAlnum(cp);
        break;
    }
    if (!ok) continue;
    AppendUtf8(out, cp);
    ++count;
  }
  return out;
}

void InputField::Set(std::string_view text, bool notify) {
  std::string next = Accept({}, text);
  if (next == text_) return;
  text_ = std::move(next);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0)
    throw std::invalid_argument("InputField::SetCharacterLimit: limit " + std::to_string(limit) + " for \"" +
                                GetGameObject().Name() + "\" is negative");
  characterLimit_ = limit;
  Set(std::string(text_), true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Set(std::string(text_), true);
  UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = Ref<Text>(text);
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = Ref<Graphic>(placeholder);
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.TryGet()) {
    if (contentType_ == ContentType::Password)
      label->SetText(std::string(Utf8Length(text_), '*'));
    else
      label->SetText(text_);
  }
  if (Graphic* p = placeholder_.TryGet()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable() || readOnly_) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::ProcessText(std::string_view utf8) {
  if (!focused_ || readOnly_) return;
  std::string next = Accept(text_, utf8);
  if (next == text_) return;
  text_ = std::move(next);
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::ProcessKey(KeyCode key) {
  if (!focused_) return;
  if (key == KeyCode::Backspace && !readOnly_ && !text_.empty()) {
    text_.erase(Utf8LastCharStart(text_));
    UpdateLabel();
    onValueChanged.Invoke(text_);
  } else if (key == KeyCode::Return || key == KeyCode::KeypadEnter) {
    onSubmit.Invoke(text_);
    DeactivateInputField();
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &GetGameObject())
      es->SetSelectedGameObject(nullptr);
  }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  if (focused_) {
    focused_ = false;
    try {
      onEndEdit.Invoke(text_);
    } catch (const std::exception& e) {
      Log::Error("[InputField] End-edit listener of \"{}\" failed: {}", GetGameObject().Name(), e.what());
    }
  }
  Selectable::OnDisable();
}

}  // namespace eng

namespace eng {
void InputField::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  remap.Remap(textComponent_);
  remap.Remap(placeholder_);
}
}  // namespace eng
