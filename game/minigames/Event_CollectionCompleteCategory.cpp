/*
 * Adds the completed card group to a reward popup. BuildPopup takes the plain reward popup,
 * renames it and inserts a box with a picture and a name; SetData later fills that box from a
 * reward row's group number. The rewards themselves remain with the plain popup.
 */
#include "game/minigames/Event_CollectionCompleteCategory.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/CollectionEventData.h"
#include "game/data/CollectionRewardData.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/RewardPopup.h"

#include <fmt/format.h>

void Event_CollectionCompleteCategory::SetData(const GameData::CollectionRewardData& data) {
  const std::string name = eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(
      fmt::format("Name/Card_Set_s{0}_g{1}", Event_CollectionUtils::GetCurrentSeason(), data.group));
  for (auto& ref : cardSetTexts)
    if (eng::Text* text = ref.TryGet()) {
      // The text is switched on even when the translation is empty; it then shows nothing.
      text->GetGameObject().SetActive(true);
      text->SetText(name);
    }
  SetCardImage(data.group);
}

void Event_CollectionCompleteCategory::SetCardImage(int groupNumber) {
  eng::Image* image = cardSetImage.TryGet();
  AtlasManager* atlases = AtlasManager::GetInstance();
  const auto cards = Event_CollectionUtils::GetAllGroupCards(groupNumber);
  // A missing image, atlas manager or card leaves the picture unchanged; otherwise the group's
  // last card is shown, as on the album's tabs.
  if (!image || !atlases || cards.empty()) return;
  if (eng::SpritePtr sprite = atlases->GetCardSprite(*cards.back())) image->SetSprite(sprite);
}

eng::GameObject& Event_CollectionCompleteCategory::BuildPopup(eng::Transform* parent) {
  eng::GameObject& root = RewardPopup::Build(parent);
  root.SetName(POPUP_KEY);
  eng::Transform* panel = root.GetTransform().Find("Panel");
  // Without a child named "Panel" the box hangs directly under the root, so the popup still gets
  // its group.
  eng::Transform& at = panel ? *panel : root.GetTransform();
  // Under the title the completed group, its picture beside its name; the rewards a row lower than
  // in the plain reward popup, so that their fanfares stay clear of the group's name.
  eng::RectTransform& box = eng::RectTransform::Create("CompleteCategory", &at);
  box.SetSizeDelta({700.f, 170.f});
  // The box covers heights from 205 to 375. Inside it the picture ends at x = -158 and the name
  // starts at -150, so widening either makes them overlap.
  box.SetAnchoredPosition({0.f, 290.f});
  eng::Image& picture = PopupPrefabs::AddImage(box, "CardSetImage", {-220.f, 0.f}, {124.f, 170.f});
  picture.SetRaycastTarget(false);
  picture.SetPreserveAspect(true);
  // The row is moved only if it is found by name; otherwise the popup keeps its plain layout.
  if (auto* rewards = eng::RectTransform::Of(at.Find("Rewards"))) rewards->SetAnchoredPosition({0.f, -40.f});
  eng::Text& title = PopupPrefabs::AddText(box, "CardSetText", {70.f, 0.f}, {440.f, 120.f});
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetFontSize(48.f);
  auto& category = box.GetGameObject().AddComponent<Event_CollectionCompleteCategory>();
  category.cardSetImage = &picture;
  category.cardSetTexts.emplace_back(&title);
  return root;
}
