/*
 * Turns the race list into JSON text and back, and refreshes a bot's name and avatar from the
 * roster. Writing goes through an ordered JSON type, and reading checks each member's type on its
 * own.
 */
#include "game/events/RankUser.h"

#include "game/raids/BotHelper.h"

#include <nlohmann/json.hpp>

std::string RankUser::ToJson(const std::vector<RankUser>& users) {
  // The ordered variant keeps members in insertion order; the plain json type would sort them by
  // key.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const RankUser& u : users) {
    nlohmann::ordered_json entry;
    entry["BotId"] = u.BotId;
    entry["Nickname"] = u.Nickname;
    entry["Score"] = u.Score;
    entry["IsMe"] = u.IsMe;
    entry["AvatarIdx"] = u.AvatarIdx;
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json wrapper;
  wrapper["users"] = std::move(list);
  return wrapper.dump();
}

std::vector<RankUser> RankUser::FromJson(const std::string& text) {
  const nlohmann::json wrapper = nlohmann::json::parse(text);
  std::vector<RankUser> users;
  if (!wrapper.is_object()) return users;
  auto it = wrapper.find("users");
  if (it == wrapper.end() || it->is_null()) return users;
  for (const auto& entry : *it) {
    RankUser u;
    // A member that is absent or of another type leaves the field at its default, so one bad value
    // does not lose the entry. A fractional Score such as 12.7 passes is_number and is cut to 12.
    if (auto f = entry.find("BotId"); f != entry.end() && f->is_string()) u.BotId = f->get<std::string>();
    if (auto f = entry.find("Nickname"); f != entry.end() && f->is_string()) u.Nickname = f->get<std::string>();
    if (auto f = entry.find("Score"); f != entry.end() && f->is_number()) u.Score = f->get<int64_t>();
    if (auto f = entry.find("IsMe"); f != entry.end() && f->is_boolean()) u.IsMe = f->get<bool>();
    if (auto f = entry.find("AvatarIdx"); f != entry.end() && f->is_number()) u.AvatarIdx = f->get<int>();
    users.push_back(std::move(u));
  }
  return users;
}

void RankUser::SyncFromBotDatabase() {
  if (IsMe || BotId.empty()) return;
  if (std::optional<BotUserData> bot = BotHelper::GetBotById(BotId)) {
    Nickname = bot->Nickname;
    AvatarIdx = bot->AvatarIdx;
  }
}
