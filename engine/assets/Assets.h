#pragma once
// The asset loader: everything loaded "by key" (prefabs and popups, sprites, sprite atlases,
// sounds, texts) comes from here. Prefabs are builder functions registered under their key;
// sprites, atlases and sounds are registered in code or from the content catalogue, with their
// files under the content folder; text resources are files under content/Resources.
//
// A key is a name, never a path (see ValidateAssetKey). Loads complete on a later frame like a
// real loader's (one frame by default); tests can make a key slow or make it fail. Main thread only.
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/AssetLocation.h"
#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/LoadLatency.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/SpriteAtlasAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class GameObject;
class Transform;

template <class T>
struct AssetTraits;
template <>
struct AssetTraits<PrefabAsset> {
  static constexpr AssetKind kind = AssetKind::Prefab;
};
template <>
struct AssetTraits<SpriteAsset> {
  static constexpr AssetKind kind = AssetKind::Sprite;
};
template <>
struct AssetTraits<SpriteAtlasAsset> {
  static constexpr AssetKind kind = AssetKind::SpriteAtlas;
};
template <>
struct AssetTraits<AudioClipAsset> {
  static constexpr AssetKind kind = AssetKind::AudioClip;
};
template <>
struct AssetTraits<TextAsset> {
  static constexpr AssetKind kind = AssetKind::Text;
};

class Assets {
 public:
  template <class T>
  using PerAsset = std::function<void(const std::shared_ptr<const T>&)>;

  explicit Assets(Engine& engine);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  // ---- Folders. The content folder defaults to DataFolders::FindContentFolder (the repository's
  // content/ folder in development).
  const std::filesystem::path& ContentPath() const { return content_; }
  // Throws std::invalid_argument when the folder does not exist. Clears the text cache.
  void SetContentPath(const std::filesystem::path& folder);
  std::filesystem::path ResourcesPath() const { return content_ / "Resources"; }
  std::filesystem::path StreamingAssetsPath() const { return content_ / "StreamingAssets"; }

  // ---- Registration. Keys are validated; a key holds at most one asset of each kind
  // (std::invalid_argument for a second one). Relative file paths are taken from the content
  // folder; a sprite whose file does not exist is a placeholder.
  void RegisterPrefab(const std::string& key, PrefabAsset::Builder builder);
  void RegisterSprite(SpriteAsset sprite);
  void RegisterAtlas(const std::string& name, std::vector<SpriteAsset> sprites);
  void RegisterAudioClip(AudioClipAsset clip);
  void RegisterText(const std::string& key, std::string text);
  // Labels group keys for LoadAssetsAsync. Throws AssetNotFound for a key that holds nothing.
  void AddLabel(const std::string& label, const std::string& key);
  // Registers the sprites, atlases, sounds and labels of a catalogue file (see AssetCatalog).
  void LoadCatalog(const std::filesystem::path& file);
  bool Contains(const std::string& key) const;
  // The keys that hold a prefab, in key order.
  std::vector<std::string> PrefabKeys() const;
  // The keys that carry a label, in the order they were labelled.
  std::vector<std::string> KeysWithLabel(const std::string& label) const;

  // ---- Loading
  // Where the assets under a key live, one location per kind; for a label, the locations of
  // every key that carries it. Empty (not an error) when nothing is stored under the name.
  std::vector<AssetLocation> LocationsOf(const std::string& keyOrLabel) const;

  // Loads one asset; holds a reference to the key until Release. Fails with InvalidAssetKey,
  // AssetNotFound (nothing of kind T under the key) or AssetLoadFailed.
  template <class T>
  Task<std::shared_ptr<const T>> LoadAssetAsync(std::string key) {
    auto any = co_await LoadAny(std::move(key), AssetTraits<T>::kind);
    co_return std::static_pointer_cast<const T>(any);
  }
  template <class T>
  Task<std::shared_ptr<const T>> LoadAssetAsync(AssetLocation location) {
    if (location.kind != AssetTraits<T>::kind)
      throw AssetNotFound(location.key, "The location of '" + location.key + "' holds a " +
                                            AssetKindName(location.kind) + ", not a " +
                                            AssetKindName(AssetTraits<T>::kind));
    auto any = co_await LoadAny(std::move(location.key), AssetTraits<T>::kind);
    co_return std::static_pointer_cast<const T>(any);
  }

  // Loads one asset at once, blocking the caller (no load latency applies): the synchronous form
  // of LoadAssetAsync, with its reference and its failures.
  template <class T>
  std::shared_ptr<const T> LoadAsset(const std::string& key) {
    return std::static_pointer_cast<const T>(LoadAnyNow(key, AssetTraits<T>::kind));
  }

  // Loads every asset of kind T that carries the label, calling `perAsset` as each one arrives
  // (in arrival order). Completes when all have settled; fails with the first failure, after the
  // assets that did arrive have been handed to `perAsset`. AssetNotFound when no key with the label
  // holds an asset of kind T.
  template <class T>
  Task<std::vector<std::shared_ptr<const T>>> LoadAssetsAsync(std::string label, PerAsset<T> perAsset = {});

  // Builds a new instance of the prefab under `parent` (the active scene's root without one) after
  // the key's latency, named key + "(Clone)". Fails with MissingReference when the parent is
  // destroyed before the instance arrives, and with the builder's own failure.
  Task<GameObject*> InstantiateAsync(std::string key, Transform* parent = nullptr);

  // Drops one reference taken by LoadAssetAsync. False (and a warning naming the key) when the
  // key holds no reference.
  bool Release(const std::string& key);
  // Destroys an instance made by InstantiateAsync (at the end of the frame) and drops its
  // reference. False, leaving the object alone, for an object the loader did not make.
  bool ReleaseInstance(GameObject& instance);
  bool IsInstance(const GameObject& object) const;
  // References held under a key: loads not yet released plus live instances.
  int ReferenceCount(const std::string& key) const;
  // Loads and instantiations started for a key (tests check that loads are shared).
  int LoadsStarted(const std::string& key) const;

  // ---- Text resources, read at once. A resource name N is the file content/Resources/N.json,
  // N.txt or N.hla, the first of these that exists; a text registered under N comes first.
  // Texts are cached per name until ClearTextCache.
  std::string LoadText(const std::string& name);  // AssetNotFound naming the files tried
  std::optional<std::string> TryLoadText(const std::string& name);
  void ClearTextCache() { textCache_.clear(); }
  size_t TextCacheSize() const { return textCache_.size(); }

  // ---- Streaming assets: files under content/StreamingAssets, by name.
  std::filesystem::path StreamingAssetPath(const std::string& name) const;
  std::vector<std::uint8_t> ReadStreamingAsset(const std::string& name) const;  // AssetNotFound

  // ---- Test hooks
  void SetDefaultLatency(LoadLatency latency);
  void SetLatency(const std::string& key, LoadLatency latency);
  void ClearLatency(const std::string& key);
  // Every later load or instantiation of the key fails with AssetLoadFailed carrying `message`.
  void FailKey(const std::string& key, std::string message);
  void ClearFailure(const std::string& key);

 private:
  struct Entry {
    std::shared_ptr<const PrefabAsset> prefab;
    std::shared_ptr<const SpriteAsset> sprite;
    std::shared_ptr<const SpriteAtlasAsset> atlas;
    std::shared_ptr<const AudioClipAsset> audio;
    std::shared_ptr<const TextAsset> text;
    std::shared_ptr<const void> Get(AssetKind kind) const;
  };
  struct Instance {
    Ref<GameObject> object;
    std::string key;
  };

  Task<std::shared_ptr<const void>> LoadAny(std::string key, AssetKind kind);
  std::shared_ptr<const void> LoadAnyNow(const std::string& key, AssetKind kind);
  std::shared_ptr<const void> Resolve(const std::string& key, AssetKind kind);
  std::shared_ptr<const TextAsset> FindText(const std::string& name, std::vector<std::filesystem::path>* tried);
  std::vector<std::string> MembersOf(const std::string& label, AssetKind kind) const;
  Task<void> Wait(const std::string& key) const;
  void ThrowIfFailing(const std::string& key) const;
  std::filesystem::path FromContent(const std::filesystem::path& path) const;
  Entry& EntryFor(const std::string& key);
  void PruneInstances() const;

  std::filesystem::path content_;
  std::map<std::string, Entry> entries_;
  std::map<std::string, std::vector<std::string>> labels_;
  std::map<std::string, std::shared_ptr<const TextAsset>> textCache_;
  std::map<std::string, int> references_;
  std::map<std::string, int> loadsStarted_;
  mutable std::vector<Instance> instances_;
  LoadLatency defaultLatency_ = LoadLatency::Frames(1);
  std::map<std::string, LoadLatency> latencies_;
  std::map<std::string, std::string> failures_;
};

namespace detail {
template <class T>
Task<void> LoadLabelMember(Task<std::shared_ptr<const T>> load,
                           std::shared_ptr<std::vector<std::shared_ptr<const T>>> results, size_t index,
                           Assets::PerAsset<T> perAsset) {
  auto asset = co_await load;
  (*results)[index] = asset;
  if (perAsset) perAsset(asset);
}
}  // namespace detail

template <class T>
Task<std::vector<std::shared_ptr<const T>>> Assets::LoadAssetsAsync(std::string label, PerAsset<T> perAsset) {
  const std::vector<std::string> keys = MembersOf(label, AssetTraits<T>::kind);
  auto results = std::make_shared<std::vector<std::shared_ptr<const T>>>(keys.size());
  std::vector<Task<void>> members;
  members.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i)
    members.push_back(detail::LoadLabelMember<T>(LoadAssetAsync<T>(keys[i]), results, i, perAsset));
  std::exception_ptr first;
  for (auto& m : members) {
    try {
      co_await m;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  co_return std::move(*results);
}

}  // namespace eng
