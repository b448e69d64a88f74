/*
 * Shows one item as an icon and an amount label. Both SetItem overloads first resolve their input,
 * then meet in ApplyResolvedItem, which stores the display type and amount and draws from those
 * stored values. The getters therefore report what is displayed, which can differ from the item
 * passed in. Build assembles the child objects and wires the three references that the other
 * methods use; each of those methods tolerates an empty reference.
 */
#include "game/ui/Item_Article.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ItemTypeExtensions.h"
#include "game/core/RewardDataExtensions.h"
#include "game/data/RewardData.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace {

// A booster's minutes as a whole number (rounded half away from zero, held to the int range).
long long WholeMinutes(const LargeNumber& amount) {
  const double minutes = std::round(amount.ToDouble());
  // NaN is the one value unequal to itself; it becomes 0 here because converting it to an integer
  // is undefined.
  if (!(minutes == minutes)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
  // The limits are applied while the value is still a double, so the cast is in range: 2.5 has
  // become 3, and 3e9 gives 2147483647.
  return static_cast<long long>(minutes < lo ? lo : minutes > hi ? hi : minutes);
}

}  // namespace

void Item_Article::SetItem(const GameData::RewardData& rewardData) {
  ApplyResolvedItem(RewardDataExtensions::Resolve(rewardData));
}

void Item_Article::SetItem(E_ItemType type, LargeNumber amount) {
  ApplyResolvedItem(ItemTypeExtensions::ResolveItem(type, amount));
}

void Item_Article::ApplyResolvedItem(const ResolvedItemInfo& resolved) {
  // Stored before any drawing, so the getters are right even when the sprite is missing or the
  // widget has no icon or label.
  itemType = resolved.DisplayType;
  itemAmount = resolved.DisplayAmount;
  if (eng::Image* image = icon.TryGet()) {
    AtlasManager* atlases = AtlasManager::Instance();
    // An absent atlas manager is handled like a missing sprite: a warning, and the icon stays as
    // it was.
    eng::SpritePtr sprite = atlases ? atlases->GetItemSprite(itemType, resolved.CustomData) : nullptr;
    if (sprite)
      image->SetSprite(std::move(sprite));
    else
      eng::Log::Warning("[Item_Article] Failed to get sprite for DisplayType: {0}", EnumToString(itemType));
  }
  if (eng::Text* text = amountText.TryGet()) {
    text->SetText(itemType == E_ItemType::Booster ? fmt::format("+{0}m", WholeMinutes(itemAmount))
                                                  : AlphabeticNotationExtension::ToAlphabet(itemAmount));
  }
}

void Item_Article::ShowFanfare(bool isShow) {
  if (eng::GameObject* go = fanfare.TryGet()) go->SetActive(isShow);
}

void Item_Article::ShowAmountText(bool isShow) {
  if (eng::Text* text = amountText.TryGet()) text->GetGameObject().SetActive(isShow);
}

// Passes each object reference through the remap, so a new Ref field in this class needs its own
// line here.
void Item_Article::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(icon);
  remap.Remap(amountText);
  remap.Remap(fanfare);
}

Item_Article& Item_Article::Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta({220.f, 260.f});
  rt.SetAnchoredPosition(pos);
  // Created before the icon so that it comes earlier among the siblings and is drawn behind it.
  eng::Image& fanfareImage = PopupPrefabs::AddImage(rt, "Fanfare", {0.f, 30.f}, {240.f, 240.f});
  // The effect is larger than the icon and purely decorative, so it must not catch pointer input.
  fanfareImage.SetRaycastTarget(false);
  ArtKeys::Dress(fanfareImage, FANFARE_ART);
  fanfareImage.GetGameObject().SetActive(false);
  eng::Image& image = PopupPrefabs::AddImage(rt, "Icon", {0.f, 30.f}, {180.f, 180.f});
  // Sprites that are not square keep their proportions inside the 180 x 180 box.
  image.SetPreserveAspect(true);
  // The amount centred under the icon.
  eng::Text& text = PopupPrefabs::AddText(rt, "Amount", {0.f, -100.f}, {220.f, 60.f});
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  auto& article = rt.GetGameObject().AddComponent<Item_Article>();
  article.icon = &image;
  article.amountText = &text;
  article.fanfare = &fanfareImage.GetGameObject();
  return article;
}
