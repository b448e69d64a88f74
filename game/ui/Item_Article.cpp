#include "game/ui/Item_Article.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/RewardData.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupPrefabs.h"

#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ItemTypeExtensions.h"

void Item_Article::SetItem(E_ItemType itemType, LargeNumber amount, const std::string& customData) {
  const ResolvedItemInfo resolved = ItemTypeExtensions::ResolveItem(itemType, amount);
  shownType_ = resolved.DisplayType;
  shownAmount_ = resolved.DisplayAmount;
  if (auto* image = icon.TryGet()) image->SetSprite(AtlasManager::Instance()->GetItemSprite(shownType_, customData));
  if (auto* text = amountText.TryGet()) text->SetText(AlphabeticNotationExtension::ToAlphabet(shownAmount_));
}

void Item_Article::SetItem(const GameData::RewardData& data) { SetItem(data.type, LargeNumber(data.amount), data.custom_data); }

Item_Article& Item_Article::Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta({220.f, 260.f});
  rt.SetAnchoredPosition(pos);
  eng::Image& image = PopupPrefabs::AddImage(rt, "Icon", {0.f, 30.f}, {180.f, 180.f});
  eng::Text& text = PopupPrefabs::AddText(rt, "Amount", {0.f, -100.f}, {220.f, 60.f});
  eng::Image& fanfare = PopupPrefabs::AddImage(rt, "Fanfare", {0.f, 30.f}, {240.f, 240.f});
  fanfare.SetRaycastTarget(false);
  fanfare.GetGameObject().SetActive(false);
  auto& article = rt.GetGameObject().AddComponent<Item_Article>();
  article.icon = &image;
  article.amountText = &text;
  article.fanfare = &fanfare.GetGameObject();
  return article;
}
