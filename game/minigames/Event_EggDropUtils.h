#pragma once
// The egg drop's rules over the custom data of the egg drop's current instance (the record of the
// key named by Config Event_EggDrop): the egg count and reward index of each colour, the next
// reward of a colour (its Config list Event_EggDrop_Rewards_{colour}, looping, with the amounts
// grown by Event_MiniGame_Reward_Growth_Rate per completed pass), the pay-out when a colour's
// count reaches its need, and the chicken containers tapped in the current flock ("," joined).
// A need below 1 reads as 1 (logged). A grant pays the whole reward row (custom data included, so
// a booster's kind arrives). Without a record every read gives its neutral value and every write
// is skipped. Nothing here saves: the changes reach storage with the record's next save.
// Main thread only.
#include "game/data/RewardData.h"

#include <string>
#include <vector>

enum class E_EggType { Red = 0, Blue = 1, Purple = 2, Rainbow = 3 };

class EventRecord;

class Event_EggDropUtils {
 public:
  enum class E_EggDropDataKey {
    EggCountRed = 0,
    EggCountBlue = 1,
    EggCountPurple = 2,
    EggCountRainbow = 3,
    RewardIdxRed = 4,
    RewardIdxBlue = 5,
    RewardIdxPurple = 6,
    RewardIdxRainbow = 7,
    ClickedChickens = 8,
  };
  static const char* KeyName(E_EggDropDataKey key);
  static const char* ColourName(E_EggType eggType);

  static int GetEggCount(E_EggType eggType);
  static int GetRewardIndex(E_EggType eggType);
  // Eggs per reward of the colour (at least 1).
  static int GetNeedCount(E_EggType eggType);
  static bool WillGetReward(E_EggType eggType, int count);
  static void AddEgg(E_EggType eggType, int count);
  static std::vector<int> GetRewardList(E_EggType eggType);
  // The colour's next reward: a copy of its row with the grown amount. An empty list gives a
  // zero-coin reward (logged); an entry that names no row gives a zero-coin reward too.
  static GameData::RewardData GetRewardData(E_EggType eggType);

  static std::vector<std::string> GetClickedChickens();
  static bool IsChickenClicked(const std::string& chickenName);
  static void AddClickedChicken(const std::string& chickenName);
  static void ResetClickedChickens();
  static int GetClickedChickenCount();

  // The record of the egg drop's current instance, or null.
  static EventRecord* Record();

 private:
  // GetRewardData; `named` false when the list entry names no row (nothing is paid for it).
  static GameData::RewardData NextReward(E_EggType eggType, bool& named);
  static E_EggType KeyColour(E_EggType eggType);
};
