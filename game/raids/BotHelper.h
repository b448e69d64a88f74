#pragma once
// Rules over the bot rivals: the player tag that a new player's name starts as, the roster of bots
// in the save record (UserData::BotDatabase) and the bots that the next raids target.
//
// The roster is prepared once per engine: the ids of a saved roster are cached and its archenemies
// topped up to ARCHENEMY_COUNT; an empty roster is filled with INITIAL_BOT_COUNT bots, of which
// ARCHENEMY_COUNT are archenemies, and saved. The raid targets live as long as the engine and are
// never saved.
#include "engine/core/Task.h"
#include "game/core/BotUserData.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

class BotHelper {
 public:
  static constexpr int INITIAL_BOT_COUNT = 150;
  static constexpr int ARCHENEMY_COUNT = 10;
  // Below or at this draw an archenemy is handed out; above it any bot.
  static constexpr float ARCHENEMY_SHARE = 0.8f;

  // "#" + country + "_" + 6 random characters: the country is drawn from "KR", "JP", "US", "UK",
  // "VN", "TW", "CN" with randomLocale, else the ad service's country code in upper case.
  static std::string GenerateUserTag(bool randomLocale);

  // Makes sure the roster is loaded or created (once per engine; later calls complete at once).
  // Needs the player data; failures reach the caller.
  static eng::Task<void> Initialize();
  // One archenemy at random (ARCHENEMY_SHARE of the time; otherwise any bot); with no archenemy a
  // random bot (warning). None for an empty roster.
  static eng::Task<std::optional<BotUserData>> GetArchenemyBot();
  // A bot drawn uniformly from the roster; none when it is empty (error).
  static eng::Task<std::optional<BotUserData>> GetRandomBot();
  static bool IsInitialized();

  // The bots that the next attack and steal scenes target (empty until a raid sets them).
  static std::string& currentAttackBotId();
  static std::string& currentStealBotId();

  // The running engine's roster cache and raid targets.
  struct State {
    explicit State(eng::Engine&) {}
    std::vector<std::string> botIdCache;
    bool isInitialized = false;
    std::string currentAttackBotId;
    std::string currentStealBotId;
  };

 private:
  static State& GetState();
  static void EnsureArchenemiesExist();
  static void AssignArchenemies(int count);
  static void SaveDatabase();
};
