/*
 * Runs the album's group tabs and, with the same component, the page headers. Build lays out the
 * pieces, Awake connects the button if there is one, and Init chooses between the two roles and
 * fills in the group's progress or name. A tap goes through OnButtonClick to the callback given to
 * Init with the tab's page index; the tab does not change its own look then. Whoever owns the tabs
 * calls SetSelected to animate between the selected and the faded state.
 */
#include "game/minigames/Event_CollectionCategoryButton.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/CollectionEventData.h"
#include "game/events/EventRewardProgressBase.h"
#include "game/events/EventWidgets.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

void Event_CollectionCategoryButton::Awake() {
  // Build does not set the button field, so the tab finds the button on its own object here. A
  // header has none, and no listener is added.
  if (!button) button = GetGameObject().GetComponent<eng::Button>();
  canvasGroup = &GetGameObject().GetOrAddComponent<eng::CanvasGroup>();
  if (eng::Button* b = button.TryGet()) {
    eng::Ref<Event_CollectionCategoryButton> self(this);
    clickListener_ = b->onClick.AddListener([self] {
      if (auto* tab = self.TryGet()) tab->OnButtonClick();
    });
  }
}

void Event_CollectionCategoryButton::OnDestroy() {
  // A listener id of 0 means that Awake registered nothing, so there is nothing to remove.
  if (eng::Button* b = button.TryGet(); b && clickListener_) b->onClick.RemoveListener(clickListener_);
  // Stops a running fade, which would otherwise go on for a tab that is being destroyed.
  alphaTweener.Kill();
}

void Event_CollectionCategoryButton::Init(int pageIdx, bool isButton, std::function<void(int)> callback) {
  pageIndex = pageIdx;
  onClickCallback = std::move(callback);
  const int group = PageIndexToGroupNumber(pageIdx);
  // Init does not rely on Awake having run: it fetches or adds the canvas group itself if the
  // reference is still empty.
  if (!canvasGroup) canvasGroup = &GetGameObject().GetOrAddComponent<eng::CanvasGroup>();
  eng::CanvasGroup& cg = *canvasGroup;
  if (isButton) {
    if (eng::GameObject* box = collectCountContainer.TryGet()) box->SetActive(true);
    // A group without cards has a total of 0 and gets an empty slider instead of a division by
    // zero. With 3 of 12 cards owned the slider stands at 0.25 and the text reads "3/12".
    const auto [owned, total] = Event_CollectionUtils::GetGroupProgress(group);
    if (eng::Slider* slider = collectProgress.TryGet())
      slider->SetValue(total > 0 ? static_cast<float>(owned) / static_cast<float>(total) : 0.f);
    if (eng::Text* count = collectCountText.TryGet()) count->SetText(fmt::format("{0}/{1}", owned, total));
    for (auto& text : cardSetTexts)
      if (eng::Text* t = text.TryGet()) t->GetGameObject().SetActive(false);
    // Page 0 starts out as the selected tab. The others start at INITIAL_ALPHA, 0.8, and fall to
    // UNSELECTED_ALPHA, 0.5, only once SetSelected(false) has run on them; their scale is 0.8 in
    // both cases.
    const bool first = pageIdx == 0;
    cg.SetAlpha(first ? 1.f : INITIAL_ALPHA);
    GetTransform().SetLocalScale(eng::Vector3(first ? 1.f : UNSELECTED_SCALE));
  } else {
    if (eng::GameObject* box = collectCountContainer.TryGet()) box->SetActive(false);
    const std::string name = eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(
        fmt::format("Name/Card_Set_s{0}_g{1}", Event_CollectionUtils::GetCurrentSeason(), group));
    // Build adds no entries to this list, so a header made there passes through without setting a
    // name.
    for (auto& text : cardSetTexts)
      if (eng::Text* t = text.TryGet()) {
        t->GetGameObject().SetActive(true);
        t->SetText(name);
      }
    cg.SetAlpha(1.f);
    GetTransform().SetLocalScale(eng::Vector3(1.f));
  }
  SetCardImage(group);
}

// The group's last card stands for the whole group. With no cards, image, atlas manager or sprite,
// the image keeps what it had.
void Event_CollectionCategoryButton::SetCardImage(int groupNumber) {
  const auto cards = Event_CollectionUtils::GetAllGroupCards(groupNumber);
  eng::Image* image = cardSetImage.TryGet();
  AtlasManager* atlases = AtlasManager::GetInstance();
  if (cards.empty() || !image || !atlases) return;
  if (eng::SpritePtr sprite = atlases->GetCardSprite(*cards.back())) image->SetSprite(sprite);
}

void Event_CollectionCategoryButton::SetSelected(bool isSelected, float duration) {
  // The previous animation is stopped before a new one begins; with quick changes of tab two
  // sequences would otherwise pull alpha and scale towards different targets.
  alphaTweener.Kill();
  eng::CanvasGroup* cg = canvasGroup.TryGet();
  const float alpha = isSelected ? 1.f : UNSELECTED_ALPHA;
  const float scale = isSelected ? 1.f : UNSELECTED_SCALE;
  alphaTweener = eng::Tweens::NewSequence();
  if (cg) {
    // The tween reads and writes through a Ref, because the canvas group may go away while the
    // animation runs.
    eng::Ref<eng::CanvasGroup> ref(cg);
    alphaTweener.Join(eng::Tweens::To([ref] { return ref ? ref->Alpha() : 0.f; },
                                      [ref](float a) {
                                        if (auto* g = ref.TryGet()) g->SetAlpha(a);
                                      },
                                      alpha, duration)
                          .SetEase(eng::Ease::OutBack));
  }
  // Joined, so scale and fade run side by side. OutBack overshoots its target before settling: a
  // tab shrinking to 0.8 dips a little below it and comes back.
  alphaTweener.Join(eng::Tweens::Scale(GetTransform(), scale, duration).SetEase(eng::Ease::OutBack));
  // Ties the sequence to the tab's object, in addition to the Kill in OnDestroy.
  alphaTweener.SetLink(GetGameObject());
}

void Event_CollectionCategoryButton::SetInteractable(bool interactable) {
  if (eng::Button* b = button.TryGet()) b->SetInteractable(interactable);
}

void Event_CollectionCategoryButton::OnButtonClick() {
  if (onClickCallback) onClickCallback(pageIndex);
}

Event_CollectionCategoryButton& Event_CollectionCategoryButton::Build(eng::Transform& parent, const std::string& name,
                                                                      eng::Vector2 pos, eng::Vector2 size, bool asTab) {
  // A tab: the group's picture over its count and progress, on a dark tag. A page's header: the
  // group's picture alone (the page shows the group's name once, under its own label).
  eng::Image& back = PopupPrefabs::AddImage(parent, name, pos, size);
  back.SetColor(asTab ? eng::Color(0.42f, 0.3f, 0.22f, 1.f) : eng::Color(0.f, 0.f, 0.f, 0.f));
  if (asTab) ArtKeys::Dress(back, ArtKeys::EVENT_TAG);
  eng::Transform& root = back.GetTransform();
  // A tab leaves room for the count below: its picture takes 0.52 of the height and sits 0.2 above
  // the centre, while a header's picture fills the full height.
  const float pic = asTab ? size.y * 0.52f : size.y;
  eng::Image& picture = PopupPrefabs::AddImage(root, "CardSetImage",
                                               asTab ? eng::Vector2(0.f, size.y * 0.2f) : eng::Vector2(0.f, 0.f), {pic, pic});
  picture.SetRaycastTarget(false);
  picture.SetPreserveAspect(true);
  eng::RectTransform& box = eng::RectTransform::Create("CountContainer", &root);
  box.SetSizeDelta({size.x, size.y * 0.4f});
  box.SetAnchoredPosition({0.f, -size.y * 0.24f});
  eng::Slider& slider = EventRewardProgressBase::BuildSlider(box, "CollectProgress", {0.f, -size.y * 0.1f},
                                                             {size.x * 0.8f, size.y * 0.1f});
  // The count on its own dark tag, kept at full strength while an unselected tab fades: the
  // player compares the groups' counts across every tab.
  auto& countGroup = box.GetGameObject().AddComponent<eng::CanvasGroup>();
  countGroup.SetIgnoreParentGroups(true);
  // The count takes no raycasts, so a tap on it still reaches the tab underneath.
  countGroup.SetBlocksRaycasts(false);
  eng::Text& count = EventWidgets::AddTag(box, "CountText", {0.f, size.y * 0.06f}, {size.x * 0.7f, size.y * 0.2f},
                                          size.y * 0.17f);
  if (asTab) {
    // The button has to be on the object before the component is added below, because Awake looks
    // for it there.
    back.GetGameObject().AddComponent<eng::Button>();
  } else {
    // A header has nothing to tap, so its invisible background must not catch taps meant for what
    // lies behind it.
    back.SetRaycastTarget(false);
  }
  auto& tab = back.GetGameObject().AddComponent<Event_CollectionCategoryButton>();
  tab.cardSetImage = &picture;
  tab.collectProgress = &slider;
  tab.collectCountContainer = &box.GetGameObject();
  tab.collectCountText = &count;
  return tab;
}
