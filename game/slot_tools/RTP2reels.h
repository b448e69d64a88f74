#pragma once
// The reel tuner, a tool component beside a slot machine's controller. CalcReels builds the payout
// model of the machine and appends randomly chosen icons to the model's strips (the engine's
// random source) until the analytic payout with free spins lies within targetRTP +- deltaRTP:
// runs of up to kTries tries, each try keeping its icon only when it moves the payout towards the
// band, at most kRuns runs and kMaxTries tries in all, no strip longer than kMaxStrip icons. When
// the tries run out outside the band, the model keeps the strips that came nearest to it (InRange
// tells). Strips only grow; the tuned strips reach the real reels only through SetNewReels. avoid_1 and avoid_other name icons (by sprite) never added to the first reel and to
// the others.
//
// It also moves strips between the real reels and JSON texts ({"list":[...]}, one per reel).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "game/slot_tools/TestSlot.h"

#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class SlotController;
class LineBehavior;

class RTP2reels : public eng::Component {
 public:
  static constexpr int kRuns = 1000;
  static constexpr int kTries = 1000;
  // Tries of one CalcReels in all: a band the strips cannot reach ends the tuning there.
  static constexpr int kMaxTries = 20000;
  // The longest strip the tuner makes (as long as a machine file takes).
  static constexpr int kMaxStrip = 100000;

  // ---- Settings
  int maxLinesCount = 1;
  float targetRTP = 90;
  float deltaRTP = 0.5f;
  std::vector<eng::SpritePtr> avoid_1;
  std::vector<eng::SpritePtr> avoid_other;

  // ---- Working state
  std::vector<std::string> baseReels;
  std::vector<std::string> calculatedReels;
  double sumPayOut = 0, sumPayoutFreeSpins = 0;
  eng::Ref<SlotController> slotController;
  std::vector<eng::Ref<LineBehavior>> lbs;
  std::unique_ptr<TestSlot> testSlot;
  std::vector<int> slotIconsID_1, slotIconsID_2;
  float maxRTP = 0, minRTP = 0;

  // Tunes the model; false when it could not start (no machine, or no icon allowed on a reel).
  bool CalcReels();
  void IncreaseRTP() { Run(true, kTries); }
  void DecreaseRTP() { Run(false, kTries); }
  // Whether the last figure lies in the band of the last CalcReels.
  bool InRange() const { return sumPayoutFreeSpins >= minRTP && sumPayoutFreeSpins <= maxRTP; }

  void SaveBaseReels();
  void SetBaseReels() { SetReels(baseReels); }
  void SetNewReels() { SetReels(calculatedReels); }
  // Gives reel i the strip of entry i; nothing changes when the count differs from the reels
  // ("Failed to set reels") or an entry is empty ("Failed item in reels list").
  void SetReels(const std::vector<std::string>& jsReels);

  std::string GetPaytableJson() const;
  std::string GetCalcReelsJson() const;
  std::string GetCurrReelsJson() const;

 private:
  // One run of up to `tries` tries; returns the tries made.
  int Run(bool increase, int tries);
  void LogModelReels() const;
  std::vector<std::string> ModelReelsJson() const;
};

}  // namespace Kestrom
