/*
 * Connects popup keys with the functions that build them, so a popup can be created from its key
 * alone. RegisterAll fills an asset loader through one small helper that skips keys already
 * present. AddLabel is the text helper that the popup builders in this folder share.
 */
#include "game/hud/profile/PlayerPopupPrefabs.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "game/hud/profile/DiceChargePopup.h"
#include "game/hud/profile/EditNickNamePopup.h"
#include "game/hud/profile/Event_OpenPopup.h"
#include "game/hud/profile/OptionPopup.h"
#include "game/hud/profile/ProfileAvatarPopup.h"
#include "game/hud/profile/ProfileViewPopup.h"
#include "game/hud/profile/ReviewPopup.h"
#include "game/hud/profile/SaveDataPopup.h"
#include "game/ui/PopupPrefabs.h"

#include <string>
#include <utility>

void PlayerPopupPrefabs::RegisterAll(eng::Assets& assets) {
  auto add = [&assets](const std::string& key, eng::PrefabAsset::Builder builder) {
    // An existing registration under the same key wins, whoever made it, which also makes repeated
    // calls harmless.
    if (!assets.Contains(key)) assets.RegisterPrefab(key, std::move(builder));
  };
  add(ProfileViewPopup::KEY, &ProfileViewPopup::Build);
  add(EditNickNamePopup::KEY, &EditNickNamePopup::Build);
  add(ProfileAvatarPopup::KEY, &ProfileAvatarPopup::Build);
  add(OptionPopup::KEY, &OptionPopup::Build);
  add(SaveDataPopup::KEY, &SaveDataPopup::Build);
  add(ReviewPopup::KEY, &ReviewPopup::Build);
  add(DiceChargePopup::KEY, &DiceChargePopup::Build);
  // A builder receives only the parent, but the event notice needs three more strings, so a lambda
  // supplies them. The description terms do not follow the event keys: EggDrop uses the Chicken
  // term.
  add(Event_OpenPopup::EGG_DROP_KEY, [](eng::Transform* parent) -> eng::GameObject& {
    return Event_OpenPopup::Build(Event_OpenPopup::EGG_DROP_KEY, "Event_EggDrop", "Event/Popup_Event_Chicken_Desc",
                                  parent);
  });
  add(Event_OpenPopup::TREASURE_HUNTER_KEY, [](eng::Transform* parent) -> eng::GameObject& {
    return Event_OpenPopup::Build(Event_OpenPopup::TREASURE_HUNTER_KEY, "Event_TreasureHunter",
                                  "Event/Popup_Event_Hunter_Desc", parent);
  });
}

eng::Text& PlayerPopupPrefabs::AddLabel(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                        eng::Vector2 size) {
  eng::Text& text = PopupPrefabs::AddText(parent, name, pos, size);
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  return text;
}
