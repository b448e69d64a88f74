/*
 * Keeps a registry in which a key holds at most one asset of each kind, and hands those assets
 * out. The Register methods check an asset, resolve its path against the content folder and fill
 * the key's slot. A load validates the key, counts the attempt, resolves the asset, waits out any
 * latency, applies a forced failure and only then counts a reference. Prefab instances are tracked
 * in a list of their own, and texts can also come from files, which are cached after the first
 * read.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/config/DataFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace eng {

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Prefab:
      return "prefab";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::SpriteAtlas:
      return "sprite atlas";
    case AssetKind::AudioClip:
      return "audio clip";
    case AssetKind::Text:
      return "text";
  }
  // Reached only by a value outside the enum.
  return "asset";
}

namespace {

// Contains and the error text in Resolve loop over this list, so a new AssetKind has to be added
// here as well.
constexpr AssetKind kKinds[] = {AssetKind::Prefab, AssetKind::Sprite, AssetKind::SpriteAtlas, AssetKind::AudioClip,
                                AssetKind::Text};

// The file's bytes, or nullopt when it cannot be opened.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read that breaks off midway also gives nullopt, so callers never see part of a file.
  if (in.bad()) return std::nullopt;
  return data;
}

std::string JoinPaths(const std::vector<fs::path>& paths) {
  std::string out;
  for (const auto& p : paths) {
    if (!out.empty()) out += ", ";
    out += p.string();
  }
  return out;
}

std::string WithoutBom(std::string text) {
  // Drops a UTF-8 byte order mark, which would otherwise be the first characters of the text.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

}  // namespace

// Erases the type but shares ownership. A null result means the key holds nothing of that kind, so
// callers must cast back to the kind they asked for.
std::shared_ptr<const void> Assets::Entry::Get(AssetKind kind) const {
  switch (kind) {
    case AssetKind::Prefab:
      return prefab;
    case AssetKind::Sprite:
      return sprite;
    case AssetKind::SpriteAtlas:
      return atlas;
    case AssetKind::AudioClip:
      return audio;
    case AssetKind::Text:
      return text;
  }
  return nullptr;
}

Assets::Assets(Engine&) : content_(DataFolders::FindContentFolder({})) {}

Assets::~Assets() = default;

void Assets::SetContentPath(const fs::path& folder) {
  std::error_code ec;
  // The error_code overload reports a failed check as false, so it ends in this exception too.
  if (!fs::is_directory(folder, ec))
    throw std::invalid_argument(fmt::format("Assets: content folder {} does not exist", folder.string()));
  content_ = fs::absolute(folder).lexically_normal();
  // Forgets texts read from files, so the next lookup goes to disk. Sprites and clips registered
  // earlier keep the paths they were given then.
  textCache_.clear();
}

fs::path Assets::FromContent(const fs::path& path) const {
  // An empty path means "no file" and must stay empty; joined, it would name the content folder
  // itself.
  if (path.empty() || path.is_absolute()) return path;
  return (content_ / path).lexically_normal();
}

// ---- Registration --------------------------------------------------------------

Assets::Entry& Assets::EntryFor(const std::string& key) {
  ValidateAssetKey(key);
  // Creates the entry when it is new. An entry whose slots are all empty still counts as absent in
  // Contains and Resolve.
  return entries_[key];
}

namespace {
template <class P>
void Store(P& slot, P value, const std::string& key, AssetKind kind) {
  // A second registration throws and the first asset stays. Different kinds may share one key,
  // since each has its own slot.
  if (slot)
    throw std::invalid_argument(
        fmt::format("Assets: a {} is already registered under key '{}'", AssetKindName(kind), key));
  slot = std::move(value);
}
}  // namespace

void Assets::RegisterPrefab(const std::string& key, PrefabAsset::Builder builder) {
  if (!builder) throw std::invalid_argument(fmt::format("Assets: prefab '{}' has no builder", key));
  auto& e = EntryFor(key);
  Store(e.prefab, std::make_shared<const PrefabAsset>(PrefabAsset{key, std::move(builder)}), key, AssetKind::Prefab);
}

void Assets::RegisterSprite(SpriteAsset sprite) {
  if (sprite.width <= 0 || sprite.height <= 0)
    throw std::invalid_argument(fmt::format("Assets: sprite '{}' has size {}x{}; both must be above 0", sprite.key,
                                            sprite.width, sprite.height));
  // Written as a negation so that NaN is refused as well.
  if (!(sprite.pixelsPerUnit > 0))
    throw std::invalid_argument(fmt::format("Assets: sprite '{}' needs pixelsPerUnit above 0", sprite.key));
  auto& e = EntryFor(sprite.key);
  sprite.path = FromContent(sprite.path);
  std::error_code ec;
  // Decided once, at registration; a file that appears later does not change the flag.
  sprite.placeholder = sprite.path.empty() || !fs::is_regular_file(sprite.path, ec);
  // Copied because the sprite is moved from in the next statement, which still needs the key.
  const std::string key = sprite.key;
  Store(e.sprite, std::make_shared<const SpriteAsset>(std::move(sprite)), key, AssetKind::Sprite);
}

void Assets::RegisterAtlas(const std::string& name, std::vector<SpriteAsset> sprites) {
  // All sprites are checked before the atlas is stored. They are reachable through the atlas and
  // get no keys of their own.
  for (auto& s : sprites) {
    if (s.key.empty())
      throw std::invalid_argument(fmt::format("Assets: atlas '{}' holds a sprite without a name", name));
    if (s.width <= 0 || s.height <= 0)
      throw std::invalid_argument(fmt::format("Assets: sprite '{}' of atlas '{}' has size {}x{}; both must be above 0",
                                              s.key, name, s.width, s.height));
    s.path = FromContent(s.path);
    std::error_code ec;
    s.placeholder = s.path.empty() || !fs::is_regular_file(s.path, ec);
  }
  auto& e = EntryFor(name);
  Store(e.atlas, std::make_shared<const SpriteAtlasAsset>(name, std::move(sprites)), name, AssetKind::SpriteAtlas);
}

void Assets::RegisterAudioClip(AudioClipAsset clip) {
  // A length of 0 is accepted here, while NaN and infinity are not.
  if (!std::isfinite(clip.length) || clip.length < 0)
    throw std::invalid_argument(
        fmt::format("Assets: audio clip '{}' has length {}; it must be >= 0 s", clip.key, clip.length));
  auto& e = EntryFor(clip.key);
  clip.path = FromContent(clip.path);
  const std::string key = clip.key;
  Store(e.audio, std::make_shared<const AudioClipAsset>(std::move(clip)), key, AssetKind::AudioClip);
}

void Assets::RegisterText(const std::string& key, std::string text) {
  auto& e = EntryFor(key);
  Store(e.text, std::make_shared<const TextAsset>(TextAsset{key, std::move(text), {}}), key, AssetKind::Text);
  textCache_.erase(key);
}

void Assets::AddLabel(const std::string& label, const std::string& key) {
  ValidateAssetKey(label, "label");
  ValidateAssetKey(key);
  // Labels can therefore only be added after the asset; text files that are not registered do not
  // count.
  if (!Contains(key))
    throw AssetNotFound(key, fmt::format("Cannot label '{}' with '{}': nothing is stored under that key", key, label));
  auto& keys = labels_[label];
  // Adding the same key twice changes nothing, and the keys keep the order in which they were
  // added.
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void Assets::LoadCatalog(const fs::path& file) { AssetCatalog::Load(*this, file); }

bool Assets::Contains(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  for (AssetKind k : kKinds)
    if (it->second.Get(k)) return true;
  return false;
}

std::vector<std::string> Assets::PrefabKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : entries_)
    if (entry.prefab) keys.push_back(key);
  return keys;
}

std::vector<std::string> Assets::KeysWithLabel(const std::string& label) const {
  auto it = labels_.find(label);
  // An unknown label gives an empty list here, while MembersOf throws for it.
  return it == labels_.end() ? std::vector<std::string>{} : it->second;
}

// ---- Locations ----------------------------------------------------------------------

std::vector<AssetLocation> Assets::LocationsOf(const std::string& keyOrLabel) const {
  std::vector<AssetLocation> out;
  auto add = [&](const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    const Entry& e = it->second;
    auto push = [&](AssetKind kind, const fs::path& path) {
      // An asset without a file is located by its key: a prefab "Coin" gets "code:Coin".
      AssetLocation loc{key, kind, path.empty() ? "code:" + key : path.string()};
      // A name can be both a key and a label, and a label may list its own name, so the same
      // location can turn up twice.
      if (std::find(out.begin(), out.end(), loc) == out.end()) out.push_back(std::move(loc));
    };
    if (e.prefab) push(AssetKind::Prefab, {});
    if (e.sprite) push(AssetKind::Sprite, e.sprite->path);
    if (e.atlas) push(AssetKind::SpriteAtlas, {});
    if (e.audio) push(AssetKind::AudioClip, e.audio->path);
    if (e.text) push(AssetKind::Text, {});
  };
  // The asset stored under the name itself comes first, followed by the label's members in their
  // order.
  add(keyOrLabel);
  if (auto it = labels_.find(keyOrLabel); it != labels_.end())
    for (const auto& key : it->second) add(key);
  return out;
}

std::vector<std::string> Assets::MembersOf(const std::string& label, AssetKind kind) const {
  ValidateAssetKey(label, "label");
  std::vector<std::string> keys;
  if (auto it = labels_.find(label); it != labels_.end())
    for (const auto& key : it->second)
      if (auto e = entries_.find(key); e != entries_.end() && e->second.Get(kind)) keys.push_back(key);
  if (keys.empty()) throw AssetNotFound(label, fmt::format("No {} carries the label '{}'", AssetKindName(kind), label));
  return keys;
}

// ---- Loading ------------------------------------------------------------------------

std::shared_ptr<const void> Assets::Resolve(const std::string& key, AssetKind kind) {
  // Texts take their own way because they may exist only as files; the paths tried go into the
  // message.
  if (kind == AssetKind::Text) {
    std::vector<fs::path> tried;
    if (auto text = FindText(key, &tried)) return text;
    throw AssetNotFound(key, fmt::format("No text under key '{}' (looked for {})", key, JoinPaths(tried)));
  }
  auto it = entries_.find(key);
  if (it != entries_.end())
    if (auto asset = it->second.Get(kind)) return asset;
  // Tells a wrong kind from an unknown key. Asking for a sprite under an atlas's key reports that
  // it holds a sprite atlas.
  std::vector<std::string> held;
  if (it != entries_.end())
    for (AssetKind k : kKinds)
      if (it->second.Get(k)) held.emplace_back(AssetKindName(k));
  if (held.empty()) throw AssetNotFound(key, fmt::format("Unknown asset key '{}'", key));
  throw AssetNotFound(key, fmt::format("No {} under asset key '{}' (it holds: {})", AssetKindName(kind), key,
                                       fmt::join(held.begin(), held.end(), ", ")));
}

Task<void> Assets::Wait(const std::string& key) const {
  auto it = latencies_.find(key);
  // A latency set for the key replaces the default; the two are not added.
  const LoadLatency latency = it != latencies_.end() ? it->second : defaultLatency_;
  if (latency.IsImmediate()) co_return;
  if (latency.unit == LoadLatency::Unit::Frames)
    co_await DelayFrame(static_cast<int>(std::ceil(latency.amount)));
  else
    co_await Delay(latency.amount, TimeKind::Unscaled);
}

void Assets::ThrowIfFailing(const std::string& key) const {
  if (auto it = failures_.find(key); it != failures_.end())
    throw AssetLoadFailed(key, fmt::format("Loading asset '{}' failed: {}", key, it->second));
}

// Takes the key by value because the coroutine still uses it after the wait, when a caller's
// string may be gone.
Task<std::shared_ptr<const void>> Assets::LoadAny(std::string key, AssetKind kind) {
  ValidateAssetKey(key);
  // Counts attempts, including those that fail further down; only an invalid key is not counted.
  ++loadsStarted_[key];
  // Resolved before the wait, so an unknown key fails without delay and the pointer keeps the
  // asset alive meanwhile.
  std::shared_ptr<const void> asset = Resolve(key, kind);
  co_await Wait(key);
  // Checked after the wait, so a forced failure arrives as late as a success would, and leaves no
  // reference behind.
  ThrowIfFailing(key);
  ++references_[key];
  co_return asset;
}

// Same steps as LoadAny without the wait; a latency set for the key has no effect here.
std::shared_ptr<const void> Assets::LoadAnyNow(const std::string& key, AssetKind kind) {
  ValidateAssetKey(key);
  ++loadsStarted_[key];
  std::shared_ptr<const void> asset = Resolve(key, kind);
  ThrowIfFailing(key);
  ++references_[key];
  return asset;
}

Task<GameObject*> Assets::InstantiateAsync(std::string key, Transform* parent) {
  ValidateAssetKey(key);
  ++loadsStarted_[key];
  auto prefab = std::static_pointer_cast<const PrefabAsset>(Resolve(key, AssetKind::Prefab));
  // Remembered because an empty parentRef after the wait could mean either "no parent given" or
  // "parent destroyed".
  const bool hadParent = parent != nullptr;
  Ref<Transform> parentRef(parent);
  co_await Wait(key);
  ThrowIfFailing(key);
  if (hadParent && !parentRef)
    throw MissingReference(fmt::format("The parent of '{}' was destroyed before the instance arrived", key));
  GameObject& go = prefab->Instantiate(parentRef.TryGet());
  // Instances are counted through this list and not in references_, so they are given back with
  // ReleaseInstance, not Release.
  instances_.push_back({Ref<GameObject>(go), key});
  co_return &go;
}

void Assets::PruneInstances() const {
  // Objects destroyed by other means leave dead references behind. The methods that search or
  // count the list sweep them out first.
  std::erase_if(instances_, [](const Instance& i) { return !i.object; });
}

bool Assets::Release(const std::string& key) {
  auto it = references_.find(key);
  if (it == references_.end() || it->second <= 0) {
    Log::Warning("[Assets] Release('{}'): the key holds no loaded reference", key);
    return false;
  }
  // After two loads, two releases return true and the third warns. The registry keeps its own
  // pointer, so the asset can still be loaded at 0.
  if (--it->second == 0) references_.erase(it);
  return true;
}

bool Assets::ReleaseInstance(GameObject& instance) {
  PruneInstances();
  Ref<GameObject> ref(instance);
  auto it = std::find_if(instances_.begin(), instances_.end(), [&](const Instance& i) { return i.object == ref; });
  // Objects that InstantiateAsync did not create are refused and left alive.
  if (it == instances_.end()) return false;
  // Taken off the list before Destroy, so code that runs during the destruction no longer finds it
  // as an instance.
  instances_.erase(it);
  Destroy(instance);
  return true;
}

bool Assets::IsInstance(const GameObject& object) const {
  PruneInstances();
  return std::any_of(instances_.begin(), instances_.end(),
                     [&](const Instance& i) { return i.object.TryGet() == &object; });
}

int Assets::ReferenceCount(const std::string& key) const {
  PruneInstances();
  // Adds loaded references and live instances: 2 loads and 3 instances give 5.
  int count = 0;
  if (auto it = references_.find(key); it != references_.end()) count += it->second;
  for (const auto& i : instances_)
    if (i.key == key) ++count;
  return count;
}

int Assets::LoadsStarted(const std::string& key) const {
  auto it = loadsStarted_.find(key);
  return it == loadsStarted_.end() ? 0 : it->second;
}

// ---- Texts and streaming assets -------------------------------------------------------

std::shared_ptr<const TextAsset> Assets::FindText(const std::string& name, std::vector<fs::path>* tried) {
  ValidateAssetKey(name, "resource name");
  // A text registered in code wins over a file of the same name, even one already cached.
  if (auto it = entries_.find(name); it != entries_.end() && it->second.text) return it->second.text;
  if (auto it = textCache_.find(name); it != textCache_.end()) return it->second;
  // The first extension that exists wins, so "Texts/NameList" is read from NameList.json even when
  // a .txt lies beside it.
  for (const char* ext : {".json", ".txt", ".hla"}) {
    fs::path file = ResourcesPath() / (name + ext);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      if (tried) tried->push_back(file);
      continue;
    }
    auto data = ReadFile(file);
    // A file that exists but cannot be read ends the search; the later extensions are not tried.
    if (!data) throw AssetLoadFailed(name, fmt::format("Cannot read text resource '{}' from {}", name, file.string()));
    auto text = std::make_shared<const TextAsset>(TextAsset{name, WithoutBom(std::move(*data)), file});
    // Later changes to the file go unseen until SetContentPath clears the cache. Misses are not
    // cached, so a file added later is found.
    textCache_[name] = text;
    return text;
  }
  return nullptr;
}

std::string Assets::LoadText(const std::string& name) {
  std::vector<fs::path> tried;
  if (auto text = FindText(name, &tried)) return text->text;
  throw AssetNotFound(name, fmt::format("No text resource '{}' (looked for {})", name, JoinPaths(tried)));
}

std::optional<std::string> Assets::TryLoadText(const std::string& name) {
  // Only a missing text gives nullopt; an invalid name or an unreadable file still throws.
  if (auto text = FindText(name, nullptr)) return text->text;
  return std::nullopt;
}

fs::path Assets::StreamingAssetPath(const std::string& name) const {
  // Must run before the join, since an absolute name would replace the folder and ".." would climb
  // out of it.
  ValidateAssetKey(name, "streaming asset name");
  return StreamingAssetsPath() / name;
}

std::vector<std::uint8_t> Assets::ReadStreamingAsset(const std::string& name) const {
  const fs::path file = StreamingAssetPath(name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    throw AssetNotFound(name, fmt::format("No streaming asset '{}' ({} does not exist)", name, file.string()));
  auto data = ReadFile(file);
  if (!data) throw AssetLoadFailed(name, fmt::format("Cannot read streaming asset '{}' from {}", name, file.string()));
  // The bytes are returned as stored, byte order mark included, and are read anew on each call.
  return std::vector<std::uint8_t>(data->begin(), data->end());
}

// ---- Test hooks ---------------------------------------------------------------------

namespace {
void CheckLatency(const LoadLatency& latency) {
  // NaN needs the isfinite test, because comparing it with 0 is false. An amount of 0 is allowed.
  if (!std::isfinite(latency.amount) || latency.amount < 0)
    throw std::invalid_argument(fmt::format("Assets: latency {} must be a number >= 0", latency.amount));
}
}  // namespace

void Assets::SetDefaultLatency(LoadLatency latency) {
  CheckLatency(latency);
  defaultLatency_ = latency;
}

void Assets::SetLatency(const std::string& key, LoadLatency latency) {
  ValidateAssetKey(key);
  CheckLatency(latency);
  latencies_[key] = latency;
}

// The key falls back to the default latency.
void Assets::ClearLatency(const std::string& key) { latencies_.erase(key); }

void Assets::FailKey(const std::string& key, std::string message) {
  ValidateAssetKey(key);
  // Affects LoadAny, LoadAnyNow and InstantiateAsync, but not LoadText. The key need not exist,
  // though an unknown one still fails as not found, because Resolve runs first.
  failures_[key] = std::move(message);
}

void Assets::ClearFailure(const std::string& key) { failures_.erase(key); }

}  // namespace eng
