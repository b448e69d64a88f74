#pragma once
// The one gateway to the cloud backend (persistent): keeps the three settings documents
// ("settings/version", "settings/contents", "settings/offerwall") live in memory, answers the
// update questions, keeps the push-messaging token (memory only, never logged), and mirrors the
// save into the signed-in player's copy "user_data/<user id>".
//
// InitFirebase starts the backend once per process whatever its outcome: its dependency check,
// then (status Available) the database, the listeners and the token; otherwise an error line
// and nothing more. Until then, and after a failed start, the records hold zero values, both
// update checks answer false, the offerwall is off and the copy operations report failure.
//
// The save copy: an upload writes the record to the file at once (SaveNow), reads the file and
// replaces the whole document with its bytes as the local save is stored (enciphered once when
// the save settings encipher saves, else plain); a restore reads either form. A restore reads the document and takes it only when its name and
// its `userid` are the signed-in user's id and its bytes (`binary_str` decoded, else `binary`)
// parse as a save holding a player record; only then the save file is replaced (atomically, the
// previous copy kept as the backup) and the record reloaded. A restore that fails for any reason
// leaves the local save as it was and saving on, hides the spinner, shows a generic alert (the
// detail goes to the log only) and answers false. No log line carries a user id or a token.
// Main thread only.
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "engine/time/DateTime.h"
#include "game/core/Singleton.h"
#include "game/services/ContentsInfo.h"
#include "game/services/FirebaseVersionInfo.h"
#include "game/services/OfferwallInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace sdk {
class ICloudDocuments;
struct CloudDocument;
}  // namespace sdk

class FirebaseManager : public Singleton<FirebaseManager> {
 public:
  static constexpr const char* collectionPath = "user_data";
  static constexpr const char* settingsPath = "settings";

  void InitFirebase();
  // Registers the three settings listeners and the token event (InitFirebase does).
  void StartListenFirebase();
  bool IsInit() const { return isInit; }
  // Whether the backend has started (its database is there).
  bool IsLive() const { return db != nullptr; }

  // The app's own version in local-time mode, else the live version of the settings.
  std::string GetLiveVersion() const;
  std::string GetUpdateUrl() const;
  // The app is older than the live version (false in local-time mode and when a version does not
  // parse: two to four dot-separated whole numbers; a missing component is lower than any value).
  bool IsNeedUpdate() const;
  // The app's version is in the force-update list (the first equal entry ends the search; an entry
  // that does not parse before it, or a missing list, answers false).
  bool NeedForceUpdate() const;
  bool IsIosReviewVersion() const { return false; }
  const std::string& GetFcmToken() const { return fcmToken; }

  // The save copy; each callback may be none and is answered once, on the main thread.
  void UploadUserData(std::function<void(bool)> OnEnd);
  void GetSaveDate(std::function<void(std::int64_t)> OnEnd);
  void DownLoadData(std::function<void(bool)> OnEnd);
  void DeleteData(std::function<void(bool)> onEnd);

  // The offerwall event is on for this player now: a network, the network clock, the master
  // switch, the period (both ends included) and the country filter (a culture that names no
  // region, or a period without both bounds, is off).
  bool IsEventOfferwallEnable() const;
  bool IsEventOfferwallHasPeriod() const { return offerwallInfo.event_offerwall.period._3_enable_period; }
  // With the period on, the bounds as game-clock date-times (UTC + 9 hours; a missing bound the
  // smallest or largest date-time); with it off, the smallest and the largest date-time.
  std::pair<eng::DateTime, eng::DateTime> GetEventOfferwallPeriod() const;
  bool IsEventOfferwallHasTarget() const { return offerwallInfo.event_offerwall.target._3_enable_target; }
  float GetEventOfferwallBonusRatio() const;
  bool IsInterstitialAdsEnable() const { return contentsInfo.enable_interstitial_ads; }
  AdventureOpenInfo GetAdventureOpenInfo() const;
  CrystalEvent GetCrystalEvent() const;

  // Called once when the backend has started (boot starts the remote configuration's fetch).
  std::function<void()> OnStarted;
  // The app's own version (a test may set another).
  std::string appVersion = eng::Device::AppVersion();

  bool isInit = false;
  // The backend's document database, once started.
  sdk::ICloudDocuments* db = nullptr;
  FirebaseVersionInfo versionInfo;
  ContentsInfo contentsInfo;
  OfferwallInfo offerwallInfo;

 protected:
  void OnSingletonDestroy() override;

 private:
  eng::Task<void> StartRoutine();
  eng::Task<void> UploadRoutine(std::string userId, std::function<void(bool)> OnEnd);
  eng::Task<void> SaveDateRoutine(std::string userId, std::function<void(std::int64_t)> OnEnd);
  eng::Task<void> DownloadRoutine(std::string userId, std::function<void(bool)> OnEnd);
  eng::Task<void> DeleteRoutine(std::string userId, std::function<void(bool)> onEnd);
  // Replaces the save with the copy and reloads the record; throws, the local save untouched,
  // when the copy is refused.
  void RestoreFrom(const sdk::CloudDocument& document, const std::string& userId);
  void FailRestore(const std::string& detail, const std::function<void(bool)>& OnEnd);

  std::string fcmToken;
  eng::Subscription versionListener_, contentsListener_, offerwallListener_, tokenListener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
