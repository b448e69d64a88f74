/*
 * Holds the player's coins, pending win, level and level progress, with one registered instance
 * per engine. Start loads the values and raises the load events. After that the setters clamp at
 * 0, return early when nothing changes, and otherwise store the value before telling listeners.
 * Only coins, level and progress are written to the preferences, and only with saveData on.
 */
#include "game/slot/kestrom/SlotPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/PlayerPrefsExtension.h"

#include <algorithm>

namespace Kestrom {
namespace {

struct SlotPlayerSlot {
  explicit SlotPlayerSlot(eng::Engine&) {}
  eng::Ref<SlotPlayer> instance;
};

}  // namespace

SlotPlayer* SlotPlayer::Instance() {
  eng::Engine* engine = eng::Engine::TryGet();
  if (!engine) return nullptr;
  auto* slot = engine->TryService<SlotPlayerSlot>();
  return slot ? slot->instance.TryGet() : nullptr;
}

void SlotPlayer::Awake() {
  auto& slot = eng::Engine::Get().Service<SlotPlayerSlot>();
  // The first player stays registered; a later one disables itself and destroys its whole game
  // object, including other components on it.
  if (SlotPlayer* other = slot.instance.TryGet(); other && other != this) {
    SetEnabled(false);
    eng::Destroy(GetGameObject());
    return;
  }
  slot.instance = this;
}

void SlotPlayer::OnDestroy() {
  // Only the registered player clears the entry, so a destroyed duplicate leaves the first in
  // place. The engine may already be gone here.
  if (eng::Engine* engine = eng::Engine::TryGet())
    if (auto* slot = engine->TryService<SlotPlayerSlot>(); slot && slot->instance.TryGet() == this)
      slot->instance = nullptr;
}

void SlotPlayer::OnValidate() { defCoinsCount = std::max<int64_t>(0, defCoinsCount); }

void SlotPlayer::Start() {
  OnValidate();
  LoadCoins();
  LoadLevel();
  LoadLevelProgress();
}

void SlotPlayer::LoadCoins() {
  coins_ = saveData ? std::max<int64_t>(0, PlayerPrefsExtension::GetLong(saveCoinsKey, defCoinsCount)) : defCoinsCount;
  LoadCoinsEvent.Invoke(coins_);
}

void SlotPlayer::LoadLevel() {
  level_ = saveData ? std::max(0, LocalPreferences::Get().GetInt(saveLevelKey, 0)) : 1;
  LoadLevelEvent.Invoke(level_);
}

void SlotPlayer::LoadLevelProgress() {
  // Passes false so that loading raises the load event below and not the change event as well.
  SetLevelProgress(saveData ? LocalPreferences::Get().GetFloat(saveLevelProgressKey, 0.f) : 0.f, false);
  LoadLevelProgressEvent.Invoke(levelProgress_);
}

void SlotPlayer::SetCoinsCount(int64_t count) {
  const int64_t value = std::max<int64_t>(0, count);
  if (value == coins_) return;
  coins_ = value;
  if (saveData) PlayerPrefsExtension::SetLong(saveCoinsKey, coins_);
  ChangeCoinsEvent.Invoke(coins_);
}

void SlotPlayer::SetWinCoinsCount(int64_t count) {
  const int64_t value = std::max<int64_t>(0, count);
  if (value == winCoins_) return;
  winCoins_ = value;
  ChangeWinCoinsEvent.Invoke(winCoins_);
}

void SlotPlayer::TakeWin() {
  // The win must be added before it is cleared, since both calls work on the members.
  SetCoinsCount(coins_ + winCoins_);
  SetWinCoinsCount(0);
}

void SlotPlayer::SetLevel(int count) {
  const int old = level_;
  const int value = std::max(0, count);
  if (value == old) return;
  level_ = value;
  if (saveData) LocalPreferences::Get().SetInt(saveLevelKey, level_);
  // The second argument is the number of levels gained: 3 to 5 sends 2, a drop sends 0.
  ChangeLevelEvent.Invoke(level_, std::max(0, value - old));
}

void SlotPlayer::SetLevelProgress(float value, bool raiseEvent) {
  if (value < 0) value = 0;
  float progress = value;
  // Each full 100 is one level: 250 at level 3 leads to level 5 with progress 0. The level event
  // comes before the progress event.
  if (value >= 100) {
    SetLevel(level_ + static_cast<int>(value) / 100);
    progress = 0;  // the remainder is dropped
  }
  if (progress == levelProgress_) return;
  levelProgress_ = progress;
  if (saveData) LocalPreferences::Get().SetFloat(saveLevelProgressKey, levelProgress_);
  if (raiseEvent) ChangeLevelProgressEvent.Invoke(levelProgress_);
}

void SlotPlayer::SetDefaultData() {
  SetCoinsCount(defCoinsCount);
  SetLevel(0);
  SetLevelProgress(0, true);
}

}  // namespace Kestrom
