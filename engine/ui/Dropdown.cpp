/*
 * Keeps a list of options with a chosen index and builds a temporary row for each option while the
 * list is open. Changes to the options or the value go through Clamp and RefreshShownValue, so the
 * index and the caption stay in step. Show copies the template's item into rows held in
 * shownItems_, a row's toggle calls back into Hide and SetValue, and Hide destroys the rows and
 * switches the template off.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <utility>

namespace eng {

// A copy keeps the options and the value; an open list belongs to the original.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      IPointerClickHandler(other),
      onValueChanged(other.onValueChanged),
      captionText_(other.captionText_),
      itemText_(other.itemText_),
      template_(other.template_),
      options_(other.options_),
      value_(other.value_) {}

void Dropdown::SetCaptionText(Text* text) {
  captionText_ = Ref<Text>(text);
  RefreshShownValue();
}

void Dropdown::SetTemplate(RectTransform* list) {
  template_ = Ref<RectTransform>(list);
  if (list && !expanded_) list->GetGameObject().SetActive(false);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  // A shorter list pulls the index back: value 4 with three new options becomes 2. The listeners
  // are not told of this.
  value_ = Clamp(value_);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t});
  value_ = Clamp(value_);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

int Dropdown::Clamp(int value) const {
  if (options_.empty()) return 0;
  return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
  // Clamping comes before the comparison, so asking for 9 when the last of three options is
  // already chosen counts as no change and raises no event.
  value = Clamp(value);
  const bool changed = value != value_;
  value_ = value;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText_.TryGet())
    caption->SetText(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)].text);
}

Toggle* Dropdown::TemplateItem() const {
  // The search includes inactive objects, because the template is switched off while the list is
  // closed.
  Text* item = itemText_.TryGet();
  return item ? item->GetGameObject().GetComponentInParent<Toggle>(true) : nullptr;
}

void Dropdown::Show() {
  if (expanded_ || !IsActiveAndEnabled()) return;
  RectTransform* list = template_.TryGet();
  Toggle* item = TemplateItem();
  if (!list || !item) return;
  GameObject& itemGo = item->GetGameObject();
  auto* itemRect = dynamic_cast<RectTransform*>(&itemGo.GetTransform());
  GameObject* rowParent = itemGo.Parent();
  if (!itemRect || !rowParent) return;
  // Set after the checks above, so an attempt that cannot open the list leaves the dropdown
  // closed.
  expanded_ = true;
  list->GetGameObject().SetActive(true);
  itemGo.SetActive(true);
  const float height = itemRect->SizeDelta().y;
  const std::string itemTextName = itemText_.TryGet()->GetGameObject().Name();
  // The row listeners hold a Ref instead of this, so a callback finds out when the dropdown is
  // gone.
  Ref<Dropdown> self(this);
  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject& row = GameObject::Instantiate(itemGo, &rowParent->GetTransform());
    row.SetName("Item " + std::to_string(i) + ": " + options_[i].text);
    if (auto* rt = dynamic_cast<RectTransform*>(&row.GetTransform())) {
      // Rows hang from the parent's top edge by their own top edge: with a height of 30, row 2
      // sits at y = -60.
      rt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
      rt->SetPivot({0.5f, 1.f});
      rt->SetSizeDelta({itemRect->SizeDelta().x, height});
      rt->SetAnchoredPosition({0.f, -height * static_cast<float>(i)});
    }
    // itemText_ points into the template, so the matching text in the copy is found by its
    // object's name.
    for (Text* t : row.GetComponentsInChildren<Text>(true))
      if (t->GetGameObject().Name() == itemTextName) t->SetText(options_[i].text);
    if (Toggle* toggle = row.GetComponent<Toggle>()) {
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      const int index = static_cast<int>(i);
      // The new toggle state is ignored: clicking the chosen row closes the list as well, and
      // SetValue then finds the same index and raises no event.
      toggle->onValueChanged.AddListener([self, index](bool) {
        if (Dropdown* d = self.TryGet()) {
          d->Hide();
          d->SetValue(index);
        }
      });
    }
    shownItems_.emplace_back(&row);
  }
  itemGo.SetActive(false);
  if (auto* content = dynamic_cast<RectTransform*>(&rowParent->GetTransform()))
    content->SetSizeDelta({content->SizeDelta().x, height * static_cast<float>(options_.size())});
}

void Dropdown::Hide() {
  if (!expanded_) return;
  // Cleared first, so a nested call made while the rows are switched off returns at once.
  expanded_ = false;
  for (const Ref<GameObject>& row : shownItems_)
    if (GameObject* go = row.TryGet()) {
      go->SetActive(false);
      Destroy(go);
    }
  shownItems_.clear();
  // The item is active again inside the inactive template, undoing what Show did after making its
  // copies.
  if (Toggle* item = TemplateItem()) item->GetGameObject().SetActive(true);
  if (RectTransform* list = template_.TryGet()) list->GetGameObject().SetActive(false);
}

std::vector<Toggle*> Dropdown::ShownItems() const {
  std::vector<Toggle*> out;
  for (const Ref<GameObject>& row : shownItems_)
    if (GameObject* go = row.TryGet())
      if (Toggle* t = go->GetComponent<Toggle>()) out.push_back(t);
  return out;
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (expanded_)
    Hide();
  else
    Show();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  remap.Remap(captionText_);
  remap.Remap(itemText_);
  remap.Remap(template_);
}

}  // namespace eng
