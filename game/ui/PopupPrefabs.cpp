/*
 * Builds popup objects in code and registers builders under the keys they are opened by. The
 * building blocks nest: PopupRootObject makes the root, AddPanel hangs a panel below it, and
 * texts, images and buttons go below that. Nothing here reacts to a click or closes a popup; the
 * code only sets tags, state names and an event name, and PopupRoot finds the objects and states
 * by them at run time. Those strings therefore have to stay the same on both sides.
 */
#include "game/ui/PopupPrefabs.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ui/AlertPopup.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/DefaultPopupCanvas.h"
#include "game/ui/DialoguePopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupRoot.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/Transition.h"
#include "game/ui/UpdatePopup.h"

#include <utility>

void PopupPrefabs::RegisterAll(eng::Assets& assets) {
  // A key that is already registered keeps its asset, so something registered earlier under one of
  // these keys wins over the builder listed here.
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(PopupManager::POPUP_CAMERA_KEY, &PopupManager::BuildPopupCamera);
  add(PopupManager::POPUP_CANVAS_KEY, &PopupManager::BuildPopupCanvas);
  add(PopupManager::LOADING_KEY, &PopupManager::BuildLoading);
  add(PopupManager::TRANSITION_KEY, &Transition::BuildCurtain);
  add(AlertPopup::ALERT_KEY, &AlertPopup::BuildAlert);
  add(AlertPopup::LACK_ITEM_KEY, &AlertPopup::BuildLackItem);
  add(UpdatePopup::KEY, &UpdatePopup::Build);
  add(RewardPopup::KEY, &RewardPopup::Build);
  add(DialoguePopup::KEY, &DialoguePopup::Build);
}

// The state names are fixed because PopupRoot plays "Show" and "Hide" by name. Each event sits at
// the last moment of its clip: with hideSeconds 0.2 the hide event is placed at 0.2. An empty
// event name adds no event.
eng::Animator& PopupPrefabs::AddShowHide(eng::GameObject& go, double showSeconds, double hideSeconds,
                                         const std::string& showEndEvent, const std::string& hideEndEvent) {
  eng::AnimationClip show("Show", showSeconds);
  if (!showEndEvent.empty()) show.AddEvent(showSeconds, showEndEvent);
  eng::AnimationClip hide("Hide", hideSeconds);
  if (!hideEndEvent.empty()) hide.AddEvent(hideSeconds, hideEndEvent);
  auto& animator = go.AddComponent<eng::Animator>();
  animator.AddState("Show", std::move(show));
  animator.AddState("Hide", std::move(hide));
  // Unscaled time lets a popup open and close while the game's time scale is 0; on scaled time the
  // hide event would not be reached then, and a closing popup would stay on screen.
  animator.SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);
  return animator;
}

eng::GameObject& PopupPrefabs::PopupRootObject(const std::string& name, eng::Transform* parent, bool dimmedCloses,
                                               bool animated) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, parent);
  rt.Stretch();
  eng::GameObject& go = rt.GetGameObject();
  auto& canvas = go.AddComponent<eng::Canvas>();
  canvas.SetOverrideSorting(true);
  eng::SortingLayer::Define("UI");
  canvas.SetSortingLayerName("UI");
  go.AddComponent<eng::GraphicRaycaster>();
  // Created before anything else under the root, so the backdrop is the first child and whatever a
  // builder adds to the root later is drawn over it.
  eng::RectTransform& dim = eng::RectTransform::Create("Dimmed", &rt);
  dim.Stretch();
  auto& dimImage = dim.GetGameObject().AddComponent<eng::Image>();
  dimImage.SetColor(eng::Color(0.f, 0.f, 0.f, 0.6f));
  // The tag is enough to make the backdrop close the popup, because PopupRoot adds the button
  // itself when it wires its tagged objects.
  if (dimmedCloses) dim.GetGameObject().SetTag(PopupRoot::DIMMED_TAG);
  if (animated) AddShowHide(go, SHOW_SECONDS, HIDE_SECONDS, "", "HideAnimDone");
  return go;
}

eng::Transform& PopupPrefabs::AddPanel(eng::GameObject& root, eng::Vector2 size) {
  eng::Image& panel = AddImage(root.GetTransform(), "Panel", {0.f, 0.f}, size);
  panel.SetColor(eng::Color(0.96f, 0.93f, 0.86f, 1.f));
  ArtKeys::Dress(panel, ArtKeys::POPUP_PANEL);
  return panel.GetTransform();
}

// The text counts as a label when its parent already has a Button, so the button component must be
// added before its text. A label at exactly 0, 0 ignores `size`; one at 0, 10 keeps its given size
// and place but is still centred.
eng::Text& PopupPrefabs::AddText(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  const bool label = parent.GetGameObject().GetComponent<eng::Button>() != nullptr;
  if (label && pos == eng::Vector2(0.f, 0.f)) {
    rt.Stretch();
  } else {
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
  }
  auto& text = rt.GetGameObject().AddComponent<eng::Text>();
  // Keeps the text from catching taps meant for the graphic behind it, such as the button it
  // labels.
  text.SetRaycastTarget(false);
  text.SetColor(eng::Color(0.2f, 0.16f, 0.12f, 1.f));
  if (label) text.SetAlignment(eng::TextAnchor::MiddleCenter);
  return text;
}

eng::Image& PopupPrefabs::AddImage(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                   eng::Vector2 size) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt.GetGameObject().AddComponent<eng::Image>();
}

eng::Button& PopupPrefabs::AddButton(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                     eng::Vector2 size) {
  eng::Image& image = AddImage(parent, name, pos, size);
  image.SetColor(eng::Color(0.98f, 0.72f, 0.2f, 1.f));
  ArtKeys::Dress(image, ArtKeys::POPUP_BUTTON);
  return image.GetGameObject().AddComponent<eng::Button>();
}

eng::Button& PopupPrefabs::AddCloseButton(eng::Transform& panel) {
  auto* rect = dynamic_cast<eng::RectTransform*>(&panel);
  // The offset is measured from the panel's centre. An 800 by 600 panel gives half = 400, 300 and
  // puts the 90 wide button at 350, 250, which leaves 5 units to the top and right edges. A
  // transform that is no rectangle is treated as 800 by 800.
  const eng::Vector2 half = rect ? rect->SizeDelta() * 0.5f : eng::Vector2(400.f, 400.f);
  eng::Button& close = AddButton(panel, "CloseButton", {half.x - 50.f, half.y - 50.f}, {90.f, 90.f});
  close.GetGameObject().SetTag(PopupRoot::CLOSE_TAG);
  if (auto* image = close.GetGameObject().GetComponent<eng::Image>()) ArtKeys::Dress(*image, ArtKeys::POPUP_CLOSE);
  return close;
}

eng::RectTransform& PopupPrefabs::AddScrollContent(eng::ScrollRect& scroll, eng::RectTransform& viewport,
                                                   float spacing) {
  eng::RectTransform& content = eng::RectTransform::Create("Content", &viewport);
  // Both anchors lie on the viewport's top edge, so a size delta of 0 in x means the full viewport
  // width. With the pivot at the top as well, the content grows downwards as its height changes.
  content.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  content.SetPivot({0.5f, 1.f});
  content.SetSizeDelta({0.f, 0.f});
  content.SetAnchoredPosition({0.f, 0.f});
  auto& layout = content.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  // Rows keep the width and height they were made with; the layout only places them, so a row has
  // to bring its own size.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(eng::TextAnchor::UpperCenter);
  layout.SetSpacing(spacing);
  // Takes the height from the rows, so that the scroll range follows them: three rows 100 high
  // with a spacing of 10 give 3 * 100 + 2 * 10 = 320.
  content.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(
      eng::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&content);
  scroll.SetViewport(&viewport);
  return content;
}
