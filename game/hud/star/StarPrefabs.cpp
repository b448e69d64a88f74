#include "game/hud/star/StarPrefabs.h"

#include "engine/assets/Assets.h"
#include "game/hud/star/StarLvUpPopup.h"
#include "game/hud/star/StarRewardPopup.h"
#include "game/hud/star/UpgradePopup.h"
#include "game/tutorial/ContentsOpenPopup.h"

#include <string>
#include <utility>

void StarPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(UpgradePopup::KEY, &UpgradePopup::Build);
  add(UpgradePopup::CARD_KEY, &UpgradePopup::BuildCard);
  add(UpgradePopup::TOKEN_KEY, &UpgradePopup::BuildPowerUpToken);
  add(StarRewardPopup::KEY, &StarRewardPopup::Build);
  add("StarRewardCard", &StarRewardPopup::BuildCard);
  add(StarLvUpPopup::KEY, &StarLvUpPopup::Build);
  add(ContentsOpenPopup::KEY, &ContentsOpenPopup::Build);
}
