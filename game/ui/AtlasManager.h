#pragma once
// The sprite atlases and single sprites by atlas and sprite name, with shortcuts for item icons
// and collection cards. Init registers every atlas of the label "EssentialAtlas" for the life of
// the process; other atlases (the NPC atlas) are loaded by key on demand and may be unloaded. It
// also answers the engine's late requests for atlases that a UI asset refers to.
//
// Sprite lookups never fail: a missing sprite yields none with warnings that list what is loaded.
// Found sprites are cached under "<atlas>_<sprite>" as requested. Main thread only.
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/E_ItemType.h"
#include "game/core/Singleton.h"
#include "game/ui/E_AtlasType.h"

#include <map>
#include <memory>
#include <string>

namespace GameData {
class CollectionEventData;
}

class AtlasManager : public Singleton<AtlasManager> {
 public:
  static constexpr const char* ESSENTIAL_ATLAS_LABEL = "EssentialAtlas";

  // Never fails.
  eng::Task<void> Init();

  static std::string AtlasName(E_AtlasType atlasType);
  eng::SpritePtr GetSprite(E_AtlasType atlasType, const std::string& spriteName);
  eng::SpritePtr GetSprite(const std::string& atlasName, const std::string& spriteName);
  // "item_" + the resolved type's member name (a booster by its name in customData).
  eng::SpritePtr GetItemSprite(E_ItemType itemType, const std::string& customData = "");
  eng::SpritePtr GetCardSprite(const GameData::CollectionEventData& data);

  bool IsLoaded(const std::string& addrKey) const;
  // One load per key: requests while it loads share it; a failed load is remembered (none).
  eng::Task<eng::SpriteAtlasPtr> LoadAtlas(std::string addrKey);
  void UnloadAtlas(const std::string& addrKey);
  void UnloadAllAtlases();
  void ClearSpriteCache();
  void DebugPrintAtlasSprites(const std::string& atlasName);
  void DebugPrintAllAtlases();

  // Diagnostics.
  size_t CachedSpriteCount() const { return spriteDic.size(); }
  bool HasCachedSprite(const std::string& key) const { return spriteDic.count(key) != 0; }

 protected:
  void OnSingletonDestroy() override;

 private:
  eng::Task<eng::SpriteAtlasPtr> LoadAtlasInternal(std::string addrKey);
  eng::SpritePtr TryGetSpriteFromAtlas(const eng::SpriteAtlas& atlas, const std::string& spriteName);
  static std::string CapitalizeFirstLetter(const std::string& text);
  eng::SpritePtr FindSpriteIgnoreCase(const eng::SpriteAtlas& atlas, const std::string& spriteName);
  void OnAtlasRequested(const std::string& tag, std::function<void(eng::SpriteAtlasPtr)> callback);
  eng::Task<void> LoadAtlasOnDemand(std::string tag, std::function<void(eng::SpriteAtlasPtr)> callback);
  void OnAtlasRegistered(const eng::SpriteAtlasPtr& atlas);
  void RegisterAtlas(eng::SpriteAtlasPtr atlas);
  void Unsubscribe();
  eng::SpriteAtlasPtr RegisteredFor(const std::string& addrKeyOrName) const;
  void LogMiss(const std::string& atlasName, const std::string& spriteName) const;

  std::map<std::string, eng::SpriteAtlasPtr> spriteAtlasDic;
  std::map<std::string, eng::SpritePtr> spriteDic;
  std::map<std::string, eng::Task<eng::SpriteAtlasPtr>> loadingAtlasTasks;
  // Atlases loaded by key: the key's reference in the asset loader, by the atlas's name.
  std::map<std::string, std::string> atlasHandles;
  std::map<std::string, std::string> addrKeyToAtlasName;

  int requestHandlerId_ = 0;
  int registeredId_ = 0;
};
