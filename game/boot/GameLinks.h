#pragma once
// The one place where the game's pluggable connections are made: every outlet through which a
// lower layer reaches a higher one is connected here, in the running engine, and nowhere else.
// Connect (run by the game root when it wakes up; a second run replaces the connections with
// equal ones) connects
//   - CoreLinks: the analytics facade, the features' rules that the player data uses (boosters,
//     star track), the table rows, the configuration texts, the remote configuration's test
//     groups and the item sprites;
//   - the balancing formulas' player values (star bonuses, boosters, onboarding);
//   - the stage's progression rules (the HUD's star bonuses and boosters);
//   - the player-data service's store purchase (the shop) and rewarded ads (the ad service);
//   - the shop's upload of the save after a purchase (FirebaseManager::UploadUserData);
//   - the features told of every load of the record (the free-booster system, the legacy
//     onboarding repair, the star rewards).
// ConnectPopupLayer (run by the splash once the popup layer is initialised) connects the popup
// presenter of the player data and the shop, the reward popups' flying icons and the card
// collection's pack flow behind the popup layer's card packs.
// ConnectCloudBackend (run by the game's start-up registration, before the splash runs) connects
// the splash's cloud backend starter (FirebaseManager::InitFirebase, then the remote
// configuration's fetch once the backend has started) and the update popup's providers (the
// force-update check and the store address of the live settings).
// ConnectEvents (run by the game root before every load of the record) registers the timed
// events' service (CoreLinks::events: EventService), so events run for the record it loads.
// The player-data service itself is registered by its owner (GameServices) while it lives. A new
// outlet is connected here too, and checked by GameLinksTest.
class GameLinks {
 public:
  static void Connect();
  static void ConnectPopupLayer();
  static void ConnectCloudBackend();
  static void ConnectEvents();
};
