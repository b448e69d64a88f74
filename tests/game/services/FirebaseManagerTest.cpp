/*
 * Runs the cloud manager on a fake sign-in, a fake dependency check and a document store in a
 * local database file. Nothing is live until the manager has started and the dependency check has
 * answered. After that, settings documents written by the backend change the update, adventure and
 * offerwall answers while the game runs. Uploads put a copy of the local save into the user's
 * document; a restore checks that copy before it replaces the record and the save file, and a
 * refused copy leaves both alone. A second fixture takes the same path with enciphered saves.
 */
#include "engine/config/Culture.h"
#include "engine/config/Device.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/SaveFile.h"
#include "game/core/PopupHooks.h"
#include "game/core/ScriptLocalization.h"
#include "game/services/FirebaseManager.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/services/ShopSystem.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/cloud/CloudDocuments.h"
#include "sdk/cloud/FakeCloudDependencies.h"
#include "sdk/cloud/LocalCloudDocuments.h"
#include "sdk/signin/FakeAuthService.h"
#include "sdk/signin/SignIn.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
// Both the signed-in user and the key of the save copy; the log is searched for it to show that it
// is not written there.
constexpr const char* kUser = "uid-7f3a";

// The store's JSON form of a time: whole seconds since 1970 in UTC under a marker key, much as
// bytes are kept under "$bytes".
json Timestamp(std::int64_t seconds) { return {{"$timestamp", {{"seconds", seconds}, {"nanos", 0}}}}; }

class FirebaseManagerTest : public player_test::PlayerDataTest {
 protected:
  // The settings are a parameter so that a derived fixture can run the same setup with other ones.
  explicit FirebaseManagerTest(std::string settingsToml = player_test::kPlainSaves)
      : PlayerDataTest(std::move(settingsToml)) {}
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    // This amount marks the uploaded record. Tests change it locally and look for 1234 again after
    // a restore.
    record->Inventory[E_ItemType::Coin_A] = LargeNumber(1234);
    Engine().Service<sdk::SignIn>().UseAuth(auth);
    Engine().Service<sdk::CloudDependencies>().Use(dependencies);
    // The store gets the user through a callback and not as a copy, so a test can change
    // auth->currentUser later and have the store refuse it.
    docs = std::make_shared<sdk::LocalCloudDocuments>(
        DataFolder() / "cloud.sqlite", std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content/Cloud/settings.json",
        [this]() -> std::optional<std::string> {
          return auth->currentUser ? std::optional<std::string>(auth->currentUser->userId) : std::nullopt;
        });
    Engine().Service<sdk::CloudDocuments>().Use(docs);
    PopupHooks::Connect(popups);
    // False stands for network time. True is local-time mode, in which the version test expects
    // fixed answers in place of the cloud's.
    TimeSystemTestAccess::SetBase(eng::DateTime(2024, 3, 5, 12, 0, 0), false);
    manager = FirebaseManager::Instance();
  }
  // Both overrides are global and would carry over into the next test if they were not cleared.
  void TearDown() override {
    eng::Device::SetReachabilityOverride(std::nullopt);
    eng::Culture::SetLocaleOverride(std::nullopt);
    PlayerDataTest::TearDown();
  }
  // The order matters: InitFirebase asks for the dependency check, and only then is there a
  // question for the fake to answer. The frames let the answer reach the manager. A failed ASSERT
  // here leaves this helper but not the test that called it.
  void Start() {
    manager->InitFirebase();
    dependencies->Answer(sdk::DependencyStatus::Available);
    Frames(2);
    ASSERT_TRUE(manager->IsLive());
  }
  // The user is held in two places: the store goes by auth->currentUser, the manager's side by
  // fUser. Tests that need the two to disagree change one alone.
  void SignIn(const std::string& id = kUser) {
    auth->currentUser = sdk::AuthUser{id};
    OvPlatformLoginProp::fUser = sdk::AuthUser{id};
  }
  // The game clock reads `now` (network time).
  void ClockAt(eng::DateTime now) {
    // The clock adds the time since startup to its base, so that time is taken off first. With 10
    // seconds gone, the base is set 10 seconds before `now` and the clock reads `now`.
    TimeSystemTestAccess::SetBase(now.AddSeconds(-Engine().RealtimeSinceStartup()), false);
  }

  // Turns an operation with a callback into a plain result by running frames until it answers. No
  // answer in time gives nullopt, which equals neither true nor false, so silence is not mistaken
  // for a refusal.
  template <class T>
  std::optional<T> Answer(void (FirebaseManager::*operation)(std::function<void(T)>)) {
    std::optional<T> answer;
    (manager->*operation)([&answer](T value) { answer = value; });
    RunUntil([&] { return answer.has_value(); }, 2);
    return answer;
  }
  eng::Bytes SaveBytes() {
    // A save may still be on its way to disk; reading before it is done could give the older
    // bytes.
    UDS().WaitForFileWrites();
    std::ifstream in(DataFolder() / "SaveFile.dat", std::ios::binary);
    return eng::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Reads the copy directly from the store, without the manager, and gives null when there is no
  // document. The store applies its user check here too, so kUser must be signed in.
  json Copy() {
    auto read = docs->GetAsync("user_data", kUser);
    RunUntil([&] { return read.IsCompleted(); }, 2);
    return read.Result().exists ? read.Result().fields : json();
  }

  UserData* record = nullptr;
  FirebaseManager* manager = nullptr;
  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>();
  std::shared_ptr<sdk::FakeCloudDependencies> dependencies = std::make_shared<sdk::FakeCloudDependencies>();
  std::shared_ptr<sdk::LocalCloudDocuments> docs;
  std::shared_ptr<player_test::FakePopups> popups = std::make_shared<player_test::FakePopups>();
};

TEST_F(FirebaseManagerTest, StartsOnceAndOnlyWhenTheDependenciesAreAvailable) {
  int started = 0;
  manager->OnStarted = [&] { ++started; };
  // Not started: empty records, everything answers no.
  EXPECT_EQ(manager->GetUpdateUrl(), "");
  EXPECT_FALSE(manager->IsNeedUpdate() || manager->NeedForceUpdate() || manager->IsEventOfferwallEnable());
  SignIn();
  // Signed in but not started: the operations still call back, with false and 0, and do not leave
  // the caller waiting.
  EXPECT_EQ(Answer<bool>(&FirebaseManager::UploadUserData), false);
  EXPECT_EQ(Answer<std::int64_t>(&FirebaseManager::GetSaveDate), 0);

  manager->InitFirebase();
  // The second call comes while the first check is still open and must not ask again.
  manager->InitFirebase();
  EXPECT_EQ(dependencies->checks, 1);
  dependencies->Answer(sdk::DependencyStatus::UnavailableMissing);
  Frames(2);
  // Being initialised means that the attempt is over, not that it worked; IsLive tells whether the
  // cloud can be used.
  EXPECT_TRUE(manager->IsInit());
  EXPECT_FALSE(manager->IsLive());
  EXPECT_TRUE(logs.HasError("Could not resolve all Firebase dependencies: UnavailableMissing"));
  manager->InitFirebase();  // no retry in this process
  EXPECT_EQ(dependencies->checks, 1);
  EXPECT_EQ(started, 0);
}

TEST_F(FirebaseManagerTest, TheShippedSettingsAreHeardAndALiveChangeAnswersAtOnce) {
  int started = 0;
  manager->OnStarted = [&] { ++started; };
  Start();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(manager->GetLiveVersion(), "0.1.0");
  EXPECT_EQ(manager->GetUpdateUrl().rfind("https://", 0), 0u);
  EXPECT_FALSE(manager->IsNeedUpdate());
  EXPECT_FALSE(manager->NeedForceUpdate());
  EXPECT_EQ(manager->GetAdventureOpenInfo().open_stage, 5);
  EXPECT_FALSE(manager->GetFcmToken().empty());

  // 0.2.0 is newer than the running version and the force list names that version, so both answers
  // turn true. The 9.0 in the other platform's block has no effect here.
  docs->WriteAsBackend("settings", "version",
                       {{"update_info_ios",
                         {{"url", "https://x.example/app"}, {"version", "0.2.0"}, {"force_update_version", {"0.1.0"}}}},
                        {"update_info_aos", {{"version", "9.0"}}}});
  Frames(1);
  EXPECT_TRUE(manager->IsNeedUpdate());
  EXPECT_TRUE(manager->NeedForceUpdate());
  EXPECT_EQ(manager->GetUpdateUrl(), "https://x.example/app");
  // A document that cannot be converted, or one that was deleted, leaves the record as it was.
  docs->WriteAsBackend("settings", "version", {{"update_info_ios", {{"version", 3}}}});
  Frames(1);
  // The version was written as the number 3, not as text. The whole document is passed over with a
  // warning, and 0.2.0 from the write before it stays.
  EXPECT_EQ(manager->GetLiveVersion(), "0.2.0");
  EXPECT_TRUE(logs.HasWarning("update_info_ios.version must be a text"));
  // The token must not appear in the log, not even within a longer line.
  EXPECT_FALSE(logs.Contains(manager->GetFcmToken()));
}

TEST_F(FirebaseManagerTest, VersionsCompareByComponentAndTheForceListInOrder) {
  struct Need {
    const char *app, *live;
    bool need;
  };
  // Components compare as numbers, so 1.2.10 is newer than 1.2.3 although it sorts lower as text.
  // A missing component counts as less than 0, which makes 1.2 older than 1.2.0. A live text with
  // one part, five parts, a negative part or a letter is no version and asks for no update; the
  // same goes for an app version that cannot be read.
  for (const Need& c : std::vector<Need>{{"1.2.3", "1.2.10", true},
                                         {"1.2.3", "1.2.3", false},
                                         {"1.2.3", "1.2.2", false},
                                         {"1.2", "1.2.0", true},
                                         {"1.9", "1.10", true},
                                         {"1.2.3", "", false},
                                         {"1.2.3", "2", false},
                                         {"1.2.3", "1.2.3.4.5", false},
                                         {"1.2.3", "1.-2", false},
                                         {"1.2.3", "1.2a", false},
                                         {"x", "2.0", false}}) {
    // The fields are set directly, so the comparison is tested without a start or a document.
    manager->appVersion = c.app;
    manager->versionInfo.update_info_ios.version = c.live;
    EXPECT_EQ(manager->IsNeedUpdate(), c.need) << c.app << " vs " << c.live;
  }
  struct Force {
    std::optional<std::vector<std::string>> list;
    bool force;
  };
  manager->appVersion = "1.2.3";
  for (const Force& c : std::vector<Force>{{std::vector<std::string>{"1.0", "1.2.3"}, true},
                                           {std::vector<std::string>{"1.2.3.0"}, false},
                                           {std::vector<std::string>{"1.2.30"}, false},
                                           {std::vector<std::string>{"1.2.3", "bad"}, true},
                                           {std::vector<std::string>{"bad", "1.2.3"}, false},
                                           {std::nullopt, false}}) {
    manager->versionInfo.update_info_ios.force_update_version = c.list;
    EXPECT_EQ(manager->NeedForceUpdate(), c.force);
  }
  // Local-time mode: the app's own version, no update, fixed adventure thresholds, no offerwall.
  manager->offerwallInfo.event_offerwall.enable_event = true;
  // Differs from the fixed value on purpose: if the cloud record showed through in local-time
  // mode, open_level would read 40 and not 1.
  manager->contentsInfo.adventure.open_level = 40;
  TimeSystemTestAccess::SetBase(eng::DateTime(2024, 3, 5, 12, 0, 0), true);
  // The loop above left 2.0 as the live version, which would ask 1.2.3 for an update in network
  // time.
  EXPECT_EQ(manager->GetLiveVersion(), "1.2.3");
  EXPECT_FALSE(manager->IsNeedUpdate() || manager->NeedForceUpdate() || manager->IsEventOfferwallEnable());
  const AdventureOpenInfo fixed = manager->GetAdventureOpenInfo();
  EXPECT_EQ(std::vector<std::int64_t>({fixed.open_level, fixed.open_stage, fixed.pre_open_level, fixed.pre_open_stage}),
            std::vector<std::int64_t>({1, 5, 4, 4}));
}

TEST_F(FirebaseManagerTest, TheOfferwallFollowsItsPeriodCountryAndNetwork) {
  Start();
  eng::Device::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The country comes from the region part of the locale, here KR, and matches the lower-case "kr"
  // of the include list.
  eng::Culture::SetLocaleOverride("ko_KR.UTF-8");
  json event = {
      {"enable_event", true},
      {"bonus_ratio", 1.5},
      {"period",
       {{"_1_date_start", Timestamp(1709251200)},  // 2024-03-01 00:00 UTC
        {"_2_date_end", Timestamp(1709823600)},    // 2024-03-07 15:00 UTC
        {"_3_enable_period", true}}},
      {"target", {{"_1_includeList", {"kr", "jp"}}, {"_2_excludeList", json::array()}, {"_3_enable_target", true}}}};
  // Captures the event by reference, so each call sends the edits made since the last one. The
  // frame lets the manager hear the change.
  auto publish = [&] {
    docs->WriteAsBackend("settings", "offerwall", {{"event_offerwall", event}});
    Frames(1);
  };
  publish();
  struct At {
    eng::DateTime now;
    bool on;
  };
  // The game clock runs nine hours ahead of UTC here: the start at 00:00 UTC is 09:00, and the end
  // at 15:00 UTC on March 7 is midnight on March 8. Both ends belong to the period; one second
  // outside either of them is off.
  for (const At& c : std::vector<At>{{eng::DateTime(2024, 3, 1, 8, 59, 59), false},
                                     {eng::DateTime(2024, 3, 1, 9, 0, 0), true},
                                     {eng::DateTime(2024, 3, 8, 0, 0, 0), true},
                                     {eng::DateTime(2024, 3, 8, 0, 0, 1), false}}) {
    ClockAt(c.now);
    EXPECT_EQ(manager->IsEventOfferwallEnable(), c.on) << c.now.ToRoundTripString();
  }
  ClockAt(eng::DateTime(2024, 3, 5, 12, 0, 0));
  EXPECT_FLOAT_EQ(manager->GetEventOfferwallBonusRatio(), 1.5f);
  // US is not on the include list, and "ko" and "C" name no country at all; a locale without a
  // country does not pass the filter.
  for (const char* locale : {"en_US.UTF-8", "ko", "C"}) {
    eng::Culture::SetLocaleOverride(locale);
    EXPECT_FALSE(manager->IsEventOfferwallEnable()) << locale;
  }
  eng::Culture::SetLocaleOverride("ko_KR.UTF-8");
  event["target"]["_2_excludeList"] = {"KR"};
  publish();
  // KR is now on both lists, and the exclude list wins.
  EXPECT_FALSE(manager->IsEventOfferwallEnable());
  // The ratio is -1 while the offerwall is off, so callers must not multiply by it unchecked.
  EXPECT_FLOAT_EQ(manager->GetEventOfferwallBonusRatio(), -1.f);
  event["target"].erase("_1_includeList");
  event["target"]["_2_excludeList"] = json::array();
  publish();
  EXPECT_FALSE(manager->IsEventOfferwallEnable());  // a filter without an include list
  event["target"]["_3_enable_target"] = false;
  event["period"]["_3_enable_period"] = false;
  publish();
  // With both filters off, the missing include list no longer matters, and the period's start
  // reads as the smallest date.
  EXPECT_TRUE(manager->IsEventOfferwallEnable());
  EXPECT_EQ(manager->GetEventOfferwallPeriod().first, eng::DateTime::MinValue);
  // The event itself would still be on; losing the network alone turns the answer to no.
  eng::Device::SetReachabilityOverride(eng::NetworkReachability::NotReachable);
  EXPECT_FALSE(manager->IsEventOfferwallEnable());
}

TEST_F(FirebaseManagerTest, AnUploadThenARestoreOnAnotherDeviceGivesTheSameRecord) {
  Start();
  SignIn();
  GameServices::SHS().UploadUserData();  // the shop's link after a purchase
  // The shop's call takes no callback, so the test watches the store until the copy appears.
  RunUntil([&] { return !Copy().is_null(); }, 2);
  const json copy = Copy();
  ASSERT_FALSE(copy.is_null());
  const eng::Bytes uploaded = eng::Crypto::Base64Decode(copy.at("binary").at("$bytes").get<std::string>());
  // The copy holds the same bytes twice, as a bytes value and as Base64 text, and the two must
  // agree.
  EXPECT_EQ(eng::Crypto::Base64Decode(copy.at("binary_str").get<std::string>()), uploaded);
  EXPECT_EQ(copy.at("userid"), kUser);
  EXPECT_EQ(copy.at("saveDate").get<std::int64_t>(), Answer<std::int64_t>(&FirebaseManager::GetSaveDate).value());
  EXPECT_EQ(uploaded, SaveBytes());  // the record as it is now, unencrypted here

  // The local save moves on; the restore brings back the uploaded record.
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = LargeNumber(9);
  // Writes the 9 to disk as well. Without this the file would still equal the upload, and the file
  // check after the restore would prove nothing.
  ASSERT_TRUE(UDS().SaveNow());
  EXPECT_EQ(Answer<bool>(&FirebaseManager::DownLoadData), true);
  EXPECT_EQ(UDS().GetUD().Inventory.at(E_ItemType::Coin_A), LargeNumber(1234));
  EXPECT_EQ(SaveBytes(), uploaded);
  EXPECT_TRUE(UDS().saveEnable);
  // A copy whose binary_str is empty restores from binary.
  docs->WriteAsBackend("user_data", kUser, {{"binary", copy.at("binary")}, {"userid", kUser}, {"binary_str", ""}});
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = LargeNumber(9);
  EXPECT_EQ(Answer<bool>(&FirebaseManager::DownLoadData), true);
  EXPECT_EQ(UDS().GetUD().Inventory.at(E_ItemType::Coin_A), LargeNumber(1234));
  EXPECT_TRUE(popups->alerts.empty());
  // Neither the user id nor anything of the copy reaches the log.
  EXPECT_FALSE(logs.Contains(kUser));
  // Deleting removes the document itself, so the restore that follows finds none and answers
  // false.
  EXPECT_EQ(Answer<bool>(&FirebaseManager::DeleteData), true);
  EXPECT_TRUE(Copy().is_null());
  EXPECT_EQ(Answer<bool>(&FirebaseManager::DownLoadData), false);  // nothing to restore
}

TEST_F(FirebaseManagerTest, ACopyThatFailsItsChecksIsRefusedAndTheLocalSaveStays) {
  Start();
  SignIn();
  // A valid upload first: some cases below pair its good bytes with one wrong field, so that field
  // alone can be the reason for the refusal.
  ASSERT_EQ(Answer<bool>(&FirebaseManager::UploadUserData), true);
  const json good = Copy();
  const eng::Bytes local = SaveBytes();
  // Readable JSON, but with no "UserData" in it.
  const std::string noRecord = eng::Crypto::Base64Encode(eng::AsBytes(R"({"other": 1})"));
  // Has a "UserData", but its inventory is a number, so the failure shows only when the record is
  // read.
  const std::string badRecord = eng::Crypto::Base64Encode(eng::AsBytes(R"({"UserData": {"Inventory": 5}})"));
  struct Case {
    const char* what;
    json fields;
  };
  // The cases fail at successive depths: the Base64 text, the save format, the missing record, the
  // record's contents. Then come good bytes under a foreign user id, no bytes at all, and a user
  // id that is a number.
  std::vector<Case> cases = {
      {"corrupt Base64", {{"userid", kUser}, {"binary_str", "@@not base64@@"}}},
      {"bytes that are no save", {{"userid", kUser}, {"binary_str", eng::Crypto::Base64Encode(eng::AsBytes("hello"))}}},
      {"a save without a record", {{"userid", kUser}, {"binary_str", noRecord}}},
      {"a record that does not read", {{"userid", kUser}, {"binary_str", badRecord}}},
      {"a foreign userid", {{"userid", "someone-else"}, {"binary_str", good.at("binary_str")}}},
      {"no bytes", {{"userid", kUser}}},
      {"a field of the wrong kind", {{"userid", 7}, {"binary_str", good.at("binary_str")}}}};
  for (const Case& c : cases) {
    docs->WriteAsBackend("user_data", kUser, c.fields);
    // The 55 is in memory only, while the file still holds 1234. A refused restore must keep both
    // as they are: reloading the file would lose the 55, and saving would change the file.
    UDS().GetUD().Inventory[E_ItemType::Coin_A] = LargeNumber(55);
    popups->alerts.clear();
    // Stands for a wait display already open; the refusal has to bring the count back to 0 or the
    // player would stay behind it.
    popups->spinners = 1;
    EXPECT_EQ(Answer<bool>(&FirebaseManager::DownLoadData), false) << c.what;
    EXPECT_EQ(SaveBytes(), local) << c.what;
    EXPECT_EQ(UDS().GetUD().Inventory.at(E_ItemType::Coin_A), LargeNumber(55)) << c.what;
    EXPECT_TRUE(UDS().saveEnable) << c.what;
    EXPECT_EQ(popups->spinners, 0) << c.what;
    // ASSERT and not EXPECT, because the next line reads the first alert and must not run on an
    // empty list.
    ASSERT_EQ(popups->alerts.size(), 1u) << c.what;
    EXPECT_EQ(popups->alerts[0], ScriptLocalization::AlertMsg::Msg_Cloud_Restore_Failed());
  }
  // The backend refuses another user's document: the read fails, handled the same way.
  auth->currentUser = sdk::AuthUser{"someone-else"};
  popups->alerts.clear();
  EXPECT_EQ(Answer<bool>(&FirebaseManager::DownLoadData), false);
  EXPECT_EQ(popups->alerts.size(), 1u);
  EXPECT_EQ(SaveBytes(), local);
  EXPECT_EQ(Answer<bool>(&FirebaseManager::UploadUserData), false);
  EXPECT_FALSE(logs.Contains(kUser));
  EXPECT_FALSE(logs.Contains("someone-else"));
  // Signed out: nothing is written.
  OvPlatformLoginProp::fUser.reset();
  EXPECT_EQ(Answer<bool>(&FirebaseManager::UploadUserData), false);
}

// With the shipped settings the saves are enciphered, and so is the cloud copy: another local user
// who reads the shared database file sees no record. A plain copy of an older version still
// restores, and the save it gives is stored enciphered.
class FirebaseManagerEncipheredTest : public FirebaseManagerTest {
 protected:
  FirebaseManagerEncipheredTest() : FirebaseManagerTest("") {}
};

TEST_F(FirebaseManagerEncipheredTest, TheCopyIsStoredAsTheSaveIsAndAPlainCopyStillRestores) {
  Start();
  SignIn();
  ASSERT_EQ(Answer<bool>(&FirebaseManager::UploadUserData), true);
  const json copy = Copy();
  const eng::Bytes uploaded = eng::Crypto::Base64Decode(copy.at("binary_str").get<std::string>());
  // The upload takes the save in its stored form, so an enciphered save gives an enciphered copy.
  EXPECT_TRUE(eng::Crypto::IsEncrypted(uploaded));
  // With exceptions turned off, parsing bytes that are not JSON gives a discarded value and does
  // not throw.
  EXPECT_TRUE(json::parse(uploaded.begin(), uploaded.end(), nullptr, false).is_discarded()) << "not plain JSON";
  EXPECT_EQ(eng::Crypto::Base64Decode(copy.at("binary").at("$bytes").get<std::string>()), uploaded);
  // Deciphering once must give bytes without the cipher's mark. A save enciphered again on upload
  // would still carry it here.
  const eng::Bytes plain = UDS().GetSaveFile().DecryptBytes(uploaded);
  EXPECT_FALSE(eng::Crypto::IsEncrypted(plain)) << "enciphered once";

  // The enciphered copy restores.
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = LargeNumber(9);
  ASSERT_TRUE(UDS().SaveNow());
  EXPECT_EQ(Answer<bool>(&FirebaseManager::DownLoadData), true);
  EXPECT_EQ(UDS().GetUD().Inventory.at(E_ItemType::Coin_A), LargeNumber(1234));

  // A plain copy, as older versions uploaded, restores too; the local save stays enciphered.
  docs->WriteAsBackend("user_data", kUser,
                       {{"userid", kUser}, {"saveDate", 1}, {"binary_str", eng::Crypto::Base64Encode(plain)}});
  // Changed and saved again, so that 1234 can come from the plain copy alone and not from the
  // restore before it.
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = LargeNumber(9);
  ASSERT_TRUE(UDS().SaveNow());
  EXPECT_EQ(Answer<bool>(&FirebaseManager::DownLoadData), true);
  EXPECT_EQ(UDS().GetUD().Inventory.at(E_ItemType::Coin_A), LargeNumber(1234));
  // The copy came in plain. A restore that wrote its bytes straight to the file would fail here;
  // the save has to be enciphered on its way to disk.
  EXPECT_TRUE(eng::Crypto::IsEncrypted(SaveBytes()));
  EXPECT_TRUE(popups->alerts.empty());
}

}  // namespace
