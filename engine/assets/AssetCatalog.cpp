/*
 * Reads a JSON catalogue and registers its entries with Assets. Load parses the whole file first,
 * then walks sprites, atlases, audio and labels in that order; Reader turns each JSON value into a
 * checked field. Every failure inside an entry is reported with the file and a dotted position
 * such as "atlases.Atlas_Item.sprites.item_Dice". Labels have to come last, because AddLabel
 * refuses a key under which nothing is stored yet.
 */
#include "engine/assets/AssetCatalog.h"

#include "engine/assets/AssetKey.h"
#include "engine/assets/Assets.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace eng {

namespace {

using nlohmann::json;

struct Reader {
  std::string file;

  [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
    throw AssetError(where, fmt::format("Asset catalogue {}: {}: {}", file, where, why));
  }
  const json& Object(const json& parent, const char* name, const std::string& where) const {
    // Static because a reference to it is returned; a missing section then loops zero times.
    static const json kEmpty = json::object();
    auto it = parent.find(name);
    if (it == parent.end()) return kEmpty;
    // Sections of the top level have an empty where, so their name stands without a leading dot.
    if (!it->is_object()) Fail(where.empty() ? name : where + "." + name, "must be an object");
    return *it;
  }
  // A fallback of nullopt marks the field as required. A value of the wrong type fails even when
  // there is a fallback.
  double Number(const json& o, const char* name, const std::string& where, std::optional<double> fallback) const {
    auto it = o.find(name);
    if (it == o.end()) {
      if (!fallback) Fail(where, fmt::format("'{}' is missing", name));
      return *fallback;
    }
    if (!it->is_number()) Fail(where, fmt::format("'{}' must be a number", name));
    return it->get<double>();
  }
  // A missing text and an empty one give the same result, which callers read as "no path".
  std::string Text(const json& o, const char* name, const std::string& where) const {
    auto it = o.find(name);
    if (it == o.end()) return {};
    if (!it->is_string()) Fail(where, fmt::format("'{}' must be a text", name));
    return it->get<std::string>();
  }
  SpriteAsset Sprite(const std::string& key, const json& o, const std::string& where) const {
    if (!o.is_object()) Fail(where, "must be an object");
    SpriteAsset s;
    s.key = key;
    const double w = Number(o, "width", where, std::nullopt), h = Number(o, "height", where, std::nullopt);
    // The casts catch fractions: 64.5 becomes 64 and differs, while 128.0 passes.
    if (w <= 0 || h <= 0 || w != static_cast<int>(w) || h != static_cast<int>(h))
      Fail(where, "width and height must be whole numbers above 0");
    s.width = static_cast<int>(w);
    s.height = static_cast<int>(h);
    // Default for an entry without a pivot: 128 x 64 gives (64, 32).
    s.pivot = {static_cast<float>(w / 2), static_cast<float>(h / 2)};
    if (auto it = o.find("pivot"); it != o.end()) {
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        Fail(where, "'pivot' must be [x, y] in pixels");
      s.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    s.pixelsPerUnit = static_cast<float>(Number(o, "pixelsPerUnit", where, 100.0));
    s.path = Text(o, "path", where);
    return s;
  }
};

}  // namespace

std::filesystem::path AssetCatalog::AtlasArtPath(const std::string& atlas, const std::string& key) {
  // The empty result stays empty in Assets::RegisterAtlas, which then marks the sprite as a
  // placeholder.
  if (!IsFileNameKey(atlas) || !IsFileNameKey(key)) return {};
  return std::filesystem::path(kArtFolder) / atlas / (key + ".svg");
}

void AssetCatalog::Load(Assets& assets, const std::filesystem::path& file) {
  Reader r{file.string()};
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetNotFound(file.string(), fmt::format("Asset catalogue {} cannot be opened", file.string()));
  json root;
  try {
    root = json::parse(in);
  } catch (const json::exception& e) {
    throw AssetError(file.string(), fmt::format("Asset catalogue {} is not valid JSON: {}", file.string(), e.what()));
  }
  if (!root.is_object()) r.Fail("(top level)", "must be an object");

  // Gives errors thrown by Assets the file and position. They all become a plain AssetError, so an
  // AssetNotFound from AddLabel does not keep its type.
  auto registered = [&](const std::string& where, auto&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      r.Fail(where, e.what());
    }
  };

  for (const auto& [key, o] : r.Object(root, "sprites", "").items()) {
    const std::string where = "sprites." + key;
    // Stays outside registered, since Reader's errors already carry the position and would get it
    // twice.
    SpriteAsset s = r.Sprite(key, o, where);
    registered(where, [&] { assets.RegisterSprite(std::move(s)); });
  }
  for (const auto& [name, o] : r.Object(root, "atlases", "").items()) {
    const std::string where = "atlases." + name;
    if (!o.is_object()) r.Fail(where, "must be an object");
    // Collected first and registered in one call, so a bad sprite keeps its whole atlas out.
    std::vector<SpriteAsset> sprites;
    for (const auto& [key, so] : r.Object(o, "sprites", where).items())
    {
      SpriteAsset sprite = r.Sprite(key, so, where + ".sprites." + key);
      // An explicit path wins; whether the art file exists is checked in RegisterAtlas.
      if (sprite.path.empty()) sprite.path = AtlasArtPath(name, key);
      sprites.push_back(std::move(sprite));
    }
    registered(where, [&] { assets.RegisterAtlas(name, std::move(sprites)); });
  }
  for (const auto& [key, o] : r.Object(root, "audio", "").items()) {
    const std::string where = "audio." + key;
    if (!o.is_object()) r.Fail(where, "must be an object");
    AudioClipAsset clip{key, r.Number(o, "length", where, std::nullopt), r.Text(o, "path", where)};
    registered(where, [&] { assets.RegisterAudioClip(std::move(clip)); });
  }
  for (const auto& [label, keys] : r.Object(root, "labels", "").items()) {
    const std::string where = "labels." + label;
    if (!keys.is_array()) r.Fail(where, "must be a list of keys");
    for (const auto& k : keys) {
      if (!k.is_string()) r.Fail(where, "must be a list of keys");
      // The key may also have been registered earlier in code or by another catalogue.
      registered(where, [&] { assets.AddLabel(label, k.get<std::string>()); });
    }
  }
}

}  // namespace eng
