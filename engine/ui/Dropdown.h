#pragma once
// A dropdown: a caption that shows the chosen option's text, and a list of the options that a
// click opens. The list is the dropdown's template (kept inactive while closed): a click shows it
// with one toggle row per option, made from the template's item (the toggle that holds the item
// text), stacked downwards in the item's parent, the chosen one switched on. Clicking a row
// chooses its option and closes the list; clicking the dropdown again closes it unchanged.
//
// The value is the chosen option's index: clamped to the options (0 without any), and the
// onValueChanged listeners hear of every change made by SetValue or a row.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace eng {

class GameObject;
class RectTransform;
class Text;
class Toggle;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  ENG_CLONEABLE(Dropdown)
  void RemapReferences(const ObjectRemap& remap) override;
  Dropdown() = default;
  Dropdown(const Dropdown& other);

  struct OptionData {
    std::string text;
  };

  // The caption text (the chosen option's text).
  Text* CaptionText() const { return captionText_.TryGet(); }
  void SetCaptionText(Text* text);
  // The text of the template's item row, set to each option's text in its copy.
  Text* ItemText() const { return itemText_.TryGet(); }
  void SetItemText(Text* text) { itemText_ = Ref<Text>(text); }
  // The list shown while open; set inactive here.
  RectTransform* Template() const { return template_.TryGet(); }
  void SetTemplate(RectTransform* list);

  const std::vector<OptionData>& Options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  int Value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  // Shows the chosen option's text in the caption (empty without options).
  void RefreshShownValue();

  UIEvent<int> onValueChanged;

  bool IsExpanded() const { return expanded_; }
  // Opens the list (nothing without a template and its item toggle, or while open).
  void Show();
  // Closes it: the rows made by Show go, the template is inactive again.
  void Hide();
  // The rows of the open list, in option order (empty while closed).
  std::vector<Toggle*> ShownItems() const;

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void Set(int value, bool notify);
  int Clamp(int value) const;
  Toggle* TemplateItem() const;

  Ref<Text> captionText_;
  Ref<Text> itemText_;
  Ref<RectTransform> template_;
  std::vector<OptionData> options_;
  int value_ = 0;
  bool expanded_ = false;
  std::vector<Ref<GameObject>> shownItems_;
};

}  // namespace eng
