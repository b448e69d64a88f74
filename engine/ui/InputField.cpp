/*
 * Edits one line of UTF-8 text by character position and tells listeners what changed. Whole texts
 * enter through Set and typed ones through ProcessText and Insert; both pass Accept before text_
 * changes. anchor_ and focus_ count characters, so ByteAt turns them into byte offsets before the
 * string is cut. After a change the caret is placed first, then the label is refreshed, and
 * onValueChanged comes last, so a listener finds the field consistent. ActivateInputField gives
 * the field focus; DeactivateInputField and OnDisable take it away.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {
namespace {
bool IsAsciiAlnum(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The byte where the character at `index` starts (the end for an index past the last).
std::size_t ByteAt(std::string_view text, int index) {
  // With a one-byte character followed by a two-byte one, index 2 gives byte 3. A negative index
  // gives 0, and the final min keeps substr and erase in range whatever length the last character
  // reports.
  std::size_t i = 0;
  for (int n = 0; n < index && i < text.size(); ++n) i += Utf8CharLength(text, i);
  return std::min(i, text.size());
}

}  // namespace

// Filters character by character and drops what does not fit instead of refusing the whole input:
// "12-3" into an empty integer field gives "123".
std::string InputField::Accept(const std::string& before, std::string_view typed, const std::string& after) const {
  std::string out;
  // The limit covers the text that stays as well as the new characters: with limit 5, before "ab"
  // and after "c", typing "xyz" yields "xy".
  std::size_t count = Utf8Length(before) + Utf8Length(after);
  bool hasPoint = before.find('.') != std::string::npos || after.find('.') != std::string::npos;
  // The loop header has no step because DecodeUtf8 moves i past the character it reads.
  for (size_t i = 0; i < typed.size();) {
    const char32_t cp = DecodeUtf8(typed, i);
    if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
    if (cp < 0x20 || cp == 0x7F) continue;  // control characters (newlines included): single line
    // A sign only at the very start, in front of no other sign.
    const bool signFits = before.empty() && out.empty() && (after.empty() || after[0] != '-');
    bool ok = true;
    switch (contentType_) {
      case ContentType::Standard:
      case ContentType::Password:
        break;
      case ContentType::IntegerNumber:
        ok = (cp >= U'0' && cp <= U'9') || (cp == U'-' && signFits);
        break;
      case ContentType::DecimalNumber:
        ok = (cp >= U'0' && cp <= U'9') || (cp == U'-' && signFits) || (cp == U'.' && !hasPoint);
        break;
      case ContentType::Alphanumeric:
        ok = IsAsciiAlnum(cp);
        break;
    }
    if (!ok) continue;
    // Remembers a point accepted in this same call, so "1.2.3" becomes "1.23" in a decimal field.
    if (cp == U'.') hasPoint = true;
    AppendUtf8(out, cp);
    ++count;
  }
  return out;
}

void InputField::Set(std::string_view text, bool notify) {
  std::string next = Accept({}, text, {});
  // Compares the filtered text, so input that filters down to the current text moves no caret and
  // fires no event.
  if (next == text_) return;
  text_ = std::move(next);
  const int length = static_cast<int>(Utf8Length(text_));
  // A shorter text may end before the old caret or selection, so both ends are pulled back to its
  // length.
  SetCaret(std::min(anchor_, length), std::min(focus_, length));
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretWidth(int pixels) {
  if (pixels < 1)
    throw std::invalid_argument("InputField::SetCaretWidth: width " + std::to_string(pixels) + " for \"" +
                                GetGameObject().Name() + "\" is below 1");
  caretWidth_ = pixels;
}

void InputField::SetCaretBlinkRate(float blinksPerSecond) {
  // Written as a negated comparison so that NaN, which fails every ordering test, is rejected too.
  if (!(blinksPerSecond >= 0.f))
    throw std::invalid_argument("InputField::SetCaretBlinkRate: rate " + std::to_string(blinksPerSecond) + " for \"" +
                                GetGameObject().Name() + "\" is negative");
  caretBlinkRate_ = blinksPerSecond;
}

// Does no clamping: callers pass positions between 0 and the text length. Restarting the blink
// here makes the caret visible right after a move; without an engine the old start time stays.
void InputField::SetCaret(int anchor, int focus) {
  anchor_ = anchor;
  focus_ = focus;
  if (Engine* engine = Engine::TryGet()) blinkStart_ = engine->UnscaledTime();
}

void InputField::MoveTextEnd(bool shift) {
  const int end = static_cast<int>(Utf8Length(text_));
  SetCaret(shift ? anchor_ : end, end);
}

void InputField::MoveTextStart(bool shift) { SetCaret(shift ? anchor_ : 0, 0); }

bool InputField::CaretVisible() const {
  if (!focused_ || HasSelection()) return false;
  if (caretBlinkRate_ <= 0.f) return true;
  const Engine* engine = Engine::TryGet();
  if (!engine) return true;
  // At 0.5 blinks per second the period is 2 s, with the caret lit for the first second of each:
  // 2.5 s after a move the remainder is 0.5, so it shows.
  const double period = 1.0 / static_cast<double>(caretBlinkRate_);
  const double since = std::max(0.0, engine->UnscaledTime() - blinkStart_);
  return std::fmod(since, period) < period * 0.5;
}

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0)
    throw std::invalid_argument("InputField::SetCharacterLimit: limit " + std::to_string(limit) + " for \"" +
                                GetGameObject().Name() + "\" is negative");
  characterLimit_ = limit;
  // Running the current text through Set again cuts it to the new limit and notifies listeners if
  // anything was lost.
  Set(std::string(text_), true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Set(std::string(text_), true);
  // Set returns early when the text already fits the new type, yet switching to or from Password
  // must still change how the label shows it.
  UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = Ref<Text>(text);
  EnsureCaret();
  UpdateLabel();
}

// Needs a text component to copy the rectangle from, and does nothing once a caret exists, so the
// calls from OnEnable and SetTextComponent do not add a second one.
void InputField::EnsureCaret() {
  Text* text = textComponent_.TryGet();
  if (caret_ || !text) return;
  const RectTransform& textRt = text->GetRectTransform();
  RectTransform& rt = RectTransform::Create("Caret", textRt.Parent());
  rt.SetSiblingIndex(textRt.GetSiblingIndex());
  rt.SetAnchorMin(textRt.AnchorMin());
  rt.SetAnchorMax(textRt.AnchorMax());
  rt.SetPivot(textRt.Pivot());
  rt.SetOffsetMin(textRt.OffsetMin());
  rt.SetOffsetMax(textRt.OffsetMax());
  // Without this, a layout group on the shared parent would arrange the caret as one more child.
  rt.GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
  auto& caret = rt.GetGameObject().AddComponent<InputFieldCaret>();
  caret.SetField(this);
  caret_ = Ref<InputFieldCaret>(&caret);
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = Ref<Graphic>(placeholder);
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.TryGet()) {
    // One asterisk per character, not per byte, so the mask has as many characters as the text.
    if (contentType_ == ContentType::Password)
      label->SetText(std::string(Utf8Length(text_), '*'));
    else
      label->SetText(text_);
  }
  if (Graphic* p = placeholder_.TryGet()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // A field that already has focus returns here, so a click followed by a select event does not
  // reset the caret or selection.
  if (!IsActiveAndEnabled() || !IsInteractable() || readOnly_ || focused_) return;
  focused_ = true;
  const int length = static_cast<int>(Utf8Length(text_));
  if (onFocusSelectAll_)
    SetCaret(0, length);
  else
    SetCaret(std::min(anchor_, length), std::min(focus_, length));
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls this again returns at once and onEndEdit is
  // not repeated.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

// Changes only the text and caret; the caller must follow with Edited to refresh the label and
// notify.
bool InputField::DeleteSelection() {
  if (!HasSelection()) return false;
  const int from = std::min(anchor_, focus_), to = std::max(anchor_, focus_);
  const std::size_t a = ByteAt(text_, from), b = ByteAt(text_, to);
  text_.erase(a, b - a);
  SetCaret(from, from);
  return true;
}

// The selected part is left out of both sides, so a full field still accepts a replacement: with
// limit 3, "abc" and "b" selected, typing "x" gives "axc" with the caret at 2.
void InputField::Insert(std::string_view typed) {
  const int from = std::min(anchor_, focus_), to = std::max(anchor_, focus_);
  const std::size_t a = ByteAt(text_, from), b = ByteAt(text_, to);
  const std::string before = text_.substr(0, a), after = text_.substr(b);
  const std::string accepted = Accept(before, typed, after);
  if (accepted.empty()) return;  // nothing typed fits: the selection stays
  text_ = before + accepted + after;
  const int caret = from + static_cast<int>(Utf8Length(accepted));
  SetCaret(caret, caret);
  Edited();
}

void InputField::Edited() {
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::ProcessText(std::string_view utf8) {
  if (!focused_ || readOnly_) return;
  Insert(utf8);
}

// Arrows and Return still work if the field became read-only while focused; only deletion checks
// readOnly_.
void InputField::ProcessKey(KeyCode key) {
  if (!focused_) return;
  const int length = static_cast<int>(Utf8Length(text_));
  switch (key) {
    case KeyCode::Backspace:
    case KeyCode::Delete: {
      if (readOnly_) break;
      if (DeleteSelection()) {
        Edited();
        break;
      }
      // Finds the one character to remove: in "abc" with the caret at 2, Backspace takes index 1
      // and Delete index 2. Backspace at the start gives -1 and Delete at the end gives the
      // length, and both do nothing.
      const int at = key == KeyCode::Backspace ? focus_ - 1 : focus_;
      if (at < 0 || at >= length) break;
      const std::size_t a = ByteAt(text_, at), b = ByteAt(text_, at + 1);
      text_.erase(a, b - a);
      SetCaret(at, at);
      Edited();
      break;
    }
    case KeyCode::LeftArrow:
    case KeyCode::RightArrow: {
      // A selection collapses to its side; otherwise the caret steps one character.
      const int low = std::min(anchor_, focus_), high = std::max(anchor_, focus_);
      int to = key == KeyCode::LeftArrow ? (HasSelection() ? low : focus_ - 1) : (HasSelection() ? high : focus_ + 1);
      to = std::clamp(to, 0, length);
      SetCaret(to, to);
      break;
    }
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      // Submit comes before end-edit. The selection is cleared last, when focused_ is already
      // false, so a resulting OnDeselect does not send onEndEdit again.
      onSubmit.Invoke(text_);
      DeactivateInputField();
      if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &GetGameObject())
        es->SetSelectedGameObject(nullptr);
      break;
    default:
      break;
  }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  // May decline the focus, for example when read-only; onSelect fires either way.
  ActivateInputField();
  onSelect.Invoke(text_);
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  EnsureCaret();
  UpdateLabel();
}

void InputField::OnDisable() {
  if (focused_) {
    focused_ = false;
    // Repeats the steps of DeactivateInputField with a guard, so that an exception from a listener
    // is logged and Selectable::OnDisable still runs.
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
  // Every reference to another object needs its own line here, the internally created caret
  // included.
  remap.Remap(textComponent_);
  remap.Remap(placeholder_);
  remap.Remap(caret_);
}
}  // namespace eng
