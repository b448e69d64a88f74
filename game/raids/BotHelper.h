#pragma once
// The bot rivals: the roster of bots in the save record (UserData::BotDatabase), the bots that the
// raids target, and the raids that bots make on the player while the game is in the background.
//
// Roster. Prepared once per engine by Initialize: a saved roster is taken as it stands (its ids
// cached in id order, the order of the map, and its archenemies topped up to ARCHENEMY_COUNT); an
// empty one is filled with INITIAL_BOT_COUNT bots named from the text resource "Texts/NameList"
// (about 30 % player tags; all tags when the list is missing or unreadable), ARCHENEMY_COUNT of
// them archenemies, and saved. A named bot's id is "bot_" + the nickname's StableStringHash as
// eight upper-case hex digits + "_" + four digits of the device clock; an unnamed one gets
// "bot_" + 32 random hex digits. Avatars (1..20) move by one every 4..30 days of the game clock,
// from 2025-01-01, by the nickname's hash; GetBotById refreshes the avatar and stamps LastUsedAt.
// GetBots walks the roster round-robin from the first bot in every process.
//
// Offline raids. With the onboarding complete: a pause applies the raids of the current schedule
// that are due, then plans a new schedule for the next MAX_CHECK_COUNT hours (a raid in an hour
// with ATTACK_PROBABILITY, at +/- TIME_OFFSET_MINUTES, mostly by archenemies) and announces each
// raid with a local notification. A resume and the start-up apply the due raids and plan anew
// without sending notifications, so that every notification announces a raid the next pause will
// not drop. An attack takes a shield or marks a ground block a few blocks ahead; a steal takes
// 2..5 % of the coins (at least one). Each applied raid leaves a record (at most RECORD_CAP, oldest
// dropped first); a raid whose bot left the roster is dropped with a warning.
//
// State lives in the running engine (BotHelper::State); the roster and the schedule in the save
// record. Everything runs on the main thread; the lock guards the id cache and the cursor and is
// never held across a wait.
#include "engine/core/Task.h"
#include "engine/time/DateTime.h"
#include "game/core/BotAttackRecord.h"
#include "game/core/BotUserData.h"
#include "game/core/E_BotAttackType.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

class BotHelper {
 public:
  BotHelper() = delete;

  static constexpr int INITIAL_BOT_COUNT = 150;
  static constexpr int ARCHENEMY_COUNT = 10;
  static constexpr int MIN_AVATAR_CHANGE_DAYS = 4;
  static constexpr int MAX_AVATAR_CHANGE_DAYS = 30;
  // Below or at this draw an archenemy is handed out; above it any bot.
  static constexpr float ARCHENEMY_SHARE = 0.8f;

  static constexpr int ATTACK_CHECK_INTERVAL_MINUTES = 60;
  static constexpr int MAX_CHECK_COUNT = 72;
  static constexpr float ATTACK_PROBABILITY = 0.4f;
  static constexpr int TIME_OFFSET_MINUTES = 15;
  static constexpr float MIN_STEAL_PERCENT = 0.02f;
  static constexpr float MAX_STEAL_PERCENT = 0.05f;
  static constexpr int NOTIFICATION_ID_BASE = 10000;
  static constexpr int RECORD_CAP = 100;

  // The origin of the avatar rotation, 2025-01-01 00:00.
  static eng::DateTime BaseDate();

  // ---- Roster

  // "#" + country + "_" + 6 random characters: the country is drawn from KR, JP, US, UK, VN, TW,
  // CN with randomLocale, else the ad service's country code in upper case.
  static std::string GenerateUserTag(bool randomLocale);

  // Loads or creates the roster (once per engine; later calls complete at once). Needs the player
  // data; failures reach the caller.
  static eng::Task<void> Initialize();
  static bool IsInitialized();

  // The stored bot with its avatar refreshed and LastUsedAt stamped; none for an empty id, none
  // with a warning for an unknown one. Does not save.
  static std::optional<BotUserData> GetBotById(const std::string& botId);
  static std::vector<BotUserData> GetBotsByIds(const std::vector<std::string>& ids);
  // A bot drawn uniformly from the roster; none when it is empty (error).
  static eng::Task<std::optional<BotUserData>> GetRandomBot();
  // The next min(count, roster size) bots round-robin in id order; empty for an empty roster.
  static eng::Task<std::vector<BotUserData>> GetBots(int count);
  static std::optional<BotUserData> FindBotByNickname(const std::string& nickname);
  // Adds a bot (a new nickname when empty); an existing nickname gives that bot with a warning.
  static eng::Task<BotUserData> CreateBot(std::string nickname);
  static eng::Task<std::vector<BotUserData>> CreateBots(int count);

  static int CalculateAvatar(const std::string& nickname);
  static int GetAvatarChangeCycleDays(const std::string& nickname);
  // Stores the avatar of the day in the bot; whether it changed (false for none or no nickname).
  static bool UpdateBotAvatar(BotUserData* bot);

  // An archenemy at random (ARCHENEMY_SHARE of the time; otherwise any bot); with no archenemy a
  // random bot (warning). None for an empty roster.
  static eng::Task<std::optional<BotUserData>> GetArchenemyBot();
  static std::vector<BotUserData> GetArchenemies();
  static bool IsArchenemy(const std::string& botId);
  static int GetDatabaseSize();
  // Removes the bots not used for daysToKeep days (archenemies too).
  static void CleanupDatabase(int daysToKeep);

  // The bots that the raid scenes and the raid intro show; kept until the next raid sets them.
  static void SetAttackBot(const std::string& botId);
  static std::optional<BotUserData> GetAttackBot();
  static void SetStealBot(const std::string& botId);
  static std::optional<BotUserData> GetStealBot();
  static void SetTransitionBot(const std::string& botId);
  static std::optional<BotUserData> GetTransitionBot();
  static void SetCurrentTargetBot(const std::string& botId);
  static const std::string& GetCurrentTargetBotId();
  static std::optional<BotUserData> GetCurrentTargetBot();
  static bool HasCurrentTargetBot();
  static std::string& currentAttackBotId();
  static std::string& currentStealBotId();

  // ---- Offline raids

  static eng::Task<void> OnGamePause();
  // The number of raid records the resume added.
  static eng::Task<int> OnGameResume();
  // Completes once no OnGameResume is running (at once when none is).
  static eng::Task<void> WaitForGameResume();
  static bool IsAttackSystemEnabled();

  static std::vector<BotAttackRecord> GetAttackRecords();
  // The newest count records, newest first (equal times keep their order).
  static std::vector<BotAttackRecord> GetRecentAttackRecords(int count);
  static std::vector<BotAttackRecord> GetAttackRecordsByType(E_BotAttackType attackType);
  static std::vector<BotAttackRecord> GetAttackRecordsByBot(const std::string& botId);

  // The running engine's roster cache, name pool, raid targets and resume step.
  struct State {
    explicit State(eng::Engine&) {}
    std::mutex lock;
    std::vector<std::string> botIdCache;
    bool isInitialized = false;
    std::optional<std::vector<std::string>> nameListCache;
    bool nameListLoaded = false;
    std::string currentTargetBotId;
    std::string currentAttackBotId;
    std::string currentStealBotId;
    std::string currentTransitionBotId;
    int nextBotIndex = 0;
    int resumesRunning = 0;
    // Raid records appended so far (a resume reports its share).
    int recordsAppended = 0;
  };

 private:
  friend struct BotHelperTestAccess;

  static State& GetState();
  static std::map<std::string, BotUserData>& GetBotDatabase();
  static eng::Task<void> EnsureInitialized();
  static void SaveDatabase();
  static std::string GenerateId(const std::string& nickname);
  static eng::Task<std::vector<std::string>> GenerateManyNicknames(int count);
  static std::string GenerateUniqueUserTag(const std::set<std::string>& usedNicknames);
  static eng::Task<std::vector<std::string>> LoadNameList();
  static BotUserData MakeBot(const std::string& nickname);
  static void EnsureArchenemiesExist();
  static void AssignArchenemies(int count);
  static std::optional<BotUserData> BotAtCacheIndex(std::size_t index);

  static eng::Task<void> GenerateAttackSchedule();
  static void ScheduleNotifications();
  static int ProcessScheduledAttacks();
  static void ProcessScheduledAttack(const BotUserData& bot, eng::DateTime attackTime);
  static void ProcessScheduledSteal(const BotUserData& bot, eng::DateTime stealTime);
  static void AppendRecord(BotAttackRecord record);
  static void CancelPendingNotifications();
  static void ClearScheduleAndNotifications();
  static void UpdateLastOfflineTime();
  static eng::Task<int> RunGameResume();
};
