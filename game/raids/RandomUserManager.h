#pragma once
// A catalogue of made-up user profiles from the text resource "random_users" ({"users": [...]},
// one SlimUser object each), with lookups by id, country and gender (both without regard to
// letter case; an empty value is in no group) and random picks from the manager's own generator.
// The catalogue is read once, on the first lookup; a missing resource is reported at every lookup
// until it exists, a text that does not parse leaves the manager unloaded with its error. The
// shipped catalogue carries no contact data (email, phone and pictures are empty) and nothing is
// ever fetched from the picture addresses.
#include "engine/core/Random.h"
#include "game/core/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

class RandomUserManager : public Singleton<RandomUserManager> {
 public:
  static constexpr const char* RESOURCE_PATH = "random_users";

  class SlimUser {
   public:
    std::string id;
    std::string gender;
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string phone;
    std::string country;
    std::string pictureThumb;
    std::string pictureLarge;

    // firstName + " " + lastName (made once).
    const std::string& GetFullName() const;
    // First letters as "A. L." (a missing name leaves its letter out; made once).
    const std::string& GetInitials() const;

   private:
    mutable std::optional<std::string> _cachedFullName;
    mutable std::optional<std::string> _cachedInitials;
  };

  struct SlimUserWrapper {
    std::vector<SlimUser> users;
  };

  using UserList = std::vector<const SlimUser*>;

  RandomUserManager();

  void LoadUserData();
  void EnsureLoaded();
  void ReloadUserData();

  const SlimUser* GetRandomUser();
  UserList GetRandomUsers(int count, bool allowDuplicates);
  const SlimUser* FindUserById(const std::string& userId);
  // The group itself (shared with the cache) or an empty list.
  const UserList& GetUsersByCountry(const std::string& country);
  const UserList& GetUsersByGender(const std::string& gender);
  const SlimUser* GetRandomUserByCountry(const std::string& country);
  const SlimUser* GetRandomUserByGender(const std::string& gender);

  const std::vector<SlimUser>& Users() const { return _users; }
  int UserCount() const { return static_cast<int>(_users.size()); }
  bool IsLoaded() const { return _isLoaded; }

 private:
  void BuildCaches();
  void Clear();
  static std::string GroupKey(const std::string& text);
  const SlimUser* Pick(const UserList& list);

  std::vector<SlimUser> _users;
  std::map<std::string, const SlimUser*> _userIdMap;
  std::map<std::string, UserList> _countryCache;
  std::map<std::string, UserList> _genderCache;
  eng::RandomGenerator _random;
  bool _isLoaded = false;
  UserList _empty;
};

void from_json(const nlohmann::json& j, RandomUserManager::SlimUser& user);
void to_json(nlohmann::json& j, const RandomUserManager::SlimUser& user);
void from_json(const nlohmann::json& j, RandomUserManager::SlimUserWrapper& wrapper);
