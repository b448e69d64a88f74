#pragma once
// The sprites and sprite atlases known to the engine, by key and by name (a per-engine service
// that the asset loader fills). A key with no registered sprite gives a generated placeholder
// named after the key. Labels name sets of atlases that are loaded together. Late atlas requests
// let UI ask for an atlas that is not loaded yet; whoever provides atlases answers them.
//
// Art by key: a key that no sprite is registered under finds its picture, in this order, as an
// art entry (AddArt: the file <art folder>/<group>/<key>.svg, when it exists, at the entry's size;
// an entry's key looks no further) or as a sprite of a registered atlas with art (name compared
// without case). A key is never a
// path: one with '/', '\\' or ".." finds no art and no file is looked at for it. What each key
// resolved to is kept, so a file is looked for once per key.
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Engine;

class SpriteRegistry {
 public:
  using AtlasCallback = std::function<void(SpriteAtlasPtr)>;

  explicit SpriteRegistry(Engine&) {}
  SpriteRegistry(const SpriteRegistry&) = delete;
  SpriteRegistry& operator=(const SpriteRegistry&) = delete;

  // The running engine's registry.
  static SpriteRegistry& Get();

  // ---- Sprites by key
  // Registers (or replaces) a sprite under its name. Throws std::invalid_argument for null.
  void Register(SpritePtr sprite);
  void Unregister(std::string_view key);
  // The registered sprite, or null.
  SpritePtr Find(std::string_view key) const;
  // The registered sprite, else the key's art (see above), else the key's placeholder (the same
  // one on every call). Throws std::invalid_argument for an empty key.
  SpritePtr Get(std::string_view key);
  // The sprite with a picture for the key (a registered sprite with a texture, or its art), or null.
  SpritePtr FindDrawn(std::string_view key);

  // ---- Art by key
  // The folder art entries' files are under (content/Art). Forgets what keys resolved to.
  void SetArtFolder(std::filesystem::path folder);
  const std::filesystem::path& ArtFolder() const { return artFolder_; }
  // Declares the art of a key: the picture <art folder>/<group>/<key>.svg, `size` pixels, with
  // `border` for sliced drawing. Throws std::invalid_argument for a key that cannot name a file
  // (see IsArtKey), an empty group or a size that is not positive.
  void AddArt(const std::string& key, const std::string& group, Vector2 size, Vector4 border = Vector4(0.f));
  // True for a key that may name an art file: not empty, no '/', '\\' and no "..".
  static bool IsArtKey(std::string_view key);
  // The file an art entry's key would be drawn from (whether or not it exists), or empty.
  std::filesystem::path ArtFile(std::string_view key) const;
  // Every key asked for through Get or FindDrawn that no sprite was registered under, in order.
  const std::set<std::string, std::less<>>& RequestedKeys() const { return requested_; }

  // ---- Atlases by name
  // Registers (or replaces) an atlas under its name and tells the atlas-registered listeners.
  void RegisterAtlas(SpriteAtlasPtr atlas);
  void UnregisterAtlas(std::string_view name);
  SpriteAtlasPtr FindAtlas(std::string_view name) const;
  std::vector<SpriteAtlasPtr> Atlases() const;

  // ---- Labels
  void AddToLabel(const std::string& label, const std::string& atlasName);
  // Calls `onEach` with every atlas of the label that is registered, in the label's order; then
  // throws std::runtime_error naming the atlases of the label that are not registered, if any.
  // Throws std::invalid_argument for a label that names no atlas.
  void LoadLabel(const std::string& label, const std::function<void(const SpriteAtlasPtr&)>& onEach) const;

  // ---- Late atlas requests
  // Asks for an atlas by tag: a registered atlas is handed to `callback` at once; otherwise every
  // request handler is asked to provide it (calling `callback`, now or later); without any
  // handler the callback gets null and a warning is logged.
  void RequestAtlas(const std::string& tag, AtlasCallback callback);
  int AddAtlasRequestHandler(std::function<void(const std::string&, AtlasCallback)> handler);
  void RemoveAtlasRequestHandler(int id);
  int AddAtlasRegistered(std::function<void(const SpriteAtlasPtr&)> listener);
  void RemoveAtlasRegistered(int id);

 private:
  std::map<std::string, SpritePtr, std::less<>> sprites_;
  struct ArtEntry {
    std::string group;
    Vector2 size;
    Vector4 border;
  };
  SpritePtr ResolveArt(std::string_view key);
  void Note(std::string_view key);

  std::map<std::string, SpritePtr, std::less<>> placeholders_;
  std::filesystem::path artFolder_;
  std::map<std::string, ArtEntry, std::less<>> art_;
  std::map<std::string, SpritePtr, std::less<>> resolved_;  // null: no art for the key
  std::set<std::string, std::less<>> requested_;
  std::vector<SpriteAtlasPtr> atlases_;
  std::map<std::string, std::vector<std::string>, std::less<>> labels_;
  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void(const std::string&, AtlasCallback)>>> requestHandlers_;
  std::vector<std::pair<int, std::function<void(const SpriteAtlasPtr&)>>> registered_;
};

}  // namespace eng
