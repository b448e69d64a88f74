/*
 * Runs the cloud side of the game: a one-time start, live settings and the player's save copy. The
 * start awaits the dependency check, sets the database pointer and registers listeners that
 * replace the in-memory records; the update, content and offerwall questions are then answered
 * from those records without waiting. In local-time mode most of these answers fall back to fixed
 * values or "off". Each save-copy operation first needs a signed-in user and a started database,
 * then runs as a detached task that catches errors other than cancellation and reports through its
 * callback.
 */
#include "game/services/FirebaseManager.h"

#include "engine/config/Culture.h"
#include "engine/config/Device.h"
#include "engine/core/Log.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/SaveFile.h"
#include "game/core/Const.h"
#include "game/core/PopupHooks.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/services/CloudRecords.h"
#include "game/services/FirebaseUserData.h"
#include "game/services/GameServices.h"
#include "game/services/OvPlatformLoginProp.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/cloud/CloudDocuments.h"
#include "sdk/cloud/Messaging.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace {

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new one here. A value without a case is named as UnavailableOther.
const char* StatusName(sdk::DependencyStatus status) {
  switch (status) {
    case sdk::DependencyStatus::Available:
      return "Available";
    case sdk::DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case sdk::DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case sdk::DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case sdk::DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

// A version text: two to four non-negative whole numbers separated by "."; a component the text
// does not have is -1, lower than any value.
using Version = std::array<long long, 4>;

// Reads the components from left to right: "1.2.10" gives {1, 2, 10, -1}. A single number, a fifth
// component, an empty part ("1..2", "1.2.") or a non-digit gives no version.
std::optional<Version> ParseVersion(const std::string& text) {
  Version version{-1, -1, -1, -1};
  size_t count = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    // Without a further dot the length is npos, which makes substr take the rest of the text.
    const std::string_view part = std::string_view(text).substr(start, dot == std::string::npos ? dot : dot - start);
    // The count test must come before the store below, as a fifth component would write past the
    // array.
    if (count == 4 || part.empty()) return std::nullopt;
    // from_chars accepts a leading minus, so the digits are checked first; otherwise "1.-1" would
    // pass and its -1 would look like a missing component.
    for (char c : part)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size() || value > 2147483647) return std::nullopt;
    version[count++] = value;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return version;
}

// The save file's bytes without the file encryption.
eng::Bytes PlainBytes(const eng::SaveFile& file, eng::Bytes bytes) {
  // Peels one encryption layer per pass, up to the fixed limit, so the result is plain whether the
  // input was plain, enciphered once or several times. Bytes still enciphered at the limit are
  // returned as they are.
  for (int layer = 0; layer < eng::SaveFile::kMaxEncryptionLayers && eng::Crypto::IsEncrypted(bytes); ++layer)
    bytes = file.DecryptBytes(bytes);
  return bytes;
}

// Moves a UTC bound nine hours ahead, which is 324,000,000,000 ticks: 15:00 UTC becomes 00:00 the
// next day. A bound within nine hours of the largest date-time is held at that maximum, since the
// sum would pass it.
eng::DateTime GameClockBound(const std::optional<eng::DateTime>& utc, eng::DateTime missing) {
  if (!utc) return missing;
  constexpr std::int64_t kNineHours = 9LL * 3600 * 10'000'000;
  if (utc->Ticks() > eng::DateTime::MaxTicks - kNineHours) return eng::DateTime::MaxValue;
  return eng::DateTime(utc->Ticks() + kNineHours);
}

// The signed-in user's id when the save copy can be reached (a user and a started backend);
// otherwise the callback, when given, gets `failed`.
template <class T>
std::optional<std::string> CopyOwner(const sdk::ICloudDocuments* db, const std::function<void(T)>& onEnd, T failed) {
  // The id is returned as a copy and handed to the routines by value, because the signed-in user
  // can change while a request is awaited. When there is no owner the callback runs at once,
  // before the public method returns.
  if (OvPlatformLoginProp::fUser && db) return OvPlatformLoginProp::fUser->userId;
  if (onEnd) onEnd(failed);
  return std::nullopt;
}

// The conversion finishes before the assignment, so a document that cannot be read leaves the
// previous record whole. The exception ends here and does not reach the listener's caller.
template <class Record>
void Apply(const sdk::CloudDocument& document, Record& target, Record (*convert)(const nlohmann::json&)) {
  if (!document.exists) {
    eng::Log::Warning("[FirebaseManager] The settings document {} does not exist; its values stay", document.id);
    return;
  }
  try {
    target = convert(document.fields);
  } catch (const std::exception& e) {
    eng::Log::Warning("[FirebaseManager] The settings document {} cannot be read ({}); its values stay", document.id,
                      e.what());
  }
}

}  // namespace

// ---- Start ------------------------------------------------------------------------------------

void FirebaseManager::InitFirebase() {
  if (isInit) return;
  // Set before the routine starts, so a second call during the awaited check does nothing. It is
  // not cleared on failure, so a failed start is not tried again.
  isInit = true;
  StartRoutine().Forget();
}

eng::Task<void> FirebaseManager::StartRoutine() {
  sdk::DependencyStatus status = sdk::DependencyStatus::UnavailableOther;
  std::string reason;
  try {
    sdk::ICloudDependencies& dependencies = sdk::CloudDependencies::Current();
    status = co_await dependencies.CheckAndFixDependenciesAsync();
    reason = StatusName(status);
  } catch (const eng::OperationCanceled&) {
    // Cancellation is passed on rather than logged as a failed start; the save-copy routines do
    // the same.
    throw;
  } catch (const std::exception& e) {
    reason = e.what();
  }
  if (status != sdk::DependencyStatus::Available) {
    eng::Log::Error("[FirebaseManager] Could not resolve all Firebase dependencies: {}", reason);
    co_return;
  }
  // Must precede StartListenFirebase, which returns at once without a database. OnStarted comes
  // last, when the listeners are registered and IsLive answers true.
  db = &sdk::CloudDocuments::Current();
  StartListenFirebase();
  eng::Log::Info("[FirebaseManager] The cloud backend has started");
  if (OnStarted) OnStarted();
}

void FirebaseManager::StartListenFirebase() {
  if (!db) return;
  // The handlers hold only a weak pointer, and the manager's own alive_ is the sole owner. Once it
  // is released they see it expired and leave the manager's members untouched.
  const std::weak_ptr<bool> alive = alive_;
  auto onError = [](const sdk::CloudError& e) {
    eng::Log::Warning("[FirebaseManager] A settings document cannot be heard: {}", e.what());
  };
  versionListener_ = db->Listen(
      settingsPath, "version",
      [this, alive](const sdk::CloudDocument& d) {
        if (!alive.expired()) Apply(d, versionInfo, &CloudRecords::ToVersionInfo);
      },
      onError);
  contentsListener_ = db->Listen(
      settingsPath, "contents",
      [this, alive](const sdk::CloudDocument& d) {
        if (!alive.expired()) Apply(d, contentsInfo, &CloudRecords::ToContentsInfo);
      },
      onError);
  offerwallListener_ = db->Listen(
      settingsPath, "offerwall",
      [this, alive](const sdk::CloudDocument& d) {
        if (!alive.expired()) Apply(d, offerwallInfo, &CloudRecords::ToOfferwallInfo);
      },
      onError);
  // Replaces the stored token with each one received; GetFcmToken gives an empty text until the
  // first arrives.
  tokenListener_ = sdk::Messaging::Current().OnTokenReceived([this, alive](const std::string& token) {
    if (!alive.expired()) fcmToken = token;
  });
}

void FirebaseManager::OnSingletonDestroy() {
  // Released before the subscriptions, so a handler that still runs during or after their disposal
  // finds the pointer expired.
  alive_.reset();
  versionListener_.Dispose();
  contentsListener_.Dispose();
  offerwallListener_.Dispose();
  tokenListener_.Dispose();
}

// ---- Update checks ------------------------------------------------------------------------------

std::string FirebaseManager::GetLiveVersion() const {
  // In local-time mode the app's own version stands in for the live one, so a caller comparing the
  // two sees no difference.
  return TimeSystem::IsLocalTime() ? appVersion : versionInfo.Info().version;
}

std::string FirebaseManager::GetUpdateUrl() const { return versionInfo.Info().url; }

bool FirebaseManager::IsNeedUpdate() const {
  if (TimeSystem::IsLocalTime()) return false;
  const std::string live = GetLiveVersion();
  const std::optional<Version> mine = ParseVersion(appVersion);
  const std::optional<Version> theirs = ParseVersion(live);
  if (!mine || !theirs) {
    eng::Log::Warning("[FirebaseManager] The versions cannot be compared: app '{}', live '{}'", appVersion, live);
    return false;
  }
  // Arrays compare component by component from the left, as numbers: 1.9.0 is older than 1.10.0,
  // which a text comparison would get backwards. A missing component is -1, so 1.2 counts as older
  // than 1.2.0.
  return *mine < *theirs;
}

// Looks for an exact match, not an older version: an app at 1.2 is not matched by the entry
// "1.2.0", since the missing component differs from 0.
bool FirebaseManager::NeedForceUpdate() const {
  if (TimeSystem::IsLocalTime()) return false;
  const std::optional<Version> mine = ParseVersion(appVersion);
  if (!mine) {
    eng::Log::Warning("[FirebaseManager] The app's version '{}' does not parse", appVersion);
    return false;
  }
  const auto& list = versionInfo.Info().force_update_version;
  if (!list) {
    eng::Log::Warning("[FirebaseManager] The settings hold no force-update list");
    return false;
  }
  for (const std::string& entry : *list) {
    const std::optional<Version> version = ParseVersion(entry);
    if (!version) {
      eng::Log::Warning("[FirebaseManager] The force-update version '{}' does not parse", entry);
      // An unreadable entry ends the whole search: with the list "1.0", "x", "1.2" an app at 1.2
      // gets false, though its version stands further on.
      return false;
    }
    if (*version == *mine) return true;
  }
  return false;
}

// ---- Content settings ---------------------------------------------------------------------------

AdventureOpenInfo FirebaseManager::GetAdventureOpenInfo() const {
  // Local-time mode uses fixed thresholds in the order the struct declares them: open level 1,
  // open stage 5, pre-open level 4, pre-open stage 4. Reordering the struct's fields would
  // silently change their meaning here.
  if (TimeSystem::IsLocalTime()) return AdventureOpenInfo{1, 5, 4, 4};
  return contentsInfo.adventure;
}

CrystalEvent FirebaseManager::GetCrystalEvent() const {
  // A default record has enable_event false, so the crystal event is off in local-time mode.
  if (TimeSystem::IsLocalTime()) return CrystalEvent{};
  return contentsInfo.crystal_event;
}

// ---- Offerwall ----------------------------------------------------------------------------------

std::pair<eng::DateTime, eng::DateTime> FirebaseManager::GetEventOfferwallPeriod() const {
  const EventOfferwallPeriod& period = offerwallInfo.event_offerwall.period;
  // With the period switched off, stored dates are ignored and the range is unbounded.
  if (!period._3_enable_period) return {eng::DateTime::MinValue, eng::DateTime::MaxValue};
  return {GameClockBound(period._1_date_start, eng::DateTime::MinValue),
          GameClockBound(period._2_date_end, eng::DateTime::MaxValue)};
}

// Goes from the general conditions to the player's own: network, clock and master switch, then
// period, then country. It is evaluated anew on each call, so a settings change or a passing end
// date shows at the next question.
bool FirebaseManager::IsEventOfferwallEnable() const {
  if (eng::Device::InternetReachability() == eng::NetworkReachability::NotReachable) return false;
  const EventOfferwall& event = offerwallInfo.event_offerwall;
  if (TimeSystem::IsLocalTime() || !event.enable_event) return false;
  bool allowed = true;
  if (event.period._3_enable_period) {
    // Stricter than GetEventOfferwallPeriod, which treats a missing bound as open: here a
    // half-filled period turns the event off, so it cannot run without an end by mistake.
    if (!event.period._1_date_start || !event.period._2_date_end) {
      eng::Log::Warning("[FirebaseManager] The offerwall period is on without both of its bounds; the event is off");
      return false;
    }
    const auto [start, end] = GetEventOfferwallPeriod();
    const eng::DateTime now = TimeSystem::GetCurTime();
    // Both sides are game-clock values, the bounds having been moved by nine hours, so the raw
    // ticks can be compared.
    allowed = start.Ticks() <= now.Ticks() && now.Ticks() <= end.Ticks();
  }
  if (!event.target._3_enable_target) return allowed;
  const std::optional<std::string> country = eng::Culture::CurrentRegion();
  if (!country) return false;  // no player country to filter by
  // Only the list entry is put into upper case, so "kr" matches the region "KR"; the region is
  // compared as the culture gives it. A missing list matches nothing.
  auto matches = [&country](const std::optional<std::vector<std::string>>& list) {
    if (!list) return false;
    for (const std::string& entry : *list) {
      std::string upper = entry;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper == *country) return true;
    }
    return false;
  };
  // The include list is required, so with the filter on, a missing or empty one shuts everybody
  // out. The exclude list wins: with "KR", "US" included and "US" excluded, KR gets the event and
  // US does not.
  return allowed && matches(event.target._1_includeList) && !matches(event.target._2_excludeList);
}

float FirebaseManager::GetEventOfferwallBonusRatio() const {
  // -1 means the event is off for this player, so callers must test for it before using the value
  // as a ratio.
  return IsEventOfferwallEnable() ? offerwallInfo.event_offerwall.bonus_ratio : -1.f;
}

// ---- The save copy ------------------------------------------------------------------------------

void FirebaseManager::UploadUserData(std::function<void(bool)> OnEnd) {
  if (const std::optional<std::string> user = CopyOwner(db, OnEnd, false))
    UploadRoutine(*user, std::move(OnEnd)).Forget();
}

eng::Task<void> FirebaseManager::UploadRoutine(std::string userId, std::function<void(bool)> OnEnd) {
  bool written = false;
  try {
    UserDataSystem& uds = GameServices::UDS();
    uds.CheckRandomSeed();
    // The record must reach the file first, since the upload reads the file's bytes and not the
    // record in memory.
    if (!uds.SaveNow()) throw std::runtime_error("the player record could not be written to the save file");
    eng::SaveFile& file = uds.GetSaveFile();
    FirebaseUserData data;
    // The copy is stored as the local save is: enciphered when the save settings say so.
    const eng::Bytes plain = PlainBytes(file, file.LoadRawBytes());
    // Starting from plain bytes means at most one layer is added here, however the file was
    // stored.
    data.binary = file.Settings().encrypt ? file.EncryptBytes(plain) : plain;
    data.saveDate = TimeSystem::GetCurTime().Ticks();
    // Stored inside the document as well as in its name, because RestoreFrom refuses a copy whose
    // userid differs.
    data.userid = userId;
    // Holds the same bytes as binary in text form; a restore uses this field first and turns to
    // binary only when it is empty.
    data.binary_str = eng::Crypto::Base64Encode(data.binary);
    co_await db->SetAsync(collectionPath, userId, CloudRecords::ToFields(data));
    written = true;
    eng::Log::Info("[FirebaseManager] The save copy was uploaded ({} bytes)", data.binary.size());
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    eng::Log::Warning("[FirebaseManager] The save copy was not uploaded: {}", e.what());
  }
  // Called outside the try block, so an exception from the callback is not taken for a failed
  // upload and the callback is not run twice.
  if (OnEnd) OnEnd(written);
}

void FirebaseManager::GetSaveDate(std::function<void(std::int64_t)> OnEnd) {
  // The zero needs its exact type: a plain 0 would be deduced as int and clash with the callback's
  // 64-bit parameter.
  if (const std::optional<std::string> user = CopyOwner(db, OnEnd, std::int64_t{0}))
    SaveDateRoutine(*user, std::move(OnEnd)).Forget();
}

eng::Task<void> FirebaseManager::SaveDateRoutine(std::string userId, std::function<void(std::int64_t)> OnEnd) {
  std::int64_t saveDate = 0;
  try {
    const sdk::CloudDocument document = co_await db->GetAsync(collectionPath, userId);
    // Gives the ticks stored by the upload. A missing document, a failed read or a field of the
    // wrong kind anywhere in the copy ends as 0, so callers cannot tell these cases apart.
    if (document.exists) saveDate = CloudRecords::ToUserData(document.fields).saveDate;
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    eng::Log::Warning("[FirebaseManager] The save copy's date cannot be read: {}", e.what());
  }
  if (OnEnd) OnEnd(saveDate);
}

void FirebaseManager::DownLoadData(std::function<void(bool)> OnEnd) {
  if (const std::optional<std::string> user = CopyOwner(db, OnEnd, false))
    DownloadRoutine(*user, std::move(OnEnd)).Forget();
}

eng::Task<void> FirebaseManager::DownloadRoutine(std::string userId, std::function<void(bool)> OnEnd) {
  std::optional<sdk::CloudDocument> document;
  std::string failure;
  try {
    document = co_await db->GetAsync(collectionPath, userId);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    failure = std::string("the copy cannot be read: ") + e.what();
  }
  if (!failure.empty()) {
    FailRestore(failure, OnEnd);
    co_return;
  }
  // Having no copy is an ordinary outcome: the callback gets false, but no alert is shown, unlike
  // a failed restore.
  if (!document->exists) {
    eng::Log::Info("[FirebaseManager] There is no save copy to restore");
    if (OnEnd) OnEnd(false);
    co_return;
  }
  // RestoreFrom does not await, so from its user check to the reload no other main-thread work can
  // come between. The success callback stays outside the try so that its own exceptions are not
  // reported as a failed restore.
  try {
    RestoreFrom(*document, userId);
  } catch (const std::exception& e) {
    FailRestore(e.what(), OnEnd);
    co_return;
  }
  eng::Log::Info("[FirebaseManager] The save was restored from its copy");
  if (OnEnd) OnEnd(true);
}

void FirebaseManager::RestoreFrom(const sdk::CloudDocument& document, const std::string& userId) {
  // The user is checked again because the download was awaited, and someone may have signed out or
  // switched accounts meanwhile. Without this, one player's save could replace another's.
  if (!OvPlatformLoginProp::fUser || OvPlatformLoginProp::fUser->userId != userId)
    throw std::runtime_error("the signed-in user changed during the restore");
  if (document.collection != collectionPath || document.id != userId)
    throw std::runtime_error("the copy is not the signed-in user's document");
  const FirebaseUserData data = CloudRecords::ToUserData(document.fields);
  if (data.userid != userId) throw std::runtime_error("the copy names another user");
  eng::Bytes bytes;
  if (!data.binary_str.empty()) {
    try {
      bytes = eng::Crypto::Base64Decode(data.binary_str);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("binary_str holds no valid Base64: ") + e.what());
    }
  } else {
    bytes = data.binary;
  }
  if (bytes.empty()) throw std::runtime_error("the copy holds no save");

  UserDataSystem& uds = GameServices::UDS();
  eng::SaveFile& file = uds.GetSaveFile();  // no write left in flight
  // The copy must be a save holding a player record before anything local is touched.
  eng::Bytes plain;
  try {
    plain = PlainBytes(file, bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("the copy's save cannot be decrypted: ") + e.what());
  }
  // The last argument turns parse exceptions off, so bad input comes back as a discarded value.
  // Bytes left enciphered or damaged are caught here.
  nlohmann::json content = nlohmann::json::parse(plain.begin(), plain.end(), nullptr, false);
  if (content.is_discarded() || !content.is_object()) throw std::runtime_error("the copy's bytes are no save file");
  if (!content.contains(Const::USER_DATA_SAVE_KEY)) throw std::runtime_error("the copy's save holds no player record");
  // A trial conversion whose result is thrown away: it proves the record can be read while the
  // local file is still unchanged.
  try {
    (void)content.at(Const::USER_DATA_SAVE_KEY).get<UserData>();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("the copy's player record cannot be read: ") + e.what());
  }
  // Stored in the form this device's save settings ask for, whichever form the copy had.
  const eng::Bytes stored = file.Settings().encrypt ? file.EncryptBytes(plain) : plain;

  // No save may land between the replacement and the reload.
  uds.AutoSaveEnable(false);
  // The destructor turns automatic saving back on when the function is left, also when SaveRaw or
  // Load throws.
  struct SavingBackOn {
    UserDataSystem& uds;
    ~SavingBackOn() { uds.AutoSaveEnable(true); }
  } savingBackOn{uds};
  // The file is replaced before the reload, so the record in memory comes from the copy. An
  // automatic save between the two would write the old record over it.
  file.SaveRaw(stored);
  uds.Load();
  if (!uds.userData) throw std::runtime_error("the restored save gave no player record");
}

// Shared by failures of the download and of the restore itself. The spinner is hidden before the
// alert is shown, and the callback comes last.
void FirebaseManager::FailRestore(const std::string& detail, const std::function<void(bool)>& OnEnd) {
  eng::Log::Error("[FirebaseManager] The save was not restored; the local save is kept: {}", detail);
  GameServices::UDS().AutoSaveEnable(true);
  PopupHooks::HideLoading();
  PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_Cloud_Restore_Failed());
  if (OnEnd) OnEnd(false);
}

void FirebaseManager::DeleteData(std::function<void(bool)> onEnd) {
  if (const std::optional<std::string> user = CopyOwner(db, onEnd, false))
    DeleteRoutine(*user, std::move(onEnd)).Forget();
}

eng::Task<void> FirebaseManager::DeleteRoutine(std::string userId, std::function<void(bool)> onEnd) {
  bool deleted = false;
  try {
    co_await db->DeleteAsync(collectionPath, userId);
    // Reached only when the awaited delete did not throw, so true means the backend accepted the
    // request; an error is logged and answered with false.
    deleted = true;
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    eng::Log::Warning("[FirebaseManager] The save copy was not deleted: {}", e.what());
  }
  if (onEnd) onEnd(deleted);
}
