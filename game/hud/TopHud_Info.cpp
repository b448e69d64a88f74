/*
 * Points one icon and one amount label at a chosen item type; each SetItem call drops the old
 * subscription before opening the next, and OnDestroy drops the last one.
 */
#include "game/hud/TopHud_Info.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/E_AtlasType.h"

void TopHud_Info::SetItem(E_ItemType type) {
  itemType = type;
  subscription.Dispose();
  if (eng::Image* image = icon.TryGet()) {
    AtlasManager* atlases = AtlasManager::Instance();
    // Without an atlas manager the sprite is cleared, so the picture of the previous type does not
    // stay.
    image->SetSprite(atlases ? atlases->GetSprite(E_AtlasType::Item, std::string(EnumToString(type))) : nullptr);
  }
  subscription = UserDataSystem::Current().Reactive.GetItem(type).Subscribe([this](const LargeNumber& amount) {
    try {
      if (eng::Text* label = text.TryGet()) label->SetText(AlphabeticNotationExtension::ToAlphabet(amount));
    } catch (...) {
    }
  });
}

void TopHud_Info::OnDestroy() { subscription.Dispose(); }
