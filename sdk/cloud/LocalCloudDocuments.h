#pragma once
// The document database for play: documents in an SQLite file (table `documents`: `collection`,
// `id`, `fields` as JSON text, `version`), shared by every process that opens the same file, so
// that two data folders over one database play two devices of one backend. On first use the
// "settings" documents of the seed file (one JSON object: document id -> fields) are added where
// they are missing. Listeners hear this connection's writes in the next frame and other
// processes' writes within kPollSeconds of real time.
//
// Access rules: anyone reads the collection "settings", no client writes it; a document of
// "user_data" is reached (read, listened to, written, deleted) only by the signed-in user whose
// id is its name; every other collection is refused. Statements bind their parameters only.
#include "sdk/cloud/ICloudDocuments.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class Settings;
}

namespace sdk {

class SqliteDatabase;

class LocalCloudDocuments : public ICloudDocuments {
 public:
  using UserSource = std::function<std::optional<std::string>()>;

  static constexpr const char* kDatabaseFileName = "cloud.sqlite";
  static constexpr double kPollSeconds = 0.5;

  // database ":memory:" keeps the documents for this connection only; currentUser names the
  // signed-in user (none: signed out).
  LocalCloudDocuments(std::filesystem::path database, std::optional<std::filesystem::path> settingsSeed,
                      UserSource currentUser);
  ~LocalCloudDocuments() override;
  LocalCloudDocuments(const LocalCloudDocuments&) = delete;
  LocalCloudDocuments& operator=(const LocalCloudDocuments&) = delete;

  // The database of the setting "cloud.database": empty, kDatabaseFileName in the data folder;
  // a relative path, under the data folder; without a data folder, ":memory:".
  static std::filesystem::path DatabasePath(const std::string& setting,
                                            const std::optional<std::filesystem::path>& dataFolder);
  // eng::SettingsError naming "cloud.database" when an absolute path's folder does not exist.
  static void CheckSettings(const eng::Settings& settings);

  eng::Subscription Listen(const std::string& collection, const std::string& id, SnapshotHandler onSnapshot,
                           ErrorHandler onError) override;
  eng::Task<CloudDocument> GetAsync(const std::string& collection, const std::string& id) override;
  eng::Task<void> SetAsync(const std::string& collection, const std::string& id, nlohmann::json fields) override;
  eng::Task<void> DeleteAsync(const std::string& collection, const std::string& id) override;

  // The backend's own write (its console), outside the access rules; listeners are told.
  void WriteAsBackend(const std::string& collection, const std::string& id, const nlohmann::json& fields);

 private:
  struct Listener {
    std::string collection;
    std::string id;
    SnapshotHandler onSnapshot;
    ErrorHandler onError;
    std::int64_t seenVersion = -1;
    // The failure told last (told once until the document reads again).
    std::string failure;
  };

  SqliteDatabase& Database();
  void Seed();
  void CheckAccess(const std::string& collection, const std::string& id, bool write) const;
  CloudDocument Read(const std::string& collection, const std::string& id);
  std::int64_t StoredVersion(const std::string& collection, const std::string& id);
  void Write(const std::string& collection, const std::string& id, const nlohmann::json& fields);
  void Remove(const std::string& collection, const std::string& id);
  void PollSoon();
  void ArmPollTimer();
  // changedOnly: skips the reads when no write has reached the database since the last poll that
  // read every listener's document without a failure (the timer's poll).
  void Poll(bool changedOnly = false);
  std::int64_t DataVersion();

  std::filesystem::path databasePath_;
  std::optional<std::filesystem::path> seedPath_;
  UserSource currentUser_;
  std::unique_ptr<SqliteDatabase> db_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 0;
  bool pollSoon_ = false;
  bool timerArmed_ = false;
  // What the last poll saw: the database's data version (other connections' commits bump it),
  // whether one of this connection's writes or a new listener came after it, and whether it
  // read every document without a failure.
  std::int64_t polledDataVersion_ = -1;
  bool changedSincePoll_ = true;
  bool lastPollClean_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
