/*
 * Loads a catalogue of user profiles from a JSON text resource and answers random, id, country and
 * gender lookups on it. The lookups call EnsureLoaded, so the first one triggers the load. The
 * profiles live in _users, and the id map and both group caches hold pointers into that vector, so
 * it must not grow or be reordered once BuildCaches has run. The pointers and lists handed to
 * callers depend on the same storage and are invalid after ReloadUserData.
 */
#include "game/raids/RandomUserManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <unicode/uchar.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <numeric>

namespace {

// The order must match the member list in Field below, since both are read with the same index. A
// new field has to be added at the same place in both, or values end up in the wrong member.
constexpr const char* kFields[] = {"id",    "gender",  "firstName",    "lastName",    "email",
                                   "phone", "country", "pictureThumb", "pictureLarge"};

std::string* Field(RandomUserManager::SlimUser& user, std::size_t i) {
  std::string* fields[] = {&user.id,    &user.gender,  &user.firstName,    &user.lastName,    &user.email,
                           &user.phone, &user.country, &user.pictureThumb, &user.pictureLarge};
  return fields[i];
}

// Takes a whole UTF-8 character, not a byte, so an initial such as "É" is not cut in half.
std::string FirstCharacter(const std::string& text) {
  return text.empty() ? std::string() : text.substr(0, eng::Utf8CharLength(text, 0));
}

}  // namespace

// ---- Profiles ---------------------------------------------------------------------------------

const std::string& RandomUserManager::SlimUser::GetFullName() const {
  // Built on first use and then kept, so a later change to either name does not show up here. The
  // returned reference lives as long as the user object.
  if (!_cachedFullName) _cachedFullName = firstName + " " + lastName;
  return *_cachedFullName;
}

const std::string& RandomUserManager::SlimUser::GetInitials() const {
  if (!_cachedInitials) _cachedInitials = FirstCharacter(firstName) + ". " + FirstCharacter(lastName) + ".";
  return *_cachedInitials;
}

// A missing or null field leaves the member as it is. A value of another type, such as a numeric
// id, throws, and that makes the load of the whole catalogue fail.
void from_json(const nlohmann::json& j, RandomUserManager::SlimUser& user) {
  if (!j.is_object()) throw std::invalid_argument("a user is not an object: " + j.dump());
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    auto it = j.find(kFields[i]);
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string())
      throw std::invalid_argument(std::string("the user field \"") + kFields[i] + "\" is not a text: " + it->dump());
    *Field(user, i) = it->get<std::string>();
  }
}

void to_json(nlohmann::json& j, const RandomUserManager::SlimUser& user) {
  j = nlohmann::json::object();
  // The cast only lets Field serve both directions; the user is read here and not changed.
  auto& copy = const_cast<RandomUserManager::SlimUser&>(user);
  for (std::size_t i = 0; i < std::size(kFields); ++i) j[kFields[i]] = *Field(copy, i);
}

void from_json(const nlohmann::json& j, RandomUserManager::SlimUserWrapper& wrapper) {
  if (!j.is_object()) throw std::invalid_argument("the catalogue is not a JSON object");
  wrapper.users.clear();
  auto it = j.find("users");
  // A catalogue without the list, or with null in its place, is valid and simply has no users.
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) throw std::invalid_argument("\"users\" is not a list");
  wrapper.users = it->get<std::vector<RandomUserManager::SlimUser>>();
}

// ---- Loading ----------------------------------------------------------------------------------

RandomUserManager::RandomUserManager() : _random(eng::Random::Shared().NextUInt()) {}

// Does nothing once loaded. A missing or unreadable catalogue leaves _isLoaded false, so each
// later lookup tries again and logs the error again. A valid but empty catalogue does count as
// loaded, and lookups then find nobody.
void RandomUserManager::LoadUserData() {
  if (_isLoaded) return;
  std::optional<std::string> text = eng::Engine::Get().Service<eng::Assets>().TryLoadText(RESOURCE_PATH);
  if (!text) {
    eng::Log::Error(std::string("[RandomUserManager] The user catalogue \"") + RESOURCE_PATH +
                    "\" is missing: build it first (content/Resources/" + RESOURCE_PATH + ".json)");
    return;
  }
  try {
    SlimUserWrapper wrapper = nlohmann::json::parse(*text).get<SlimUserWrapper>();
    Clear();
    // The users must reach their final place before BuildCaches runs, because it stores the
    // addresses of the elements.
    _users = std::move(wrapper.users);
    BuildCaches();
    _isLoaded = true;
    eng::Log::Info("✅ RandomUser loaded: {0} users", _users.size());
  } catch (const std::exception& e) {
    // Also covers a failure partway through BuildCaches, so no half-filled map is left behind.
    Clear();
    eng::Log::Error(std::string("❌ Failed to parse random_users.json: ") + e.what());
  }
}

void RandomUserManager::EnsureLoaded() {
  if (!_isLoaded) LoadUserData();
}

void RandomUserManager::ReloadUserData() {
  Clear();
  // Without this reset LoadUserData would return at once and leave the manager empty.
  _isLoaded = false;
  LoadUserData();
}

void RandomUserManager::Clear() {
  _userIdMap.clear();
  _countryCache.clear();
  _genderCache.clear();
  _users.clear();
}

// Lowers the text one code point at a time, so "KOREA" and "Korea" share the key "korea". The loop
// has no step of its own: DecodeUtf8 moves the index past the character it read. Storing and
// looking up must both go through this method, or they would miss each other.
std::string RandomUserManager::GroupKey(const std::string& text) {
  std::string key;
  for (std::size_t i = 0; i < text.size();)
    eng::AppendUtf8(key, static_cast<char32_t>(u_tolower(static_cast<UChar32>(eng::DecodeUtf8(text, i)))));
  return key;
}

void RandomUserManager::BuildCaches() {
  for (const SlimUser& user : _users) {
    // When two users share an id, the later one wins in the map; both remain in the list and in
    // their groups. Ids keep their exact case, unlike countries and genders.
    if (!user.id.empty()) _userIdMap[user.id] = &user;
    if (!user.country.empty()) _countryCache[GroupKey(user.country)].push_back(&user);
    if (!user.gender.empty()) _genderCache[GroupKey(user.gender)].push_back(&user);
  }
}

// ---- Lookups ----------------------------------------------------------------------------------

const RandomUserManager::SlimUser* RandomUserManager::Pick(const UserList& list) {
  if (list.empty()) return nullptr;
  // The upper bound is the size, so this relies on Range leaving it out; the empty list is handled
  // above because it has no valid index.
  return list[static_cast<std::size_t>(_random.Range(0, static_cast<int>(list.size())))];
}

const RandomUserManager::SlimUser* RandomUserManager::GetRandomUser() {
  EnsureLoaded();
  if (_users.empty()) return nullptr;
  return &_users[static_cast<std::size_t>(_random.Range(0, static_cast<int>(_users.size())))];
}

// With duplicates allowed, makes independent draws and always returns the full count if there are
// any users. Without them, a request larger than the catalogue returns all users in catalogue
// order, with a warning. No users, or a count of zero or less, gives an empty list.
RandomUserManager::UserList RandomUserManager::GetRandomUsers(int count, bool allowDuplicates) {
  EnsureLoaded();
  UserList result;
  const int n = static_cast<int>(_users.size());
  if (n == 0 || count <= 0) return result;
  if (allowDuplicates) {
    for (int i = 0; i < count; ++i) result.push_back(&_users[static_cast<std::size_t>(_random.Range(0, n))]);
    return result;
  }
  if (n < count) {
    eng::Log::Warning("⚠️ Requested {0} unique users but only {1} available. Returning all users.", count, n);
    for (const SlimUser& user : _users) result.push_back(&user);
    return result;
  }
  // A shuffle stopped after count steps: each step swaps a random entry from the part not yet used
  // into place i, so no user comes twice. With 5 users, drawing j = 3 and then j = 3 again turns 0
  // 1 2 3 4 into 3 1 2 0 4 and then 3 0 2 1 4, which picks users 3 and 0. Shuffling indexes leaves
  // _users in order, so the cached pointers stay right.
  std::vector<int> indexes(static_cast<std::size_t>(n));
  std::iota(indexes.begin(), indexes.end(), 0);
  for (int i = 0; i < count; ++i) {
    const int j = _random.Range(i, n);
    std::swap(indexes[static_cast<std::size_t>(i)], indexes[static_cast<std::size_t>(j)]);
    result.push_back(&_users[static_cast<std::size_t>(indexes[static_cast<std::size_t>(i)])]);
  }
  return result;
}

const RandomUserManager::SlimUser* RandomUserManager::FindUserById(const std::string& userId) {
  EnsureLoaded();
  if (userId.empty()) return nullptr;
  auto it = _userIdMap.find(userId);
  return it == _userIdMap.end() ? nullptr : it->second;
}

// Ignores case through GroupKey. An unknown or empty country gives the shared empty list, so the
// reference is valid in each case; the list is the cache itself, not a copy.
const RandomUserManager::UserList& RandomUserManager::GetUsersByCountry(const std::string& country) {
  EnsureLoaded();
  if (country.empty()) return _empty;
  auto it = _countryCache.find(GroupKey(country));
  return it == _countryCache.end() ? _empty : it->second;
}

const RandomUserManager::UserList& RandomUserManager::GetUsersByGender(const std::string& gender) {
  EnsureLoaded();
  if (gender.empty()) return _empty;
  auto it = _genderCache.find(GroupKey(gender));
  return it == _genderCache.end() ? _empty : it->second;
}

// Null when nobody matches, since Pick gets the empty list.
const RandomUserManager::SlimUser* RandomUserManager::GetRandomUserByCountry(const std::string& country) {
  return Pick(GetUsersByCountry(country));
}

const RandomUserManager::SlimUser* RandomUserManager::GetRandomUserByGender(const std::string& gender) {
  return Pick(GetUsersByGender(gender));
}
