/*
 * Turns atlases from the asset loader into UI atlases and answers sprite lookups from them. A
 * loaded atlas enters through RegisterAtlas, which files it in spriteAtlasDic under its own name
 * and hands it to the engine's registry. One loaded by key also gets an entry in
 * addrKeyToAtlasName, so lookups accept key or name, and one in atlasHandles, without which
 * UnloadAtlas does nothing but warn. Sprites found are kept in spriteDic. Init must run before the
 * registry's requests can reach OnAtlasRequested; OnSingletonDestroy ends that subscription and
 * unloads the keyed atlases.
 */
#include "game/ui/AtlasManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/data/CollectionEventData.h"

#include "game/core/ItemTypeExtensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

namespace {

// Asks the running engine for the loader at each use, so no reference outlives an engine.
eng::Assets& AssetLoader() { return eng::Engine::Get().Service<eng::Assets>(); }

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative char values. The
  // work is byte by byte.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string WithoutClone(std::string text) {
  static const std::string clone = "(Clone)";
  // Removes each occurrence, wherever it stands: "coin(Clone)(Clone)" becomes "coin".
  for (auto pos = text.find(clone); pos != std::string::npos; pos = text.find(clone)) text.erase(pos, clone.size());
  return text;
}

// The loader's atlas as the UI's atlas of sprites.
eng::SpriteAtlasPtr ToUiAtlas(const eng::SpriteAtlasAsset& asset) {
  std::vector<eng::SpritePtr> sprites;
  sprites.reserve(asset.Sprites().size());
  for (const auto& s : asset.Sprites()) {
    // A sprite without a positive size is given 100 units for the missing side, so the divisions
    // below never have zero as divisor.
    const float w = s->width > 0 ? static_cast<float>(s->width) : 100.f;
    const float h = s->height > 0 ? static_cast<float>(s->height) : 100.f;
    // The loader's pivot is in pixels and the UI's is a fraction of the size: x = 32 on a width of
    // 64 gives 0.5. Unless both sides are known, the centre is used.
    const eng::Vector2 pivot =
        s->width > 0 && s->height > 0 ? eng::Vector2(s->pivot.x / w, s->pivot.y / h) : eng::Vector2(0.5f, 0.5f);
    auto sprite = eng::Sprite::Make(s->key, {w, h}, pivot, s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.f,
                                    s->placeholder ? std::string() : s->path.string());
    // A placeholder was made with an empty path above. Its flag is set on a copy, which then
    // replaces the sprite that Make returned.
    if (s->placeholder) {
      auto copy = std::make_shared<eng::Sprite>(*sprite);
      copy->placeholder = true;
      sprite = copy;
    }
    sprites.push_back(std::move(sprite));
  }
  return std::make_shared<const eng::SpriteAtlas>(asset.Name(), std::move(sprites));
}

}  // namespace

// For the Item member this gives "Atlas_Item", the name under which GetItemSprite looks for its
// atlas.
std::string AtlasManager::AtlasName(E_AtlasType atlasType) { return fmt::format("Atlas_{}", EnumToString(atlasType)); }

// Uses TryGet because teardown may come after the engine is gone; then there is no registry to
// leave. An id of 0 means no subscription, and resetting both ids makes a second call harmless.
void AtlasManager::Unsubscribe() {
  auto* engine = eng::Engine::TryGet();
  if (!engine) return;
  auto& registry = engine->Service<eng::SpriteRegistry>();
  if (requestHandlerId_) registry.RemoveAtlasRequestHandler(requestHandlerId_);
  if (registeredId_) registry.RemoveAtlasRegistered(registeredId_);
  requestHandlerId_ = registeredId_ = 0;
}

eng::Task<void> AtlasManager::Init() {
  spriteAtlasDic.clear();
  spriteDic.clear();
  loadingAtlasTasks.clear();
  addrKeyToAtlasName.clear();

  // Drops the handlers of an earlier Init; otherwise a second run would leave two of each and a
  // request would be answered twice.
  Unsubscribe();
  auto& registry = eng::SpriteRegistry::Get();
  requestHandlerId_ =
      registry.AddAtlasRequestHandler([this](const std::string& tag, eng::SpriteRegistry::AtlasCallback callback) {
        OnAtlasRequested(tag, std::move(callback));
      });
  // Subscribed before the essential atlases load, so that their registrations are reported too.
  registeredId_ = registry.AddAtlasRegistered([this](const eng::SpriteAtlasPtr& atlas) { OnAtlasRegistered(atlas); });
  eng::Log::Info("[AtlasManager] Atlas request and registration notifications registered.");

  try {
    // Runs for each asset the loader delivers. These atlases get no atlasHandles entry here, so
    // UnloadAllAtlases passes them over.
    auto perAtlas = [this](const std::shared_ptr<const eng::SpriteAtlasAsset>& asset) {
      if (!asset) return;
      eng::Log::Info("[AtlasManager] Essential atlas loaded: " + asset->Name());
      RegisterAtlas(ToUiAtlas(*asset));
    };
    try {
      eng::Assets& assets = AssetLoader();
      co_await assets.LoadAssetsAsync<eng::SpriteAtlasAsset>(ESSENTIAL_ATLAS_LABEL, perAtlas);
      eng::Log::Info("[AtlasManager] Init completed. Loaded {} essential atlases.", spriteAtlasDic.size());
    } catch (const eng::AssetError& e) {
      eng::Log::Error("[AtlasManager] Init failed: {}", e.what());
    }
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[AtlasManager] Init exception: ");
  }
}

// The atlas must not be null, as its name is read at once. A second atlas of the same name
// replaces the first in spriteAtlasDic.
void AtlasManager::RegisterAtlas(eng::SpriteAtlasPtr atlas) {
  spriteAtlasDic[atlas->Name()] = atlas;
  // The engine's registry serves UI assets that name the atlas, and tells of the registration.
  eng::SpriteRegistry::Get().RegisterAtlas(atlas);
}

void AtlasManager::OnAtlasRegistered(const eng::SpriteAtlasPtr& atlas) {
  if (atlas) eng::Log::Info("[AtlasManager] Atlas registered: " + atlas->Name());
}

// Unsubscribes first, so that no request from the registry can start a new load while the atlases
// are being unloaded.
void AtlasManager::OnSingletonDestroy() {
  Unsubscribe();
  UnloadAllAtlases();
  eng::Log::Info("[AtlasManager] Atlas request and registration notifications unregistered.");
}

eng::SpritePtr AtlasManager::GetSprite(E_AtlasType atlasType, const std::string& spriteName) {
  return GetSprite(AtlasName(atlasType), spriteName);
}

// Resolves an address key through the mapping first, then tries the text as an atlas name. A
// mapping whose atlas is no longer registered does not end the search.
eng::SpriteAtlasPtr AtlasManager::RegisteredFor(const std::string& addrKeyOrName) const {
  if (auto mapped = addrKeyToAtlasName.find(addrKeyOrName); mapped != addrKeyToAtlasName.end())
    if (auto it = spriteAtlasDic.find(mapped->second); it != spriteAtlasDic.end()) return it->second;
  if (auto it = spriteAtlasDic.find(addrKeyOrName); it != spriteAtlasDic.end()) return it->second;
  return nullptr;
}

// Looks in the cache, then in the atlas of that name, then in the atlas that the text maps to as
// an address key. A miss is not cached, so the same request can succeed once the atlas has been
// loaded, but until then it repeats the search and the warnings.
eng::SpritePtr AtlasManager::GetSprite(const std::string& atlasName, const std::string& spriteName) {
  if (spriteName.empty()) {
    eng::Log::Warning("[AtlasManager] Sprite name is null or empty.");
    return nullptr;
  }
  // Built from the names as requested, not as found: asking "Atlas_Item" for "item_gold" is stored
  // as "Atlas_Item_item_gold" even if the sprite is called "Item_gold".
  const std::string cacheKey = atlasName + "_" + spriteName;
  if (auto it = spriteDic.find(cacheKey); it != spriteDic.end()) return it->second;

  eng::SpritePtr found;
  if (auto it = spriteAtlasDic.find(atlasName); it != spriteAtlasDic.end())
    found = TryGetSpriteFromAtlas(*it->second, spriteName);
  // Also reached when an atlas of that name exists but lacks the sprite.
  if (!found)
    if (auto mapped = addrKeyToAtlasName.find(atlasName); mapped != addrKeyToAtlasName.end())
      if (auto it = spriteAtlasDic.find(mapped->second); it != spriteAtlasDic.end())
        found = TryGetSpriteFromAtlas(*it->second, spriteName);
  if (found) {
    spriteDic[cacheKey] = found;
    return found;
  }
  LogMiss(atlasName, spriteName);
  return nullptr;
}

// Writes what is loaded and mapped, then up to ten sprite names of the wanted atlas. That last
// part looks the atlas up by its own name alone, so a request made with an address key can report
// it as not found although the mapping above lists it.
void AtlasManager::LogMiss(const std::string& atlasName, const std::string& spriteName) const {
  eng::Log::Warning("[AtlasManager] Sprite not found. Atlas: " + atlasName + ", Sprite: " + spriteName);
  eng::Log::Warning("[AtlasManager] Loaded atlases count: {}", spriteAtlasDic.size());
  for (const auto& [name, atlas] : spriteAtlasDic) eng::Log::Warning("[AtlasManager]   - Atlas: " + name);
  eng::Log::Warning("[AtlasManager] AddrKey mappings count: {}", addrKeyToAtlasName.size());
  for (const auto& [key, name] : addrKeyToAtlasName) eng::Log::Warning("[AtlasManager]   - " + key + " -> " + name);
  if (auto it = spriteAtlasDic.find(atlasName); it != spriteAtlasDic.end()) {
    const auto& sprites = it->second->Sprites();
    eng::Log::Warning("[AtlasManager] Atlas '{}' has {} sprites", atlasName, sprites.size());
    const size_t shown = std::min<size_t>(10, sprites.size());
    eng::Log::Warning("[AtlasManager] First {} sprites in '{}':", shown, atlasName);
    for (size_t i = 0; i < shown; ++i) eng::Log::Warning("[AtlasManager]   [{}] {}", i, sprites[i]->name);
  } else {
    eng::Log::Warning("[AtlasManager] Atlas '" + atlasName + "' not found in spriteAtlasDic!");
  }
}

// Tries cheap name lookups before the full scan. For "goldCoin" the order is "goldCoin",
// "GoldCoin", "goldcoin", each first with "(Clone)" appended, then FindSpriteIgnoreCase. A variant
// equal to the requested name is skipped, since it has already been tried.
eng::SpritePtr AtlasManager::TryGetSpriteFromAtlas(const eng::SpriteAtlas& atlas, const std::string& spriteName) {
  auto exactOrClone = [&](const std::string& name) -> eng::SpritePtr {
    if (auto s = atlas.GetSprite(name + "(Clone)")) return s;
    return atlas.GetSprite(name);
  };
  if (auto s = exactOrClone(spriteName)) return s;
  const std::string capitalized = CapitalizeFirstLetter(spriteName);
  if (capitalized != spriteName)
    if (auto s = exactOrClone(capitalized)) {
      eng::Log::Info("[AtlasManager] Found sprite with capitalized name: " + spriteName + " -> " + capitalized);
      return s;
    }
  const std::string lower = Lower(spriteName);
  if (lower != spriteName)
    if (auto s = exactOrClone(lower)) {
      eng::Log::Info("[AtlasManager] Found sprite with lowercase name: " + spriteName + " -> " + lower);
      return s;
    }
  return FindSpriteIgnoreCase(atlas, spriteName);
}

// Compares names in lower case with "(Clone)" removed on both sides, so "Gold_Coin(Clone)" matches
// "gold_coin". It walks the sprites in atlas order and the first match wins; the cost grows with
// the atlas, which is why this is the last resort.
eng::SpritePtr AtlasManager::FindSpriteIgnoreCase(const eng::SpriteAtlas& atlas, const std::string& spriteName) {
  const std::string wanted = Lower(WithoutClone(spriteName));
  for (const auto& sprite : atlas.Sprites()) {
    if (Lower(WithoutClone(sprite->name)) == wanted) {
      eng::Log::Info("[AtlasManager] Found sprite via case-insensitive search: " + spriteName + " -> " + sprite->name);
      return sprite;
    }
  }
  return nullptr;
}

std::string AtlasManager::CapitalizeFirstLetter(const std::string& text) {
  if (text.empty()) return text;
  std::string out = text;
  // The inner cast keeps std::toupper defined for bytes above 127. The empty text has returned
  // already, so out[0] exists.
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// The type is resolved first, and the icon name is built from the result. For a booster the custom
// data picks the icon: "hammer" asks for "item_hammer". If that is missing, the atlas's sprite
// names are logged and none is returned; the general booster icon stands in just for empty custom
// data.
eng::SpritePtr AtlasManager::GetItemSprite(E_ItemType itemType, const std::string& customData) {
  const E_ItemType resolved = ItemTypeExtensions::Resolve(itemType);
  const std::string itemAtlas = AtlasName(E_AtlasType::Item);
  if (resolved == E_ItemType::Booster) {
    if (!customData.empty()) {
      const std::string name = "item_" + customData;
      if (auto sprite = GetSprite(itemAtlas, name)) return sprite;
      eng::Log::Warning("[AtlasManager] Failed to find booster sprite: '" + name + "'. Searching in atlas...");
      if (auto atlas = RegisteredFor(itemAtlas)) DebugPrintAtlasSprites(atlas->Name());
      return nullptr;
    }
    eng::Log::Warning("[AtlasManager] Booster item has empty custom_data, trying default booster icon");
    return GetSprite(itemAtlas, fmt::format("item_{}", EnumToString(E_ItemType::Booster)));
  }
  return GetSprite(itemAtlas, fmt::format("item_{}", EnumToString(resolved)));
}

// The event's index is the number in the sprite name: index 7 asks the card atlas for "Card_7".
eng::SpritePtr AtlasManager::GetCardSprite(const GameData::CollectionEventData& data) {
  return GetSprite(E_AtlasType::Card, fmt::format("Card_{}", data.index));
}

bool AtlasManager::IsLoaded(const std::string& addrKey) const {
  if (spriteAtlasDic.count(addrKey)) return true;
  auto mapped = addrKeyToAtlasName.find(addrKey);
  // A mapping alone is not enough; the atlas it names must still be registered.
  return mapped != addrKeyToAtlasName.end() && spriteAtlasDic.count(mapped->second) != 0;
}

// Answers from the registered atlases, joins a load in progress, or starts one. The key is taken
// by value because the coroutine may still need it after the caller's string is gone.
eng::Task<eng::SpriteAtlasPtr> AtlasManager::LoadAtlas(std::string addrKey) {
  if (IsLoaded(addrKey)) {
    eng::Log::Info("[AtlasManager] Atlas already loaded: " + addrKey);
    co_return RegisteredFor(addrKey);
  }
  // The entry stays after its load has ended, so a key that failed gives none again without asking
  // the loader.
  if (auto it = loadingAtlasTasks.find(addrKey); it != loadingAtlasTasks.end()) {
    eng::Log::Info("[AtlasManager] Atlas is loading, waiting: " + addrKey);
    // A copy of the task, as Init may clear the map while this caller is still waiting.
    eng::Task<eng::SpriteAtlasPtr> shared = it->second;
    co_return co_await shared;
  }
  eng::Task<eng::SpriteAtlasPtr> load = LoadAtlasInternal(addrKey);
  // Stored before the wait, so that a request arriving meanwhile finds the task and does not load
  // the key twice.
  loadingAtlasTasks[addrKey] = load;
  co_return co_await load;
}

// Does the load itself and gives none on failure; a cancellation is passed on. The maps are filled
// after a successful load, so a failed key leaves nothing for UnloadAtlas to release.
eng::Task<eng::SpriteAtlasPtr> AtlasManager::LoadAtlasInternal(std::string addrKey) {
  eng::Log::Info("[AtlasManager] Loading atlas: " + addrKey);
  try {
    std::shared_ptr<const eng::SpriteAtlasAsset> asset;
    try {
      eng::Assets& assets = AssetLoader();
      asset = co_await assets.LoadAssetAsync<eng::SpriteAtlasAsset>(addrKey);
    } catch (const eng::AssetError&) {
      // A loader error takes the same path as an empty result below.
      asset = nullptr;
    }
    if (!asset) {
      eng::Log::Error("[AtlasManager] Failed to load atlas: " + addrKey);
      co_return nullptr;
    }
    eng::SpriteAtlasPtr atlas = ToUiAtlas(*asset);
    RegisterAtlas(atlas);
    atlasHandles[addrKey] = atlas->Name();
    addrKeyToAtlasName[addrKey] = atlas->Name();
    eng::Log::Info("[AtlasManager] Atlas loaded successfully: " + atlas->Name() + " (addrKey: " + addrKey + ")");
    co_return atlas;
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    eng::Log::Error("[AtlasManager] Exception while loading atlas " + addrKey + ": " + e.what());
  }
  co_return nullptr;
}

// The registry asks by tag, which may be an atlas name or an address key. A loaded atlas is handed
// over before this returns; otherwise the callback runs later, when the load has ended, so its
// owner must allow for both.
void AtlasManager::OnAtlasRequested(const std::string& tag, std::function<void(eng::SpriteAtlasPtr)> callback) {
  eng::Log::Info("[AtlasManager] Atlas requested: " + tag);
  if (auto it = spriteAtlasDic.find(tag); it != spriteAtlasDic.end()) {
    eng::Log::Info("[AtlasManager] Providing already loaded atlas: " + tag);
    if (callback) callback(it->second);
    return;
  }
  if (auto mapped = addrKeyToAtlasName.find(tag); mapped != addrKeyToAtlasName.end())
    if (auto it = spriteAtlasDic.find(mapped->second); it != spriteAtlasDic.end()) {
      eng::Log::Info("[AtlasManager] Providing atlas via mapping: " + tag + " -> " + mapped->second);
      if (callback) callback(it->second);
      return;
    }
  eng::Log::Info("[AtlasManager] Loading atlas on demand: " + tag);
  LoadAtlasOnDemand(tag, std::move(callback)).Forget();
}

// A failed load still calls back, with a null atlas. A cancelled one is rethrown and does not
// reach the callback. Tag and callback are held by value because nobody awaits this coroutine.
eng::Task<void> AtlasManager::LoadAtlasOnDemand(std::string tag, std::function<void(eng::SpriteAtlasPtr)> callback) {
  eng::SpriteAtlasPtr atlas;
  try {
    atlas = co_await LoadAtlas(tag);
    if (atlas)
      eng::Log::Info("[AtlasManager] On-demand atlas loaded successfully: " + tag);
    else
      eng::Log::Error("[AtlasManager] Failed to load on-demand atlas: " + tag);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    eng::Log::Error("[AtlasManager] Exception during on-demand atlas load " + tag + ": " + e.what());
    atlas = nullptr;
  }
  if (callback) callback(atlas);
}

// Takes the address key the atlas was loaded with, not its name. It removes the cached sprites and
// the registrations, then gives the key back to the loader and forgets it. Sprites that callers
// still hold are not touched.
void AtlasManager::UnloadAtlas(const std::string& addrKey) {
  auto handle = atlasHandles.find(addrKey);
  if (handle == atlasHandles.end()) {
    eng::Log::Warning("[AtlasManager] Atlas not found for unload: " + addrKey);
    return;
  }
  try {
    const std::string atlasName = handle->second;
    if (!atlasName.empty()) {
      const std::string prefix = atlasName + "_";
      // Keys are gathered first because erasing from the map inside the range loop would
      // invalidate its iterator. rfind with position 0 tests whether the key begins with the
      // prefix.
      std::vector<std::string> keys;
      for (const auto& [key, sprite] : spriteDic)
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
      for (const auto& key : keys) spriteDic.erase(key);
      spriteAtlasDic.erase(atlasName);
      if (auto* engine = eng::Engine::TryGet()) engine->Service<eng::SpriteRegistry>().UnregisterAtlas(atlasName);
    }
    // Balances the load made by LoadAtlasInternal. The engine may already be gone during teardown,
    // hence TryGet.
    if (auto* engine = eng::Engine::TryGet()) engine->Service<eng::Assets>().Release(addrKey);
    atlasHandles.erase(addrKey);
    // Without this the next LoadAtlas would be given the finished task's old atlas instead of
    // loading again.
    loadingAtlasTasks.erase(addrKey);
    addrKeyToAtlasName.erase(addrKey);
    eng::Log::Info("[AtlasManager] Atlas unloaded: " + addrKey);
  } catch (const std::exception& e) {
    eng::Log::Error("[AtlasManager] Exception while unloading atlas " + addrKey + ": " + e.what());
  }
}

void AtlasManager::UnloadAllAtlases() {
  // Works from copied keys: UnloadAtlas erases from atlasHandles, which would break a loop over it
  // and leave a reference to its key dangling.
  std::vector<std::string> keys;
  for (const auto& [key, name] : atlasHandles) keys.push_back(key);
  for (const auto& key : keys) UnloadAtlas(key);
  eng::Log::Info("[AtlasManager] All atlases unloaded.");
}

// The atlases stay registered, so the next request searches them and fills the cache again.
void AtlasManager::ClearSpriteCache() {
  spriteDic.clear();
  eng::Log::Info("[AtlasManager] Sprite cache cleared.");
}

void AtlasManager::DebugPrintAtlasSprites(const std::string& atlasName) {
  // Accepts an address key as well as an atlas name.
  auto atlas = RegisteredFor(atlasName);
  if (!atlas) {
    eng::Log::Info("[AtlasManager] Atlas not found for debug: " + atlasName);
    return;
  }
  const auto& sprites = atlas->Sprites();
  eng::Log::Info("[AtlasManager] Atlas '{}' contains {} sprites:", atlas->Name(), sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) eng::Log::Info("  [{}] {}", i, sprites[i]->name);
}

void AtlasManager::DebugPrintAllAtlases() {
  eng::Log::Info("[AtlasManager] Total loaded atlases: {}", spriteAtlasDic.size());
  for (const auto& [name, atlas] : spriteAtlasDic) DebugPrintAtlasSprites(name);
}
