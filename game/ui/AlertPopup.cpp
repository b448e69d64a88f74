/*
 * Builds the two alert popups in code and lets callers fill in their texts afterwards. Both
 * builders make a root and a panel, then share one routine that adds the title, message and two
 * buttons and attaches the component holding references to them. The setters work through those
 * references and skip a widget whose reference yields nothing. A popup always starts with two
 * buttons and is reduced to one on request.
 */
#include "game/ui/AlertPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"

void AlertPopup::SetTitle(const std::string& title) {
  if (auto* t = titleText.TryGet()) t->SetText(title);
}

void AlertPopup::SetContent(const std::string& content) {
  if (auto* t = contentText.TryGet()) t->SetText(content);
}

void AlertPopup::SetButtonText(const std::string& positive, const std::string& negative) {
  if (auto* t = positiveBtnText.TryGet()) t->SetText(positive);
  if (auto* t = negativeBtnText.TryGet()) t->SetText(negative);
}

// Each label is a child of its button, so hiding the negative button's object takes its text
// along. Only x changes: the positive button built at (170, -240) ends at (0, -240). No method
// here brings the pair back.
void AlertPopup::SetOneButton() {
  if (auto* b = negativeBtn.TryGet()) b->GetGameObject().SetActive(false);
  // The one button left stands in the middle, where the two stood side by side.
  if (auto* b = positiveBtn.TryGet())
    if (auto* rt = eng::RectTransform::Of(&b->GetTransform())) rt->SetAnchoredPosition({0.f, rt->AnchoredPosition().y});
}

namespace {
AlertPopup& BuildBody(eng::GameObject& root, eng::Transform& panel) {
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 260.f}, {760.f, 90.f});
  eng::Text& content = PopupPrefabs::AddText(panel, "Content", {0.f, 40.f}, {760.f, 300.f});
  // Buttons 300 wide centred at 170 and -170 span 20 to 320 and -320 to -20, which leaves a gap of
  // 40.
  eng::Button& positive = PopupPrefabs::AddButton(panel, "PositiveButton", {170.f, -240.f}, {300.f, 120.f});
  positive.GetGameObject().SetTag(PopupRoot::POSITIVE_TAG);
  eng::Text& positiveText = PopupPrefabs::AddText(positive.GetTransform(), "Text", {0.f, 0.f}, {300.f, 120.f});
  eng::Button& negative = PopupPrefabs::AddButton(panel, "NegativeButton", {-170.f, -240.f}, {300.f, 120.f});
  negative.GetGameObject().SetTag(PopupRoot::NEGATIVE_TAG);
  eng::Text& negativeText = PopupPrefabs::AddText(negative.GetTransform(), "Text", {0.f, 0.f}, {300.f, 120.f});
  for (eng::Text* t : {&title, &content, &positiveText, &negativeText}) t->SetAlignment(eng::TextAnchor::MiddleCenter);
  // The references are assigned only after AddComponent returns, so the component's constructor
  // cannot use them.
  auto& popup = root.AddComponent<AlertPopup>();
  popup.captureScreen = true;
  popup.titleText = &title;
  popup.contentText = &content;
  popup.positiveBtnText = &positiveText;
  popup.negativeBtnText = &negativeText;
  popup.positiveBtn = &positive;
  popup.negativeBtn = &negative;
  return popup;
}
}  // namespace

eng::GameObject& AlertPopup::BuildAlert(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(ALERT_KEY, parent);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 700.f});
  BuildBody(root, panel);
  return root;
}

eng::GameObject& AlertPopup::BuildLackItem(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(LACK_ITEM_KEY, parent);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 800.f});
  Item_Article::Build(panel, "Item_Article", {0.f, 120.f});
  BuildBody(root, panel);
  return root;
}
