#pragma once
// The star progression's assets, built in code: "PopupMenu_Upgrade" with its card template
// "UpgradeCard" and power-up token "UpgradePowerUpToken", the star reward track
// "PopupMenu_MyStar" with its card "StarRewardCard", "PopupStarLvUp" and the new-content popup
// "PopupContentsOpen".
namespace eng {
class Assets;
}

class StarPrefabs {
 public:
  // Each key once per asset loader.
  static void RegisterAll(eng::Assets& assets);
};
