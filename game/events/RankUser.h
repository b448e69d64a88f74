#pragma once
// One entrant of the rank race list: a bot (by its roster id) or the player (IsMe).
#include <cstdint>
#include <string>
#include <vector>

class RankUser {
 public:
  // The bot's roster id; empty for the player.
  std::string BotId;
  std::string Nickname;
  int64_t Score = 0;
  bool IsMe = false;
  // Avatar number; 0 while not known.
  int AvatarIdx = 0;

  // A bot entry takes its name and avatar from the bot roster when the roster knows its id; the
  // player's entry and unknown ids stay as they are.
  void SyncFromBotDatabase();

  // The stored text of a list: {"users":[...]}, members in declaration order, no white space.
  static std::string ToJson(const std::vector<RankUser>& users);
  // Reads that text back; a missing or null "users" is an empty list. Throws on malformed text.
  static std::vector<RankUser> FromJson(const std::string& text);
};
