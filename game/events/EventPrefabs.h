#pragma once
// The timed events' assets, built in code and registered under their keys: the harvest popup of
// every harvest currency ("Popup_" + the item's member name: "Popup_Event_TurkeyMayhem",
// "Popup_Event_ShineMine") and the rank race's popups ("Popup_Event_PrestigeClub", the ended
// cycle's "Popup_Event_PrestigeClub_Result" and the help "Popup_Event_PrestigeClub_Info").
namespace eng {
class Assets;
}

class EventPrefabs {
 public:
  // Registers every key above (each once per asset loader; later calls do nothing).
  static void RegisterAll(eng::Assets& assets);
};
