// BotHelper's offline raids: the schedule planned at a pause, its notifications, and the raids
// applied when the game comes back.
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/ScheduledAttack.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/raids/BotHelper.h"
#include "game/tutorial/Tutorial.h"
#include "sdk/notifications/Notifications.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

namespace {

UserData& UD() { return UserDataSystem::Current().GetUD(); }

std::string Translate(std::string_view term) {
  return eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(term);
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  // The search goes on after the inserted text, so a nickname that itself holds the placeholder is
  // not expanded again and the loop ends. `from` must not be empty, since an empty string is found
  // at every position.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string TimeText(const eng::DateTime& time) { return time.ToString("yyyy-MM-dd HH:mm:ss"); }

// The coins a steal takes from `coins`: a share of MIN..MAX_STEAL_PERCENT, at least one.
LargeNumber StealAmount(const LargeNumber& coins) {
  // The floor of one holds for an empty purse too: with 0 coins the result is 1. A caller that
  // takes real coins must therefore check the balance first, as ProcessScheduledSteal does.
  LargeNumber amount = coins * eng::Random::Range(BotHelper::MIN_STEAL_PERCENT, BotHelper::MAX_STEAL_PERCENT);
  if (amount < LargeNumber(1)) amount = LargeNumber(1);
  return amount;
}

}  // namespace

bool BotHelper::IsAttackSystemEnabled() { return Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete); }

// ---- Pause and resume -------------------------------------------------------------------------

eng::Task<void> BotHelper::OnGamePause() {
  co_await EnsureInitialized();
  // Before onboarding ends a pause changes nothing, not even the last offline time. RunGameResume
  // differs: it stamps the time on the same branch.
  if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) {
    eng::Log::Info("[BotHelper] Attack system disabled (Onboarding not completed)");
    co_return;
  }
  // The raids that came due during play were announced at the last pause: they happen.
  ProcessScheduledAttacks();
  // Raids not due yet are dropped along with their notifications. The order matters: clearing
  // before ProcessScheduledAttacks would lose the raids that have come due, and clearing after the
  // generation would wipe the new plan.
  ClearScheduleAndNotifications();
  co_await GenerateAttackSchedule();
  // Reads the schedule that GenerateAttackSchedule has just stored, so it has to wait for that
  // call to finish.
  ScheduleNotifications();
  UpdateLastOfflineTime();
  eng::Log::Info("[BotHelper] OnGamePause: Generated {0} scheduled attacks", UD().ScheduledAttacks.size());
}

eng::Task<int> BotHelper::OnGameResume() {
  State& state = GetState();
  // A count and not a flag, so that with two overlapping resumes the first to finish does not
  // release WaitForGameResume while the other still runs.
  ++state.resumesRunning;
  try {
    const int added = co_await RunGameResume();
    --GetState().resumesRunning;
    co_return added;
  } catch (...) {
    // The failing path has to lower the count as well, or WaitForGameResume would wait for ever.
    // The exception still reaches the caller.
    --GetState().resumesRunning;
    throw;
  }
}

eng::Task<void> BotHelper::WaitForGameResume() {
  if (GetState().resumesRunning == 0) co_return;
  // The condition is tested again later, when the engine may be gone. TryGet is asked first, and a
  // missing engine ends the wait instead of reaching Get.
  auto resuming = [] {
    const eng::Engine* engine = eng::Engine::TryGet();
    return engine && eng::Engine::Get().Service<State>().resumesRunning > 0;
  };
  co_await eng::WaitWhile(resuming);
}

eng::Task<int> BotHelper::RunGameResume() {
  co_await EnsureInitialized();
  if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) {
    UpdateLastOfflineTime();
    eng::Log::Info("[BotHelper] Attack system disabled (Onboarding not completed)");
    co_return 0;
  }
  // The result is measured with the running counter, because neither the list size nor the
  // processed count would do. A full list keeps its size when a record is added, and a steal that
  // finds no coins is processed without leaving a record. Two raids on a full list still give 2.
  const int before = GetState().recordsAppended;
  ProcessScheduledAttacks();
  const int added = GetState().recordsAppended - before;
  CancelPendingNotifications();
  // The plan is replaced, not extended: raids still ahead are dropped and drawn anew from this
  // moment. Those of the new plan that come due during play are applied by the next pause.
  co_await GenerateAttackSchedule();
  // Notifications go out at the pause only, when the schedule they announce is the one applied.
  UpdateLastOfflineTime();
  eng::Log::Info("[BotHelper] OnGameResume: Processed {0} new attacks, generated {1} new scheduled attacks", added,
                 UD().ScheduledAttacks.size());
  co_return added;
}

// ---- The schedule -----------------------------------------------------------------------------

eng::Task<void> BotHelper::GenerateAttackSchedule() {
  co_await EnsureInitialized();
  const eng::DateTime now = TimeSystem::GetCurTime();
  // Filled locally because GetArchenemyBot can suspend in the middle of the loop. Until the final
  // move, UD() keeps the previous schedule whole.
  std::vector<ScheduledAttack> schedule;
  for (int i = 1; i <= MAX_CHECK_COUNT; ++i) {
    // Each slot is counted from `now`, not from the raid before it, so the random offsets added
    // below do not build up over the plan.
    const eng::DateTime slot = now.AddMinutes(i * ATTACK_CHECK_INTERVAL_MINUTES);
    // A slot gives at most one raid, and a draw equal to ATTACK_PROBABILITY still counts as a hit.
    if (eng::Random::Value() > ATTACK_PROBABILITY) continue;
    // The offset moves a raid to either side of its slot. Nothing sorts the plan afterwards, and
    // its readers test every entry instead of stopping at the first future one.
    const eng::DateTime time = slot.AddMinutes(eng::Random::Range(-TIME_OFFSET_MINUTES, TIME_OFFSET_MINUTES + 1));
    const E_BotAttackType type = eng::Random::Value() >= 0.5f ? E_BotAttackType::Steal : E_BotAttackType::Attack;
    const std::optional<BotUserData> bot = co_await GetArchenemyBot();
    // Without a bot only this slot is lost; the later slots are still tried.
    if (!bot) {
      eng::Log::Warning("[BotHelper] Failed to get bot for scheduled attack at {0}", TimeText(time));
      continue;
    }
    // Numbered by the raids kept, not by slot: if only slots 2 and 5 give raids, their ids are
    // NOTIFICATION_ID_BASE and NOTIFICATION_ID_BASE + 1.
    const int id = NOTIFICATION_ID_BASE + static_cast<int>(schedule.size());
    schedule.emplace_back(time, type, bot->Id, id);
  }
  UD().ScheduledAttacks = std::move(schedule);
  SaveDatabase();
  eng::Log::Info("[BotHelper] Generated {0} scheduled attacks for next 72 hours", UD().ScheduledAttacks.size());
}

void BotHelper::ScheduleNotifications() {
  const eng::DateTime now = TimeSystem::GetCurTime();
  for (const ScheduledAttack& entry : UD().ScheduledAttacks) {
    // An entry skipped in this loop, for whatever reason, stays in the schedule. It only goes
    // unannounced, and ProcessScheduledAttacks still handles it when due.
    if (!(entry.ScheduledTime > now)) continue;
    const std::optional<BotUserData> bot = GetBotById(entry.BotId);
    if (!bot) continue;
    // The cast drops the fraction: 90.7 seconds become 90, and 0.7 becomes 0, which the next test
    // skips.
    const auto delay = static_cast<long long>((entry.ScheduledTime - now).TotalSeconds());
    if (delay < 1) continue;
    const bool steal = entry.AttackType == E_BotAttackType::Steal;
    const char* titleTerm = steal ? "Push/Title_Bot_Steal" : "Push/Title_Bot_Attack";
    const std::string title = Translate(titleTerm);
    if (title.empty()) {
      eng::Log::Warning(std::string("[BotHelper] 다국어 타이틀을 찾을 수 없습니다: ") + titleTerm);
      continue;
    }
    const char* bodyTerm = steal ? "Push/Desc_Bot_Steal" : "Push/Desc_Bot_Attack";
    std::string body = Translate(bodyTerm);
    if (body.empty()) {
      eng::Log::Warning(std::string("[BotHelper] 다국어 메시지를 찾을 수 없습니다: ") + bodyTerm);
      continue;
    }
    ReplaceAll(body, "{player_name}", bot->Nickname);
    if (steal) {
      // An estimate: the steal draws its amount again from the coins of its own moment.
      const LargeNumber amount = StealAmount(UserDataSystem::Current().GetItemCount(E_ItemType::Coin_A));
      ReplaceAll(body, "{amount}", AlphabeticNotationExtension::ToAlphabetFrom100B(amount));
    }
    // The try covers a single entry, so a failed send costs one notification and the loop carries
    // on with the next.
    try {
      sdk::LocalNotification notification;
      notification.title = title;
      notification.text = body;
      notification.delaySeconds = static_cast<double>(delay);
      notification.smallIcon = "icon_0";
      sdk::Notifications::Current().Send(notification);
      eng::Log::Info("[BotHelper] Scheduled notification: {0} - {1} in {2}s (ID: {3})", title, body, delay,
                     entry.NotificationId);
    } catch (const std::exception& e) {
      eng::Log::Error(std::string("[BotHelper] Failed to schedule notification: ") + e.what());
    }
  }
}

// The notifications are sent without the entry's id, which goes to the log only, so they are
// withdrawn all together and not one by one. A std::exception is logged and swallowed, which lets
// the pause or resume go on to its new plan.
void BotHelper::CancelPendingNotifications() {
  try {
    sdk::Notifications::Current().CancelAll();
    eng::Log::Info("[BotHelper] Cancelled all pending notifications");
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[BotHelper] Failed to cancel notifications: ") + e.what());
  }
}

void BotHelper::ClearScheduleAndNotifications() {
  CancelPendingNotifications();
  UD().ScheduledAttacks.clear();
  SaveDatabase();
  eng::Log::Info("[BotHelper] Cleared all schedules and notifications");
}

void BotHelper::UpdateLastOfflineTime() {
  UD().LastOfflineTime = TimeSystem::GetCurTime();
  SaveDatabase();
}

// ---- Applying raids ---------------------------------------------------------------------------

int BotHelper::ProcessScheduledAttacks() {
  // Read once, so that every entry is judged against the same moment however long the loop takes.
  const eng::DateTime now = TimeSystem::GetCurTime();
  int processed = 0;
  // Indexes: applying a raid never changes the schedule, but it is read afresh at each step.
  for (std::size_t i = 0; i < UD().ScheduledAttacks.size(); ++i) {
    ScheduledAttack& entry = UD().ScheduledAttacks[i];
    if (entry.IsProcessed || entry.ScheduledTime > now) continue;
    const std::optional<BotUserData> bot = GetBotById(entry.BotId);
    if (!bot) {
      eng::Log::Warning("[BotHelper] Bot not found for scheduled attack: " + entry.BotId);
      // Marked although nothing was applied, so the missing bot is not looked up again on the next
      // pass. It does not count as processed.
      entry.IsProcessed = true;
      continue;
    }
    const eng::DateTime time = entry.ScheduledTime;
    if (entry.AttackType == E_BotAttackType::Attack)
      ProcessScheduledAttack(*bot, time);
    else if (entry.AttackType == E_BotAttackType::Steal)
      ProcessScheduledSteal(*bot, time);
    // Set only after the raid has run, and also for a steal that found no coins, so that a later
    // pass does not apply the entry again. The element is reached by index, not through `entry`,
    // which was taken before the raid.
    UD().ScheduledAttacks[i].IsProcessed = true;
    ++processed;
  }
  // One save covers all the raids of the pass, with their marks, records and inventory changes.
  if (processed > 0) {
    SaveDatabase();
    eng::Log::Info("[BotHelper] Processed {0} scheduled attacks", processed);
  }
  return processed;
}

void BotHelper::ProcessScheduledAttack(const BotUserData& bot, eng::DateTime attackTime) {
  UserDataSystem& uds = UserDataSystem::Current();
  // A shield is spent in place of a block. The record is then built without a target index, and
  // AttackedBlockIndices stays as it was.
  if (uds.GetItemCount(E_ItemType::Shield) > LargeNumber(0)) {
    uds.SubItem(E_ItemType::Shield, 1);
    AppendRecord(BotAttackRecord(bot.Id, bot.Nickname, bot.AvatarIdx, E_BotAttackType::Attack, attackTime));
    eng::Log::Info("[BotHelper] Bot attack blocked by shield at {0}: {1}", TimeText(attackTime), bot.Nickname);
    return;
  }
  GameRecord& stage = UD().StageRecord;
  // The draw starts at 1, so the target lies beyond BreakCount: at 40, a draw of 3 gives 43.
  const int target = stage.BreakCount + eng::Random::Range(1, 6);
  // A block already listed is not added twice, yet the second raid on it still gets its own record
  // below.
  if (std::find(stage.AttackedBlockIndices.begin(), stage.AttackedBlockIndices.end(), target) ==
      stage.AttackedBlockIndices.end())
    stage.AttackedBlockIndices.push_back(target);
  AppendRecord(BotAttackRecord(bot.Id, bot.Nickname, bot.AvatarIdx, E_BotAttackType::Attack, target, attackTime));
  eng::Log::Info("[BotHelper] Bot attack processed at {0}: {1} (target block index: {2}, current: {3})",
                 TimeText(attackTime), bot.Nickname, target, stage.BreakCount);
}

void BotHelper::ProcessScheduledSteal(const BotUserData& bot, eng::DateTime stealTime) {
  UserDataSystem& uds = UserDataSystem::Current();
  const LargeNumber coins = uds.GetItemCount(E_ItemType::Coin_A);
  // Needed because StealAmount never returns less than 1. Returning here leaves no record, so
  // RunGameResume does not count this steal as added.
  if (!(coins > LargeNumber(0))) {
    eng::Log::Info("[BotHelper] No coins to steal at {0}, skipping", TimeText(stealTime));
    return;
  }
  uds.SubItem(E_ItemType::Coin_A, StealAmount(coins));
  // The inventory keeps whole coins: the record holds what actually left it.
  const LargeNumber taken(std::round((coins - uds.GetItemCount(E_ItemType::Coin_A)).ToDouble()));
  // `taken` is the difference between the balances before and after: 105 coins falling to 95
  // record 10, whatever fraction was asked for.
  AppendRecord(BotAttackRecord(bot.Id, bot.Nickname, bot.AvatarIdx, E_BotAttackType::Steal, taken, stealTime));
  eng::Log::Info("[BotHelper] Bot steal processed at {0}: {1} stole {2} coins", TimeText(stealTime), bot.Nickname,
                 taken.ToString());
}

void BotHelper::AppendRecord(BotAttackRecord record) {
  UserData& ud = UD();
  ud.BotAttackRecords.push_back(std::move(record));
  // Raised before the cap is looked at and never lowered by trimming, which is what RunGameResume
  // relies on.
  ++GetState().recordsAppended;
  if (static_cast<int>(ud.BotAttackRecords.size()) <= RECORD_CAP) return;
  // Records are appended at the back, so the front is the one added first. Removing one is enough
  // while every addition comes through here.
  ud.BotAttackRecords.erase(ud.BotAttackRecords.begin());
  // The checked count covers records from the front, so it must shrink with them. With a cap of 5
  // and 3 checked, a sixth record drops a checked one: 2 remain checked and 3 are new. It stops at
  // zero.
  auto seen = ud.CountRecordMap.find(E_RecordCountKeys::BotHistoryCheckedCount);
  if (seen != ud.CountRecordMap.end() && seen->second > 0) --seen->second;
}

// ---- Record queries ---------------------------------------------------------------------------

namespace {

// Works on its own copy, leaving the saved order alone; AppendRecord depends on that order when it
// trims. Records with equal times keep the order in which they were added.
std::vector<BotAttackRecord> NewestFirst(std::vector<BotAttackRecord> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const BotAttackRecord& a, const BotAttackRecord& b) { return a.AttackTime > b.AttackTime; });
  return records;
}

}  // namespace

// Comes in stored order, unlike the queries below, which sort newest first.
std::vector<BotAttackRecord> BotHelper::GetAttackRecords() { return UD().BotAttackRecords; }

std::vector<BotAttackRecord> BotHelper::GetRecentAttackRecords(int count) {
  std::vector<BotAttackRecord> records = NewestFirst(UD().BotAttackRecords);
  // A negative count is raised to 0 before the cast. Otherwise -1 would become a huge unsigned
  // number and return every record.
  if (records.size() > static_cast<std::size_t>(std::max(count, 0)))
    records.resize(static_cast<std::size_t>(std::max(count, 0)));
  return records;
}

std::vector<BotAttackRecord> BotHelper::GetAttackRecordsByType(E_BotAttackType attackType) {
  std::vector<BotAttackRecord> records;
  for (const BotAttackRecord& r : UD().BotAttackRecords)
    if (r.AttackType == attackType) records.push_back(r);
  return NewestFirst(std::move(records));
}

std::vector<BotAttackRecord> BotHelper::GetAttackRecordsByBot(const std::string& botId) {
  std::vector<BotAttackRecord> records;
  if (botId.empty()) return records;
  for (const BotAttackRecord& r : UD().BotAttackRecords)
    if (r.BotId == botId) records.push_back(r);
  return NewestFirst(std::move(records));
}
