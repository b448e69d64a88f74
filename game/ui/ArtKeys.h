#pragma once
// The drawn art's keys: one table of every sprite key the game loads outside the catalogue's
// atlases, with the group folder its picture lives in (content/Art/<Group>/<key>.svg) and its size
// in pixels, and the group each atlas's sprites are shown in. The sprite registry learns the table
// at start-up (Register). A key the code asks the registry for must be in the table or in an atlas
// (a test boots the game and checks). Which keys the screens ask for without a picture is found by
// building them (game/boot/ArtSurvey, `gamedata missing-art`).
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Image;
class SpriteRegistry;
}  // namespace eng

class ArtKeys {
 public:
  // Keys that widgets built here draw (the rest are named where they are used).
  static constexpr const char* POPUP_PANEL = "popup_panel";
  static constexpr const char* POPUP_BUTTON = "popup_button";
  static constexpr const char* POPUP_CLOSE = "popup_close";
  static constexpr const char* HUD_OPTION = "btn_option";
  static constexpr const char* HUD_UPGRADE = "btn_upgrade";
  static constexpr const char* HUD_ROLL = "btn_roll";
  static constexpr const char* HUD_ROLL_FACE = "btn_roll_face";
  static constexpr const char* HUD_ROLL_MULT = "btn_roll_mult";
  static constexpr const char* HUD_ROLL_MULT_MAX = "btn_roll_mult_max";
  static constexpr const char* HUD_COLLECTION = "btn_collection";
  static constexpr const char* HUD_EVENT = "btn_event";
  // An event's badge is this prefix and its event key ("icon_Event_EggDrop").
  static constexpr const char* EVENT_ICON_PREFIX = "icon_";
  static constexpr const char* EVENT_INFO = "icon_info";
  static constexpr const char* EVENT_TAG = "event_tag";
  static constexpr const char* EVENT_BAR_TRACK = "bar_track";
  static constexpr const char* EVENT_BAR_FILL = "bar_fill";
  static constexpr const char* RED_DOT = "red_dot";

  struct Entry {
    std::string group;  // the folder under content/Art: Stage, Hud, Slot, Popups, Raids, Events, MiniGames, Other
    std::string key;
    int width = 0, height = 0;
    int border = 0;  // pixels kept unstretched on each side when drawn sliced (panels, buttons)
  };
  // The keys loaded outside the atlases, by group.
  static const std::vector<Entry>& OutsideAtlases();
  // Where an atlas's sprites are shown, for the missing-art list: Atlas_Item -> "hud",
  // Atlas_AccountBonus -> "popups", Atlas_Avatar -> "hud", Atlas_Npc -> "popups",
  // Atlas_Card -> "minigames"; any other atlas -> "other".
  static std::string GroupOfAtlas(const std::string& atlas);

  // Whether the key's picture is a round button (the tutorial cuts a round hole over it).
  static bool IsRound(const std::string& key);

  // Gives the image the key's picture (sliced when the key has a border) and a white colour of the
  // same alpha, when the key has one; otherwise leaves the image as its builder made it (a plain
  // colour). Either way the image keeps the key as its art key (what it asked for). True when
  // dressed.
  static bool Dress(eng::Image& image, const char* key);

  // Tells the registry the art folder (contentFolder/Art) and every entry of the table.
  static void Register(eng::SpriteRegistry& registry, const std::filesystem::path& contentFolder);

  struct Missing {
    std::string group;  // lower case, as the list prints it
    std::string key;
  };
  // Every key the game can load whose picture is missing: the catalogue's atlas sprites (in the
  // catalogue's order) with no file at their "path" or at Art/<atlas>/<key>.svg, then the table's
  // entries with no file. Throws std::runtime_error naming the catalogue when it cannot be read.
  static std::vector<Missing> MissingArt(const std::filesystem::path& contentFolder);
};
