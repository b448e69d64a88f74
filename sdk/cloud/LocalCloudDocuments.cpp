/*
 * Keeps documents as rows of JSON text with a version number in an SQLite table, opened and seeded
 * on first use. Client calls check access and do their database work at once, but deliver the
 * outcome in the next frame. Listeners are served by polling: a write through this object asks for
 * a poll in the next frame, and a repeating timer finds changes made through other connections.
 * Each listener remembers the version it last saw, and Poll compares that with the stored one to
 * decide whom to tell.
 */
#include "sdk/cloud/LocalCloudDocuments.h"

#include "engine/config/Settings.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "sdk/sqlite/SqliteDatabase.h"

#include <exception>
#include <fstream>
#include <utility>
#include <vector>

namespace sdk {

namespace {

constexpr const char* kSettings = "settings";
constexpr const char* kUserData = "user_data";

// How a document is named in errors and logs: never by a user's id.
std::string DocumentName(const std::string& collection, const std::string& id) {
  return collection == kUserData ? "a document of " + collection : collection + "/" + id;
}

// Runs work now; its result or failure reaches the task in the next frame. A failure that is not
// a CloudError (the database file) arrives as one, Unavailable.
template <class T, class Work>
eng::Task<T> AnswerNextFrame(Work&& work) {
  eng::CompletionSource<T> answer;
  std::exception_ptr error;
  std::optional<T> value;
  try {
    // Runs before this function returns, which is why the callers' lambdas may capture their
    // arguments by reference. The deferred callback gets just the finished value or error.
    value.emplace(work());
  } catch (const CloudError&) {
    error = std::current_exception();
  } catch (const std::exception& e) {
    error = std::make_exception_ptr(CloudError(CloudError::Code::Unavailable, e.what()));
  }
  eng::Scheduler::Current().AtNextFrame([answer, error, value = std::move(value)]() mutable {
    if (error)
      answer.TrySetException(error);
    else
      answer.TrySetResult(std::move(*value));
  });
  return answer.GetTask();
}

// AnswerNextFrame keeps its result in an optional, which cannot hold void. Writes and deletes
// therefore return a dummy true, dropped here.
eng::Task<void> AsVoid(eng::Task<bool> done) { co_await done; }

}  // namespace

LocalCloudDocuments::LocalCloudDocuments(std::filesystem::path database,
                                         std::optional<std::filesystem::path> settingsSeed, UserSource currentUser)
    : databasePath_(std::move(database)), seedPath_(std::move(settingsSeed)), currentUser_(std::move(currentUser)) {}

LocalCloudDocuments::~LocalCloudDocuments() = default;

std::filesystem::path LocalCloudDocuments::DatabasePath(const std::string& setting,
                                                        const std::optional<std::filesystem::path>& dataFolder) {
  // With the data folder /data, "a/b.db" becomes /data/a/b.db, while "/tmp/b.db" stays as it is.
  // Without a data folder, a relative or empty setting selects SQLite's in-memory database, whose
  // content ends with its connection.
  const std::filesystem::path path =
      setting.empty() ? std::filesystem::path(kDatabaseFileName) : std::filesystem::path(setting);
  if (path.is_absolute()) return path;
  return dataFolder ? *dataFolder / path : std::filesystem::path(":memory:");
}

void LocalCloudDocuments::CheckSettings(const eng::Settings& settings) {
  const std::filesystem::path path = settings.GetString("cloud.database");
  std::error_code error;  // a name too long for the system is a folder that does not exist
  // Just the parent folder of an absolute path is examined; a relative path passes unchecked.
  if (path.is_absolute() && !std::filesystem::is_directory(path.parent_path(), error))
    throw eng::SettingsError("setting 'cloud.database': the folder " + eng::MessageValue(path.parent_path().string()) +
                             " does not exist");
}

SqliteDatabase& LocalCloudDocuments::Database() {
  if (db_) return *db_;
  auto db = std::make_unique<SqliteDatabase>(databasePath_, "cloud database");
  db->Exec(
      "CREATE TABLE IF NOT EXISTS documents (collection TEXT NOT NULL, id TEXT NOT NULL, fields TEXT NOT NULL, "
      "version INTEGER NOT NULL, PRIMARY KEY (collection, id))");
  // Stored after the table exists, so a failed opening is tried again on the next call, and before
  // Seed, which uses db_ directly.
  db_ = std::move(db);
  Seed();
  return *db_;
}

void LocalCloudDocuments::Seed() {
  if (!seedPath_) return;
  nlohmann::json seed;
  try {
    std::ifstream in(*seedPath_);
    if (!in) throw std::runtime_error("it cannot be opened");
    seed = nlohmann::json::parse(in);
    if (!seed.is_object()) throw std::runtime_error("it is not a JSON object");
    // The whole file is checked before the first insert: one entry that is not an object means
    // that none is added. The database stays usable either way.
    for (const auto& [id, fields] : seed.items())
      if (!fields.is_object()) throw std::runtime_error("the document '" + id + "' is not a JSON object");
  } catch (const std::exception& e) {
    eng::Log::Error("[Cloud] The settings documents of {} are not added: {}", seedPath_->string(), e.what());
    return;
  }
  // Seeding runs at every opening. A settings document already stored keeps its fields and
  // version, even when the seed file has changed.
  for (const auto& [id, fields] : seed.items())
    SqliteStatement(*db_,
                    "INSERT INTO documents (collection, id, fields, version) VALUES (?1, ?2, ?3, 1) "
                    "ON CONFLICT (collection, id) DO NOTHING")
        .Bind(1, std::string(kSettings))
        .Bind(2, id)
        .Bind(3, fields.dump())
        .Step();
}

// Settings can be read by everyone and written by no client; user data needs a signed-in user
// whose id is the document's id. Every other collection is refused.
void LocalCloudDocuments::CheckAccess(const std::string& collection, const std::string& id, bool write) const {
  if (collection == kSettings) {
    if (write) throw CloudError(CloudError::Code::PermissionDenied, "permission denied: clients do not write settings");
    return;
  }
  if (collection == kUserData) {
    const std::optional<std::string> user = currentUser_ ? currentUser_() : std::nullopt;
    if (!user || id.empty() || *user != id)
      throw CloudError(CloudError::Code::PermissionDenied,
                       "permission denied: a save copy is reached only by its signed-in owner");
    return;
  }
  throw CloudError(CloudError::Code::PermissionDenied, "permission denied: no access to the collection " + collection);
}

CloudDocument LocalCloudDocuments::Read(const std::string& collection, const std::string& id) {
  CloudDocument document;
  document.collection = collection;
  document.id = id;
  SqliteStatement select(Database(), "SELECT fields, version FROM documents WHERE collection = ?1 AND id = ?2");
  select.Bind(1, collection).Bind(2, id);
  // No row is not an error: the caller gets exists false, version 0 and empty fields.
  if (!select.Step()) return document;
  document.version = select.Integer(1);
  try {
    document.fields = nlohmann::json::parse(select.Text(0));
  } catch (const nlohmann::json::exception&) {
    // Null fails the object test below, so unreadable text and valid JSON of another kind, such as
    // [1], both end as DataLoss.
    document.fields = nullptr;
  }
  if (!document.fields.is_object())
    throw CloudError(CloudError::Code::DataLoss,
                     DocumentName(collection, id) + " is damaged: its fields are no JSON object");
  document.exists = true;
  return document;
}

// Gives 0 for a missing document, which no stored row has because versions start at 1. Reading the
// version alone spares Poll from parsing documents that have not changed.
std::int64_t LocalCloudDocuments::StoredVersion(const std::string& collection, const std::string& id) {
  SqliteStatement select(Database(), "SELECT version FROM documents WHERE collection = ?1 AND id = ?2");
  select.Bind(1, collection).Bind(2, id);
  return select.Step() ? select.Integer(0) : 0;
}

void LocalCloudDocuments::Write(const std::string& collection, const std::string& id, const nlohmann::json& fields) {
  if (!fields.is_object())
    throw CloudError(CloudError::Code::InvalidArgument,
                     "the fields of " + DocumentName(collection, id) + " must be a JSON object");
  // The first write stores version 1 and each replacement adds one, so writing a new document
  // twice leaves it at 2.
  SqliteStatement(Database(),
                  "INSERT INTO documents (collection, id, fields, version) VALUES (?1, ?2, ?3, 1) "
                  "ON CONFLICT (collection, id) DO UPDATE SET fields = excluded.fields, version = version + 1")
      .Bind(1, collection)
      .Bind(2, id)
      .Bind(3, fields.dump())
      .Step();
  // SQLite's data_version does not move for commits of the same connection, so own writes have to
  // be flagged by hand.
  changedSincePoll_ = true;
  PollSoon();
}

void LocalCloudDocuments::Remove(const std::string& collection, const std::string& id) {
  SqliteStatement(Database(), "DELETE FROM documents WHERE collection = ?1 AND id = ?2")
      .Bind(1, collection)
      .Bind(2, id)
      .Step();
  changedSincePoll_ = true;
  PollSoon();
}

eng::Task<CloudDocument> LocalCloudDocuments::GetAsync(const std::string& collection, const std::string& id) {
  return AnswerNextFrame<CloudDocument>([&] {
    // Checked inside the work, so a refusal arrives through the task like other failures instead
    // of being thrown at the caller.
    CheckAccess(collection, id, false);
    return Read(collection, id);
  });
}

eng::Task<void> LocalCloudDocuments::SetAsync(const std::string& collection, const std::string& id,
                                              nlohmann::json fields) {
  return AsVoid(AnswerNextFrame<bool>([&] {
    CheckAccess(collection, id, true);
    Write(collection, id, fields);
    return true;
  }));
}

eng::Task<void> LocalCloudDocuments::DeleteAsync(const std::string& collection, const std::string& id) {
  return AsVoid(AnswerNextFrame<bool>([&] {
    CheckAccess(collection, id, true);
    Remove(collection, id);
    return true;
  }));
}

// Skips CheckAccess, so it can write settings. It also acts at once, and errors are thrown
// directly to the caller.
void LocalCloudDocuments::WriteAsBackend(const std::string& collection, const std::string& id,
                                         const nlohmann::json& fields) {
  Write(collection, id, fields);
}

eng::Subscription LocalCloudDocuments::Listen(const std::string& collection, const std::string& id,
                                              SnapshotHandler onSnapshot, ErrorHandler onError) {
  try {
    CheckAccess(collection, id, false);
  } catch (const CloudError& refused) {
    eng::Scheduler::Current().AtNextFrame([onError = std::move(onError), refused] {
      if (onError) onError(refused);
    });
    return {};
  }
  const int key = nextListener_++;
  listeners_[key] = Listener{collection, id, std::move(onSnapshot), std::move(onError)};
  // The new listener has heard nothing yet, so the next poll must not be skipped as unchanged.
  changedSincePoll_ = true;
  PollSoon();
  ArmPollTimer();
  // The subscription may outlive this object. The weak pointer has to be tested before this is
  // touched; the scheduled callbacks below do the same.
  return eng::Subscription([this, key, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) listeners_.erase(key);
  });
}

void LocalCloudDocuments::PollSoon() {
  // Several writes in one frame share one poll, and without listeners none is scheduled.
  if (pollSoon_ || listeners_.empty()) return;
  pollSoon_ = true;
  eng::Scheduler::Current().AtNextFrame([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // Cleared before polling, so that a handler that writes can schedule the next poll.
    pollSoon_ = false;
    Poll();
  });
}

void LocalCloudDocuments::ArmPollTimer() {
  // The timer is armed once per round and lapses when no listener is left; the next Listen starts
  // it again.
  if (timerArmed_ || listeners_.empty()) return;
  timerArmed_ = true;
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, kPollSeconds,
                                     [this, alive = std::weak_ptr<bool>(alive_)] {
                                       if (alive.expired()) return;
                                       // Cleared first, so a Listen made by a handler may already
                                       // arm the next round; the call after Poll then does
                                       // nothing.
                                       timerArmed_ = false;
                                       Poll(true);
                                       ArmPollTimer();
                                     });
}

std::int64_t LocalCloudDocuments::DataVersion() {
  SqliteStatement pragma(Database(), "PRAGMA data_version");
  return pragma.Step() ? pragma.Integer(0) : -1;
}

void LocalCloudDocuments::Poll(bool changedOnly) {
  std::int64_t dataVersion = -1;
  try {
    dataVersion = DataVersion();
  } catch (const std::exception&) {
    dataVersion = -1;  // the reads below report what is wrong
  }
  // A timer poll ends here if the last one had no failure and neither this connection nor another
  // has changed anything since.
  if (changedOnly && lastPollClean_ && !changedSincePoll_ && dataVersion >= 0 && dataVersion == polledDataVersion_)
    return;
  // Recorded before the handlers run: a write made by one of them sets the flag again and is seen
  // by the next poll.
  polledDataVersion_ = dataVersion;
  changedSincePoll_ = false;
  lastPollClean_ = dataVersion >= 0;
  // Handlers may add or end listeners, which would disturb a walk over the map itself. One added
  // during this round waits for the next poll.
  std::vector<int> keys;
  for (const auto& [key, listener] : listeners_) keys.push_back(key);
  for (int key : keys) {
    const auto it = listeners_.find(key);
    if (it == listeners_.end()) continue;  // ended by an earlier handler
    Listener& listener = it->second;
    std::optional<CloudDocument> snapshot;
    std::optional<CloudError> failure;
    try {
      const std::int64_t version = StoredVersion(listener.collection, listener.id);
      // A listener that saw version 3 hears nothing until the number differs. A deletion turns it
      // into 0 and gives a snapshot that does not exist.
      if (version == listener.seenVersion) continue;
      // Noted before reading, so a damaged document is reported once and not read again until its
      // version changes.
      listener.seenVersion = version;
      snapshot = Read(listener.collection, listener.id);
    } catch (const CloudError& e) {
      failure = e;
    } catch (const std::exception& e) {
      failure = CloudError(CloudError::Code::Unavailable, e.what());
    }
    // Keeps the next timer poll from being skipped, so a failed read is looked at again even if
    // the data version stands still.
    if (failure) lastPollClean_ = false;
    // The handlers may end this or other listeners: take copies first.
    if (failure) {
      // A failure that repeats with the same text at every poll is told once.
      if (listener.failure == failure->what()) continue;
      // Set before the call, since the handler may end its own subscription and leave the listener
      // reference dangling.
      listener.failure = failure->what();
      if (ErrorHandler onError = listener.onError) onError(*failure);
      continue;
    }
    listener.failure.clear();
    if (SnapshotHandler onSnapshot = listener.onSnapshot) {
      onSnapshot(*snapshot);
    }
  }
}

}  // namespace sdk
