#include "game/ui/ArtKeys.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

std::vector<ArtKeys::Entry> BuildTable() {
  std::vector<ArtKeys::Entry> t;
  auto add = [&t](const char* group, std::string key, int w, int h, int border = 0) {
    t.push_back({group, std::move(key), w, h, border});
  };
  // The stage: the blocks' slabs and the backdrops (material pictures, StageArt: named after the
  // material), the treasure box, the dice show's sprites (drawn at 100 pixels a world unit, so they
  // keep 100 x 100).
  for (int look = 1; look <= 5; ++look)
    for (int variant = 1; variant <= 2; ++variant)
      add("Stage", fmt::format("S{0}_GroundBlock_{1}_Slab", look, variant), 128, 256);
  for (const char* block : {"BG_GoldBlock", "BG_DiceBlock", "BG_ConcreteBlock"})
    add("Stage", std::string(block) + "_Slab", 128, 256);
  // The blocks' tops: the grass (sand, snow, ...) seen from above in the onboarding's close view.
  for (int look = 1; look <= 5; ++look)
    for (int variant = 1; variant <= 2; ++variant)
      add("Stage", fmt::format("S{0}_GroundBlock_{1}_Decoration", look, variant), 256, 256);
  for (const char* block : {"BG_GoldBlock", "BG_DiceBlock", "BG_ConcreteBlock"})
    add("Stage", std::string(block) + "_Decoration", 256, 256);
  for (int look = 1; look <= 5; ++look) add("Stage", fmt::format("S{0}_Background", look), 1024, 300);
  add("Stage", "Stage_TreasureBox_Body", 240, 160);
  add("Stage", "Stage_TreasureBox_Lid", 250, 50);
  for (const char* show : {"DoubleParticle", "DoubleEffect", "LuckyParticle", "LuckyEffect"})
    add("Stage", show, 100, 100);
  // The HUD: shield slots and buttons.
  add("Hud", "icon_shield_on", 80, 80);
  add("Hud", "icon_shield_off", 80, 80);
  add("Hud", "Item_Dice", 128, 128);  // inline in the roll button's recharge text
  add("Hud", ArtKeys::HUD_OPTION, 100, 100);
  add("Hud", ArtKeys::HUD_UPGRADE, 180, 180);
  add("Hud", ArtKeys::HUD_ROLL, 420, 420);
  add("Hud", ArtKeys::HUD_ROLL_FACE, 300, 200);
  add("Hud", ArtKeys::HUD_ROLL_MULT, 180, 120);
  add("Hud", ArtKeys::HUD_ROLL_MULT_MAX, 180, 120);
  add("Hud", ArtKeys::HUD_COLLECTION, 150, 150);
  add("Hud", ArtKeys::HUD_EVENT, 150, 150);
  // The Lucky slot's symbols, by the symbol table's symbol number (SpriteRenderers: 100 x 100).
  for (int symbol = 0; symbol <= 10; ++symbol) add("Slot", fmt::format("Slot_{0:02}", symbol), 100, 100);
  // The popups' panels and buttons, drawn sliced.
  add("Popups", ArtKeys::POPUP_PANEL, 128, 128, 44);
  add("Popups", ArtKeys::POPUP_BUTTON, 192, 96, 40);
  add("Popups", ArtKeys::POPUP_CLOSE, 96, 96);
  // The progression popups: the star level-up's star and glow, the star icons (filled, empty), the
  // lock, the upgrade and star track cards (sliced), the complete ribbon, the power-up token, the
  // reward rows' fanfare, the options' switch, the chosen avatar's frame and the edit-name button.
  add("Popups", "star_levelup", 480, 480);
  add("Popups", "star_levelup_burst", 900, 900);
  add("Popups", "star_icon", 64, 64);
  add("Popups", "star_icon_empty", 64, 64);
  add("Popups", "lock", 96, 112);
  add("Popups", "upgrade_card", 128, 128, 40);
  add("Popups", "star_card", 128, 128, 40);
  add("Popups", "ribbon_complete", 240, 60);
  add("Popups", "power_up", 90, 90);
  add("Popups", "fanfare", 240, 240);
  add("Popups", "switch_track", 200, 90);
  add("Popups", "switch_knob", 80, 80);
  add("Popups", "avatar_frame", 160, 160);
  add("Popups", "btn_edit", 90, 90);
  add("Popups", "transition_cloud", 540, 960);  // the curtain between screens, stretched over them
  // The tutorial's pointer and its highlight's hole edges (round; rounded corners, sliced), and the
  // HUD buttons' red dot.
  add("Hud", "tutorial_pointer", 120, 120);
  add("Hud", "highlight_hole_round", 256, 256);
  add("Hud", "highlight_hole_corners", 128, 128, 48);
  add("Hud", ArtKeys::RED_DOT, 40, 40);
  // The prestige room's grade backdrops.
  for (int grade = 0; grade < 6; ++grade) add("Events", fmt::format("bg_prestige_room_{0}", grade), 1080, 1920);
  // The events' badges (stage buttons, announcements, popups), the rank race's info button, the
  // tags under the buttons' labels and the reward bars' track and fill (the last three sliced).
  for (const char* event : {"Event_TurkeyMayhem", "Event_ShineMine", "Event_EggDrop", "Event_TreasureHunter",
                            "Event_PrestigeClub", "Event_CozyNights"})
    add("Events", std::string(ArtKeys::EVENT_ICON_PREFIX) + event, 256, 256);
  add("Events", ArtKeys::EVENT_INFO, 96, 96);
  add("Events", ArtKeys::EVENT_TAG, 96, 48, 22);
  add("Events", ArtKeys::EVENT_BAR_TRACK, 64, 28, 13);
  add("Events", ArtKeys::EVENT_BAR_FILL, 64, 28, 13);
  // The egg drop's eggs and the empty slot an egg lands in.
  for (const char* egg : {"Egg_Red", "Egg_Blue", "Egg_Purple", "Egg_Rainbow", "Egg_Slot"})
    add("MiniGames", egg, 140, 180);
  // The album: cover, paper, inside cover; the card view's frame (sliced), a card's back, the star
  // slots, the paid mark and the album icon of the pack opening.
  add("MiniGames", "Album_Cover", 900, 860);
  add("MiniGames", "Album_Page", 440, 840);
  add("MiniGames", "Album_PageBack", 440, 840);
  add("MiniGames", "Album_InsideCover", 440, 840);
  add("MiniGames", "Card_Frame", 128, 176, 28);
  add("MiniGames", "Card_Back", 256, 352);
  add("MiniGames", "Card_RareGlow", 176, 224);
  add("MiniGames", "Star_On", 64, 64);
  add("MiniGames", "Star_Off", 64, 64);
  add("MiniGames", "Check_Mark", 64, 64);
  add("MiniGames", "Album_Icon", 150, 130);
  // The card pack's wrapper in the pack opening.
  for (const char* pack : {"CardPack_A", "CardPack_B", "CardPack_C", "CardPack_D"}) {
    add("MiniGames", std::string(pack) + "_Head", 300, 80);
    add("MiniGames", std::string(pack) + "_Body", 300, 260);
  }
  // The treasure hunter's hidden pictures: three per size class, 45 pixels a board cell.
  for (const auto& [w, h] : std::initializer_list<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}})
    for (int k = 0; k < 3; ++k) add("MiniGames", fmt::format("TH_Object_{0}x{1}_{2}", w, h, k), 45 * w, 45 * h);
  // The board: the faces of its blocks, light and dark (material pictures).
  add("MiniGames", "TH_Block_0", 128, 128);
  add("MiniGames", "TH_Block_1", 128, 128);
  // The raids: the scenes' HUD pieces, the intro overlays' emblems, the result pictures, the history's
  // icons and badge (sliced where a border is given), and the mesh textures of both scenes (RaidArt:
  // named after the material).
  add("Raids", "Raid_Header", 192, 128, 48);
  add("Raids", "Raid_AvatarFrame", 180, 180);
  add("Raids", "Raid_Toast", 192, 80, 36);
  add("Raids", "Raid_NameTag", 320, 80);
  add("Raids", "Raid_HistoryRow", 128, 96, 40);
  add("Raids", "Raid_Bar_Track", 96, 40, 18);
  add("Raids", "Raid_Bar_Fill", 96, 40, 18);
  for (const char* kind : {"Attack", "Steal"}) {
    add("Raids", fmt::format("Raid_Intro_{0}", kind), 480, 360);
    for (const char* end : {"Success", "Fail"}) add("Raids", fmt::format("Raid_Result_{0}_{1}", kind, end), 360, 260);
  }
  add("Raids", "Raid_Badge_New", 64, 64);
  for (const char* kind : {"Attack", "Steal", "Shield"}) add("Raids", fmt::format("Raid_Icon_{0}", kind), 96, 96);
  add("Raids", "Raid_Steal_BoxIcon", 96, 80);
  add("Raids", "Raid_Steal_BigBoxIcon", 96, 80);
  add("Raids", "Raid_Steal_Check", 64, 64);
  add("Raids", "Raid_Confetti", 512, 256);
  add("Raids", "Raid_Steal_Arrow", 128, 128);
  add("Raids", "Raid_Attack_Ground", 1024, 1024);
  for (const char* key : {"Raid_Block_Side", "Raid_Concrete_Side", "Raid_Hammer_Head"}) add("Raids", key, 256, 128);
  for (const char* key : {"Raid_Block_Top", "Raid_Concrete_Top", "Raid_Shield", "Raid_Aim", "Raid_Steal_Floor",
                          "Raid_Steal_RewardFloor"})
    add("Raids", key, 256, 256);
  add("Raids", "Raid_Hammer_Handle", 64, 256);
  add("Raids", "Raid_Steal_FloorSide", 256, 48);
  add("Raids", "Raid_BigBox_Body", 240, 160);
  add("Raids", "Raid_BigBox_Lid", 250, 50);
  add("Raids", "Raid_Steal_Background", 1024, 512);
  add("Raids", "Raid_Coin", 128, 128);
  add("Raids", "Raid_Npc_Shirt", 128, 128);
  // The testers' cheat menu.
  add("Other", "cheat_popup_arrow", 64, 44);
  return t;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const std::vector<ArtKeys::Entry>& ArtKeys::OutsideAtlases() {
  static const std::vector<Entry> table = BuildTable();
  return table;
}

std::string ArtKeys::GroupOfAtlas(const std::string& atlas) {
  if (atlas == "Atlas_Item" || atlas == "Atlas_Avatar") return "hud";
  if (atlas == "Atlas_AccountBonus" || atlas == "Atlas_Npc") return "popups";
  if (atlas == "Atlas_Card") return "minigames";
  return "other";
}

bool ArtKeys::IsRound(const std::string& key) {
  for (const char* round : {HUD_OPTION, HUD_UPGRADE, HUD_ROLL, HUD_COLLECTION, HUD_EVENT, POPUP_CLOSE, "btn_edit"})
    if (key == round) return true;
  return false;
}

bool ArtKeys::Dress(eng::Image& image, const char* key) {
  image.SetArtKey(key);
  eng::SpritePtr sprite = eng::SpriteRegistry::Get().FindDrawn(key);
  if (!sprite) return false;
  image.SetSprite(sprite);
  if (sprite->border != eng::Vector4(0.f)) image.SetType(eng::Image::Type::Sliced);
  image.SetColor(eng::Color(1.f, 1.f, 1.f, image.GetColor().a));
  return true;
}

void ArtKeys::Register(eng::SpriteRegistry& registry, const std::filesystem::path& contentFolder) {
  registry.SetArtFolder(contentFolder / eng::AssetCatalog::kArtFolder);
  for (const Entry& e : OutsideAtlases()) {
    const auto b = static_cast<float>(e.border);
    registry.AddArt(e.key, e.group, {static_cast<float>(e.width), static_cast<float>(e.height)}, eng::Vector4(b));
  }
}

std::vector<ArtKeys::Missing> ArtKeys::MissingArt(const std::filesystem::path& contentFolder) {
  const std::filesystem::path catalog = contentFolder / "Catalog.json";
  std::ifstream in(catalog, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("the catalogue {} cannot be opened", catalog.string()));
  nlohmann::ordered_json root;
  try {
    root = nlohmann::ordered_json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(fmt::format("the catalogue {} is not valid JSON: {}", catalog.string(), e.what()));
  }
  std::vector<Missing> missing;
  if (root.is_object() && root.contains("atlases")) {
    const nlohmann::ordered_json& atlases = root["atlases"];
    if (!atlases.is_object())
      throw std::runtime_error(fmt::format("the catalogue {}: atlases must be an object", catalog.string()));
    for (const auto& [atlas, o] : atlases.items()) {
      if (!o.is_object() || !o.contains("sprites") || !o["sprites"].is_object()) continue;
      for (const auto& [key, sprite] : o["sprites"].items()) {
        std::filesystem::path file;
        if (sprite.is_object() && sprite.contains("path") && sprite["path"].is_string())
          file = contentFolder / sprite["path"].get<std::string>();
        else if (const auto art = eng::AssetCatalog::AtlasArtPath(atlas, key); !art.empty())
          file = contentFolder / art;
        if (!IsFile(file)) missing.push_back({GroupOfAtlas(atlas), key});
      }
    }
  }
  const std::filesystem::path art = contentFolder / eng::AssetCatalog::kArtFolder;
  for (const Entry& e : OutsideAtlases())
    if (!IsFile(art / e.group / (e.key + ".svg"))) missing.push_back({Lower(e.group), e.key});
  return missing;
}
