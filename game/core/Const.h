#pragma once
// Shared constants and functions: the save key and game-wide numbers, the chance tables of
// dice and slot events, the 09:00 reset times, colours, the player number, random texts and
// player tags, random nicknames, and SendLog, the one way the game sends an analytics event.
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/time/DateTime.h"
#include "game/core/ConfigKey.h"
#include "game/core/DiceEventChance.h"
#include "game/core/E_ResetType.h"
#include "game/core/OvParameter.h"
#include "game/core/SlotEventChance.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Const {
 public:
  static constexpr const char* USER_DATA_SAVE_KEY = "UserData";
  static constexpr int DRILL_IDX = 1;
  static constexpr int MAX_AVATAR_COUNT = 20;
  static constexpr int DEFAULT_POPUP_ORDER = 1001;
  static constexpr int CAMERA_SIZE = 10;
  static constexpr int MAX_DICE_COUNT = 30;
  static constexpr int MAX_KEY_DUNGEON = 3;
  static constexpr int STAGE_ENTER_COST = 5;
  static constexpr int STAGE_GOAL = 80;
  static constexpr int CARD_MAX_UPGRADE_COUNT = 5;
  static constexpr int UPDATE_REWARD_IDX = 90001;

  // Build configuration, from the settings: the attribution service's developer key
  // ("attribution.dev_key", a secret) and app-store id ("attribution.apple_app_id"), and the
  // ad-mediation key ("ads.sdk_key", a secret).
  static std::string APPSFLYER_DEV_KEY();
  static std::string APPSFLYER_APPLE_APP_ID();
  static std::string MAX_SDK_KEY();

  static constexpr std::array<DiceEventChance, 2> DICE_CHANCES{{
      {E_DiceEvent::Double, 1000},
      {E_DiceEvent::Lucky, 1000},
  }};
  static constexpr std::array<SlotEventChance, 3> SLOT_CHANCES{{
      {E_SlotEvent::One, 1500},
      {E_SlotEvent::Double, 2000},
      {E_SlotEvent::Jackpot, 6500},
  }};

  // True when the running engine's save record was created in this run (kept by the player-data
  // service); false without one.
  static bool IsNewUser();

  // An HTML colour ("#775439", "#RRGGBBAA", a colour name); opaque black when it is none.
  static eng::Color ParseColor(std::string_view hex);

  // ParseColor of the configuration text of a colour key (Txt_Black, Txt_Red, ...); opaque
  // black when the key has no value.
  static eng::Color GetColor(GameData::ConfigKey key);

  // A random positive 63-bit player number from secure random bytes, never 0.
  static std::int64_t GetUUID();
  // The clock came from the network and the device reports a network.
  static bool CheckInternetConnection();

  // Reset times, all at 09:00 and keeping the kind of the date passed in: the first daily
  // (09:00), weekly (Monday 09:00) or monthly (1st of the month 09:00) reset strictly after
  // date.
  static eng::DateTime GetNextResetTime();
  static eng::DateTime GetNextResetTime(eng::DateTime date);
  static eng::DateTime GetNextResetTime(E_ResetType resetType);
  // Never (and any other value): the game clock now.
  static eng::DateTime GetNextResetTime(E_ResetType resetType, eng::DateTime date);
  static eng::DateTime GetNextMonday(eng::DateTime date);
  static eng::DateTime GetNextMonth(eng::DateTime date);

  // Whether something done at time still counts for the current period: the game clock is
  // at or before the period's reset (<=). False for the minimum date and for Never.
  static bool IsAlreadyDo(E_ResetType resetType, eng::DateTime time);
  static bool IsAlreadyDoToday(eng::DateTime time);
  static bool IsAlreadyDoThisWeek(eng::DateTime time);
  static bool IsAlreadyDoThisMonth(eng::DateTime time);

  // length characters of "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz"
  // (plus "-._" with withSpecialChar), drawn without bias from secure random bytes.
  // std::invalid_argument "Expected nonce to have positive length" for length <= 0.
  static std::string GenerateRandomString(int length, bool withSpecialChar);
  // "#" + country + "_" + 6 random characters; the country is drawn from "KR", "JP", "US",
  // "UK", "VN", "TW", "CN" with randomLocale, else the ad service's country code in upper
  // case (the setting "ads.country_code").
  static std::string GenerateUserTag(bool randomLocale);

  // nbNames nicknames from the text resource "Texts/NameList", each place a player tag with
  // probability 0.3; no name repeats. Any failure is logged and gives an empty list.
  static eng::Task<std::vector<std::string>> GetRandomNicknames(int nbNames);

  // Sends one analytics event through the running engine's analytics facade (CoreLinks::analytics),
  // never blocking the caller. With withDefaultLog it first waits (one test per frame) until the
  // game root is initialised and then appends the integer parameters "stage" and "level". withAbTestLog
  // has no effect. Failures are logged as errors.
  static void SendLog(std::string eventName, std::vector<OvParameter> parameters = {}, bool withDefaultLog = true,
                      bool withAbTestLog = false);

 private:
  static eng::Task<void> SendLogAsync(std::string eventName, std::vector<OvParameter> parameters, bool withDefaultLog);
};
