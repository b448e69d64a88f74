#pragma once
// The package's own player wallet and level (separate from the game's currency). One per running
// engine: the first instance becomes Instance, a later one destroys its own object. With saveData
// the coins, level and level progress are kept in the local preference store.
#include "engine/core/Component.h"
#include "game/slot/kestrom/Notification.h"

#include <cstdint>
#include <string>

namespace Kestrom {

class SlotPlayer : public eng::Component {
 public:
  // The running engine's package player, or null.
  static SlotPlayer* Instance();

  int64_t defCoinsCount = 500;
  bool saveData = false;
  std::string saveCoinsKey = "kx_slot_coins";
  std::string saveLevelKey = "kx_slot_level";
  std::string saveLevelProgressKey = "kx_slot_level_progress";

  Notification<int64_t> ChangeCoinsEvent;
  Notification<int64_t> LoadCoinsEvent;
  Notification<float> ChangeLevelProgressEvent;
  Notification<float> LoadLevelProgressEvent;
  // (new level, levels gained)
  Notification<int, int> ChangeLevelEvent;
  Notification<int> LoadLevelEvent;
  Notification<int64_t> ChangeWinCoinsEvent;

  int64_t Coins() const { return coins_; }
  int64_t WinCoins() const { return winCoins_; }
  int Level() const { return level_; }
  float LevelProgress() const { return levelProgress_; }
  bool SaveData() const { return saveData; }

  void AddCoins(int64_t count) { SetCoinsCount(coins_ + count); }
  void SetCoinsCount(int64_t count);
  bool HasMoneyForBet(int totalBet) const { return coins_ >= totalBet; }
  void AddWinCoins(int64_t count) { SetWinCoinsCount(winCoins_ + count); }
  void SetWinCoinsCount(int64_t count);
  void TakeWin();
  void AddLevel(int count) { SetLevel(level_ + count); }
  void SetLevel(int count);
  void AddLevelProgress(float count) { SetLevelProgress(levelProgress_ + count, true); }
  void SetLevelProgress(float value) { SetLevelProgress(value, true); }
  void SetLevelProgress(float value, bool raiseEvent);
  void SetDefaultData();
  // The settings check: keeps defCoinsCount at 0 or more.
  void OnValidate();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadCoins();
  void LoadLevel();
  void LoadLevelProgress();

  int64_t coins_ = 0;
  int64_t winCoins_ = 0;
  int level_ = 0;
  float levelProgress_ = 0;
};

}  // namespace Kestrom
