#pragma once
// The sprites and sprite atlases known to the engine, by key and by name (a per-engine service
// that the asset loader fills). A key with no registered sprite gives a generated placeholder
// named after the key. Labels name sets of atlases that are loaded together. Late atlas requests
// let UI ask for an atlas that is not loaded yet; whoever provides atlases answers them.
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

#include <functional>
#include <map>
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
  // The registered sprite, else the key's placeholder (the same one on every call).
  // Throws std::invalid_argument for an empty key.
  SpritePtr Get(std::string_view key);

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
  std::map<std::string, SpritePtr, std::less<>> placeholders_;
  std::vector<SpriteAtlasPtr> atlases_;
  std::map<std::string, std::vector<std::string>, std::less<>> labels_;
  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void(const std::string&, AtlasCallback)>>> requestHandlers_;
  std::vector<std::pair<int, std::function<void(const SpriteAtlasPtr&)>>> registered_;
};

}  // namespace eng
