/*
 * Turns a key into a sprite by trying its sources in turn: the registered sprites, then the
 * declared art file or the atlases, and in Get a placeholder at last. Results for declared art,
 * found or not, are kept in resolved_ until SetArtFolder or AddArt drops them. The atlas list is
 * also the search order, and labels refer to atlases by name only. Listeners and request handlers
 * take ids from one shared counter and are called from a copy of their list.
 */
#include "engine/ui/SpriteRegistry.h"

#include "engine/assets/AssetKey.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace eng {

SpriteRegistry& SpriteRegistry::Get() { return Engine::Get().Service<SpriteRegistry>(); }

void SpriteRegistry::Register(SpritePtr sprite) {
  if (!sprite) throw std::invalid_argument("SpriteRegistry::Register: the sprite is null");
  if (sprite->name.empty()) throw std::invalid_argument("SpriteRegistry::Register: the sprite has no name");
  const std::string key = sprite->name;
  sprites_[key] = std::move(sprite);
}

void SpriteRegistry::Unregister(std::string_view key) {
  if (auto it = sprites_.find(key); it != sprites_.end()) sprites_.erase(it);
}

SpritePtr SpriteRegistry::Find(std::string_view key) const {
  auto it = sprites_.find(key);
  return it == sprites_.end() ? nullptr : it->second;
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes must match first, as std::equal reads as many characters of b as a has. The casts
  // are needed because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool SpriteRegistry::IsArtKey(std::string_view key) {
  return IsFileNameKey(key);
}

void SpriteRegistry::SetArtFolder(std::filesystem::path folder) {
  artFolder_ = std::move(folder);
  // Kept misses go too, so a key whose file was absent under the old folder is looked for again.
  resolved_.clear();
}

void SpriteRegistry::AddArt(const std::string& key, const std::string& group, Vector2 size, Vector4 border) {
  if (!IsArtKey(key)) throw std::invalid_argument("SpriteRegistry::AddArt: \"" + key + "\" cannot name an art file");
  // The group becomes a step of the file's path, so it has to pass the same test as the key.
  if (!IsArtKey(group))
    throw std::invalid_argument("SpriteRegistry::AddArt: the group of \"" + key + "\" must be a folder name, got \"" +
                                group + "\"");
  if (!(size.x > 0.f && size.y > 0.f) || !std::isfinite(size.x) || !std::isfinite(size.y))
    throw std::invalid_argument("SpriteRegistry::AddArt: \"" + key + "\" needs a positive size");
  art_[key] = ArtEntry{group, size, border};
  // Drops this key's kept result, which may be a null or a sprite with the old size and border.
  resolved_.erase(key);
}

std::filesystem::path SpriteRegistry::ArtFile(std::string_view key) const {
  auto it = art_.find(key);
  if (it == art_.end() || artFolder_.empty()) return {};
  // Key "coin" in group "icons" gives icons/coin.svg under the art folder. The suffix is appended
  // to the string, so key "a.b" gives a.b.svg.
  return artFolder_ / it->second.group / (std::string(key) + ".svg");
}

SpritePtr SpriteRegistry::ResolveArt(std::string_view key) {
  if (!IsArtKey(key)) return nullptr;
  if (art_.count(key)) {
    auto it = resolved_.find(key);
    if (it == resolved_.end()) {
      // Stays null when no folder is set or the file is absent. That null is kept as well, so a
      // file added later goes unseen until SetArtFolder or AddArt drops it.
      SpritePtr found;
      const std::filesystem::path file = ArtFile(key);
      std::error_code ec;
      // With the error_code overload a path that cannot be examined counts as no file instead of
      // throwing.
      if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        const ArtEntry& e = art_.find(key)->second;
        // Make returns a const sprite, so a copy is taken to set the border before it is shared.
        auto s = std::make_shared<Sprite>(*Sprite::Make(std::string(key), e.size, {0.5f, 0.5f}, 100.f, file.string()));
        s->border = e.border;
        found = std::move(s);
      }
      it = resolved_.emplace(std::string(key), std::move(found)).first;
    }
    return it->second;
  }
  // Atlases register later than widgets may ask, so they are searched on every request.
  for (const auto& atlas : atlases_) {
    // One atlas is tried by exact name, then without case, before the next: for "coin", an earlier
    // atlas holding "Coin" beats a later one holding "coin".
    if (SpritePtr s = atlas->GetSprite(key); s && !s->placeholder && !s->texture.empty()) return s;
    for (const SpritePtr& s : atlas->Sprites())
      if (s && !s->placeholder && !s->texture.empty() && SameIgnoringCase(s->name, key)) return s;
  }
  return nullptr;
}

void SpriteRegistry::Note(std::string_view key) {
  if (!key.empty() && requested_.find(key) == requested_.end()) requested_.emplace(key);
}

SpritePtr SpriteRegistry::FindDrawn(std::string_view key) {
  // A registered sprite settles the matter: without a texture it gives null, and neither art
  // entries nor atlases are tried.
  if (SpritePtr s = Find(key)) return !s->placeholder && !s->texture.empty() ? s : nullptr;
  Note(key);
  return ResolveArt(key);
}

SpritePtr SpriteRegistry::Get(std::string_view key) {
  if (key.empty()) throw std::invalid_argument("SpriteRegistry::Get: the sprite key is empty");
  if (SpritePtr s = Find(key)) return s;
  Note(key);
  if (SpritePtr s = ResolveArt(key)) return s;
  // Reached only after the other sources fail, so art that turns up later in an atlas wins over
  // the kept placeholder on the next call. Whoever holds the old pointer still has the
  // placeholder.
  auto it = placeholders_.find(key);
  if (it != placeholders_.end()) return it->second;
  SpritePtr p = Sprite::Placeholder(std::string(key));
  placeholders_.emplace(std::string(key), p);
  return p;
}

void SpriteRegistry::RegisterAtlas(SpriteAtlasPtr atlas) {
  if (!atlas) throw std::invalid_argument("SpriteRegistry::RegisterAtlas: the atlas is null");
  auto it = std::find_if(atlases_.begin(), atlases_.end(),
                         [&](const SpriteAtlasPtr& a) { return a->Name() == atlas->Name(); });
  // Replacing in place keeps the atlas's rank in the search order.
  if (it != atlases_.end())
    *it = atlas;
  else
    atlases_.push_back(atlas);
  // A copy, so a listener may add or remove listeners while it runs; one removed midway is still
  // called this time.
  auto listeners = registered_;
  for (auto& [id, fn] : listeners) {
    try {
      fn(atlas);
    } catch (const std::exception& e) {
      Log::Error("[SpriteRegistry] Atlas-registered listener failed for \"{}\": {}", atlas->Name(), e.what());
    }
  }
}

void SpriteRegistry::UnregisterAtlas(std::string_view name) {
  std::erase_if(atlases_, [&](const SpriteAtlasPtr& a) { return a->Name() == name; });
}

SpriteAtlasPtr SpriteRegistry::FindAtlas(std::string_view name) const {
  for (const auto& a : atlases_)
    if (a->Name() == name) return a;
  return nullptr;
}

std::vector<SpriteAtlasPtr> SpriteRegistry::Atlases() const { return atlases_; }

void SpriteRegistry::AddToLabel(const std::string& label, const std::string& atlasName) {
  if (label.empty() || atlasName.empty())
    throw std::invalid_argument("SpriteRegistry::AddToLabel: label \"" + label + "\" and atlas \"" + atlasName +
                                "\" must both be named");
  // The atlas need not be registered yet, since LoadLabel looks the name up when it runs.
  auto& names = labels_[label];
  if (std::find(names.begin(), names.end(), atlasName) == names.end()) names.push_back(atlasName);
}

void SpriteRegistry::LoadLabel(const std::string& label,
                               const std::function<void(const SpriteAtlasPtr&)>& onEach) const {
  auto it = labels_.find(label);
  if (it == labels_.end() || it->second.empty())
    throw std::invalid_argument("SpriteRegistry::LoadLabel: no atlas carries the label \"" + label + "\"");
  // Missing names are gathered rather than thrown at once, so the atlases that are there reach
  // onEach first. Missing A and B are listed as "A", "B".
  std::string missing;
  for (const std::string& name : it->second) {
    if (SpriteAtlasPtr atlas = FindAtlas(name)) {
      if (onEach) onEach(atlas);
    } else {
      missing += (missing.empty() ? "\"" : ", \"") + name + "\"";
    }
  }
  if (!missing.empty())
    throw std::runtime_error("SpriteRegistry::LoadLabel: atlases of label \"" + label +
                             "\" are not available: " + missing);
}

void SpriteRegistry::RequestAtlas(const std::string& tag, AtlasCallback callback) {
  if (!callback) throw std::invalid_argument("SpriteRegistry::RequestAtlas: the callback for \"" + tag + "\" is empty");
  if (SpriteAtlasPtr atlas = FindAtlas(tag)) {
    callback(atlas);
    return;
  }
  if (requestHandlers_.empty()) {
    Log::Warning("[SpriteRegistry] Atlas \"{}\" was requested but nothing provides atlases", tag);
    callback(nullptr);
    return;
  }
  auto handlers = requestHandlers_;
  // Each handler gets the same callback, so it may run more than once, or not at all if no handler
  // answers.
  for (auto& [id, fn] : handlers) fn(tag, callback);
}

int SpriteRegistry::AddAtlasRequestHandler(std::function<void(const std::string&, AtlasCallback)> handler) {
  if (!handler) throw std::invalid_argument("SpriteRegistry::AddAtlasRequestHandler: the handler is empty");
  requestHandlers_.emplace_back(nextId_, std::move(handler));
  // Returns the id just stored, then moves the counter on: the first is 1, the next 2, whichever
  // list they go to.
  return nextId_++;
}

void SpriteRegistry::RemoveAtlasRequestHandler(int id) {
  std::erase_if(requestHandlers_, [id](const auto& p) { return p.first == id; });
}

int SpriteRegistry::AddAtlasRegistered(std::function<void(const SpriteAtlasPtr&)> listener) {
  if (!listener) throw std::invalid_argument("SpriteRegistry::AddAtlasRegistered: the listener is empty");
  registered_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void SpriteRegistry::RemoveAtlasRegistered(int id) {
  std::erase_if(registered_, [id](const auto& p) { return p.first == id; });
}

}  // namespace eng
