/*
 * Shows the held shields as a row of on and off icons. Build creates the row and its slots; Start
 * draws it once and subscribes to the shield item. Each redraw reads the cap and the count afresh
 * instead of using the value the subscription delivers.
 */
#include "game/hud/ShieldContainer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"

#include <algorithm>
#include <cmath>
#include <string>

void ShieldContainer::Start() {
  UpdateShields();
  subscription = UserDataSystem::Current().Reactive.GetItem(E_ItemType::Shield).Subscribe([this](const LargeNumber&) {
    // An exception from a redraw stops here and does not reach the source of the count; the row
    // keeps the state it had got to.
    try {
      UpdateShields();
    } catch (...) {
    }
  });
}

// The callback holds a bare this pointer, so the subscription must not outlive the component.
void ShieldContainer::OnDestroy() { subscription.Dispose(); }

void ShieldContainer::UpdateShields() {
  if (shields.empty()) return;
  const int max = Balancing::GetMaxShieldCount();
  const double have = UserDataSystem::Current().GetItemCount(E_ItemType::Shield).ToDouble();
  const auto full = static_cast<long long>(std::floor(have));
  if (shieldLayout) UpdateSpacing(max);
  // With a cap of 4 and 2.7 shields held, slots 0 and 1 show the on sprite, 2 and 3 the off
  // sprite, and 4 to 6 are hidden.
  for (size_t i = 0; i < shields.size(); ++i) {
    eng::Image* slot = shields[i].TryGet();
    if (!slot) continue;
    const auto index = static_cast<long long>(i);
    if (index < max) {
      slot->GetGameObject().SetActive(true);
      const eng::SpritePtr& sprite = index < full ? shieldOn : shieldOff;
      // Without a loaded sprite the slot keeps the one it has.
      if (sprite) slot->SetSprite(sprite);
    } else {
      slot->GetGameObject().SetActive(false);
    }
  }
}

void ShieldContainer::UpdateSpacing(int maxShieldCount) {
  eng::HorizontalLayoutGroup* layout = shieldLayout.TryGet();
  if (!layout) return;
  const int m = std::clamp(maxShieldCount, 3, 5);
  // Maps caps 3, 4 and 5 to 0, 0.5 and 1; at 4 the spacing is -6 - 10 * 0.5 = -11. Negative
  // spacing makes neighbouring slots overlap.
  const float t = static_cast<float>(m - 3) / 2.f;
  layout->SetSpacing(-6.f - 10.f * t);
}

ShieldContainer& ShieldContainer::Build(eng::Transform& parent) {
  eng::RectTransform& row = eng::RectTransform::Create("ShieldContainer", &parent);
  row.SetSizeDelta({560.f, 90.f});
  row.SetAnchoredPosition({0.f, 740.f});
  auto& layout = row.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  layout.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  eng::SpriteRegistry& sprites = eng::SpriteRegistry::Get();
  auto& container = row.GetGameObject().AddComponent<ShieldContainer>();
  container.shieldLayout = &layout;
  container.shieldOn = sprites.Get(SHIELD_ON_SPRITE);
  container.shieldOff = sprites.Get(SHIELD_OFF_SPRITE);
  for (int i = 0; i < SLOT_COUNT; ++i) {
    eng::RectTransform& slot = eng::RectTransform::Create("Shield_" + std::to_string(i), &row);
    slot.SetSizeDelta({80.f, 80.f});
    // Slots are listed in the order they are created, which UpdateShields relies on to fill the
    // row from the left.
    container.shields.emplace_back(&slot.GetGameObject().AddComponent<eng::Image>());
  }
  return container;
}
