#pragma once
// The content catalogue: a JSON file that lists the sprites, sprite atlases, sounds and labels
// stored under content/, so that they can be loaded by key. Paths are relative to the content
// folder. Every part is optional:
//
//   {
//     "sprites": { "item_Coin": { "width": 128, "height": 128, "pivot": [64, 64],
//                                 "pixelsPerUnit": 100, "path": "Sprites/item_Coin.png" } },
//     "atlases": { "Atlas_Item": { "sprites": { "item_Dice": { "width": 64, "height": 64 } } } },
//     "audio":   { "bgm_main": { "length": 92.5, "path": "Audio/bgm_main.ogg" } },
//     "labels":  { "EssentialAtlas": ["Atlas_Item"] }
//   }
//
// A sprite's pivot defaults to its centre and pixelsPerUnit to 100. An atlas sprite without a
// "path" is drawn from its art file, Art/<atlas>/<key>.svg, when that exists (an atlas or key that
// could not name a file, with '/', '\\' or "..", gets no file).
#include <filesystem>
#include <string>

namespace eng {

class Assets;

class AssetCatalog {
 public:
  // The folder of the content folder that holds the drawn art, one folder per group.
  static constexpr const char* kArtFolder = "Art";
  // The art file of an atlas's sprite, relative to the content folder; empty for names that
  // cannot name a file.
  static std::filesystem::path AtlasArtPath(const std::string& atlas, const std::string& key);

  // Throws AssetError naming the file and the entry that is wrong; entries before it stay registered.
  static void Load(Assets& assets, const std::filesystem::path& file);
};

}  // namespace eng
