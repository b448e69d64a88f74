/*
 * Checks lookups, grouping, random picks and load failures of the random user manager. A lookup is
 * what triggers loading, so the tests first set the content folder, then look something up, and
 * only then read the loaded flag and the count. Tests that need known data write their own JSON
 * into the data folder, and a test that swaps the catalogue after a load calls ReloadUserData.
 */
#include "engine/assets/Assets.h"
#include "game/raids/RandomUserManager.h"
#include "tests/game/raids/RaidsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using eng::LogLevel;
using raids_test::RaidsTest;

class FakeUsers : public RaidsTest {
 protected:
  RandomUserManager& Manager() { return *RandomUserManager::Instance(); }
  // The catalogue file of a content folder of the test's own.
  void UseCatalogue(const std::string& json) {
    std::filesystem::create_directories(DataFolder() / "Resources");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // manager reads it.
    std::ofstream(DataFolder() / "Resources" / "random_users.json") << json;
    auto& assets = Engine().Service<eng::Assets>();
    assets.SetContentPath(DataFolder());
    // Without this, a second catalogue in the same test could be answered from the text read for
    // the first.
    assets.ClearTextCache();
  }
};

TEST_F(FakeUsers, ShippedCatalogueHoldsFiftyProfilesWithoutContactData) {
  RandomUserManager& m = Manager();
  ASSERT_NE(m.GetRandomUser(), nullptr);
  EXPECT_TRUE(m.IsLoaded());
  ASSERT_EQ(m.UserCount(), 50);
  EXPECT_TRUE(logs.Has(LogLevel::Info, "✅ RandomUser loaded: 50 users"));
  std::set<std::string> ids;
  for (const auto& u : m.Users()) {
    ids.insert(u.id);
    EXPECT_FALSE(u.firstName.empty());
    EXPECT_TRUE(u.email.empty() && u.phone.empty() && u.pictureThumb.empty() && u.pictureLarge.empty()) << u.id;
  }
  // Equal ids would collapse in the set, and a lookup by id could then reach only one of them.
  EXPECT_EQ(ids.size(), 50u);
}

TEST_F(FakeUsers, MissingCatalogueIsReportedAtEveryLookup) {
  Engine().Service<eng::Assets>().SetContentPath(DataFolder());
  RandomUserManager& m = Manager();
  EXPECT_EQ(m.GetRandomUser(), nullptr);
  EXPECT_TRUE(m.GetRandomUsers(3, true).empty());
  EXPECT_EQ(m.FindUserById("ru_001"), nullptr);
  EXPECT_TRUE(m.GetUsersByCountry("Japan").empty());
  EXPECT_FALSE(m.IsLoaded());
  // Four lookups give four errors: a failed load is tried and reported again each time, while
  // IsLoaded adds none.
  EXPECT_EQ(logs.Count("[RandomUserManager] The user catalogue \"random_users\" is missing", LogLevel::Error), 4);
}

TEST_F(FakeUsers, GroupsIgnoreLetterCaseAndEmptyValues) {
  UseCatalogue(R"({"users": [
    {"id": "1", "firstName": "Ana", "lastName": "Lee", "gender": "Female", "country": "Japan"},
    {"id": "2", "firstName": "", "lastName": "Park", "gender": "female", "country": "JAPAN"},
    {"id": "1", "firstName": "Ivo", "lastName": "Berg", "gender": "", "country": "Ísland"},
    {"id": "", "firstName": "Kai", "lastName": "", "gender": "MALE", "country": "ísland"}
  ]})");
  RandomUserManager& m = Manager();
  EXPECT_EQ(m.GetUsersByCountry("japan").size(), 2u);
  // Folding only ASCII letters would turn this into "Ísland" and miss the entry spelled "ísland",
  // giving 1 instead of 2.
  EXPECT_EQ(m.GetUsersByCountry("ÍSLAND").size(), 2u);
  EXPECT_EQ(&m.GetUsersByGender("FEMALE"), &m.GetUsersByGender("female"));  // the cached list itself
  EXPECT_EQ(m.GetUsersByGender("female").size(), 2u);
  // Ivo's gender is empty, yet an empty value forms no group; Kai's empty id is likewise not found
  // below.
  EXPECT_TRUE(m.GetUsersByGender("").empty());
  EXPECT_TRUE(m.GetUsersByCountry("Peru").empty());
  EXPECT_EQ(m.GetRandomUserByCountry("Peru"), nullptr);
  // Kai is the one male entry, so the random pick has a single possible answer.
  EXPECT_EQ(m.GetRandomUserByGender("male")->firstName, "Kai");
  // The later of two equal ids wins the lookup; both stay in the list.
  EXPECT_EQ(m.FindUserById("1")->firstName, "Ivo");
  EXPECT_EQ(m.UserCount(), 4);
  EXPECT_EQ(m.FindUserById(""), nullptr);
  EXPECT_EQ(m.Users()[0].GetFullName(), "Ana Lee");
  EXPECT_EQ(m.Users()[0].GetInitials(), "A. L.");
  // An empty name part keeps its dot, so "" and "Park" give ". P.".
  EXPECT_EQ(m.Users()[1].GetInitials(), ". P.");
  EXPECT_EQ(m.Users()[3].GetInitials(), "K. .");
}

TEST_F(FakeUsers, RandomPicksWithAndWithoutRepeats) {
  UseCatalogue(R"({"users": [{"id": "a"}, {"id": "b"}, {"id": "c"}]})");
  RandomUserManager& m = Manager();
  EXPECT_EQ(m.GetRandomUsers(5, false).size(), 3u);
  EXPECT_TRUE(logs.HasWarning("⚠️ Requested 5 unique users but only 3 available. Returning all users."));
  EXPECT_EQ(m.GetRandomUsers(5, true).size(), 5u);

  UseCatalogue(R"({"users": [{"id": "0"}, {"id": "1"}, {"id": "2"}, {"id": "3"}, {"id": "4"},
                              {"id": "5"}, {"id": "6"}, {"id": "7"}, {"id": "8"}, {"id": "9"}]})");
  // The manager already holds the three users, so the new file counts only after a reload.
  m.ReloadUserData();
  ASSERT_EQ(m.UserCount(), 10);
  // Picks that allowed repeats would still be all different in about 30% of rounds (10·9·8·7·6 /
  // 10^5), so one round would prove little.
  for (int round = 0; round < 20; ++round) {
    const auto picked = m.GetRandomUsers(5, false);
    ASSERT_EQ(picked.size(), 5u);
    EXPECT_EQ(std::set<const RandomUserManager::SlimUser*>(picked.begin(), picked.end()).size(), 5u);
  }
}

TEST_F(FakeUsers, ATextThatDoesNotParseLeavesTheManagerUnloaded) {
  // In turn: text cut off, an array at the top, a numeric id, and "users" as an object instead of
  // an array.
  for (const char* bad : {"{\"users\": [", "[]", R"({"users": [{"id": 5}]})", R"({"users": {"id": "x"}})"}) {
    SCOPED_TRACE(bad);
    UseCatalogue(bad);
    Manager().ReloadUserData();
    EXPECT_FALSE(Manager().IsLoaded());
    EXPECT_EQ(Manager().UserCount(), 0);
  }
  EXPECT_EQ(logs.Count("❌ Failed to parse random_users.json: ", LogLevel::Error), 4);
  // Valid JSON without a "users" list is no parse error: the manager counts as loaded, with nobody
  // in it.
  UseCatalogue(R"({"other": 1})");
  Manager().ReloadUserData();
  EXPECT_TRUE(Manager().IsLoaded());
  EXPECT_EQ(Manager().UserCount(), 0);
}

}  // namespace
