/*
 * Tunes a model of the machine's reels towards a target payout by appending random symbols and
 * keeping those that help. CalcReels builds the model, the lists of allowed icons and the payout
 * band, then calls Run until the band is hit or the tries are spent, and stores the strips as JSON
 * in calculatedReels. SetReels is the separate step that writes strips to the machine's reels, and
 * SaveBaseReels notes the current ones beforehand so they can be put back.
 */
#include "game/slot_tools/RTP2reels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/slot/kestrom/CollectionExtension.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Kestrom {

// Gives an empty list until CalcReels has built a model.
std::vector<std::string> RTP2reels::ModelReelsJson() const {
  std::vector<std::string> out;
  if (testSlot)
    for (const auto& reel : testSlot->testReels) out.push_back(reel.OrderToJsonString());
  return out;
}

void RTP2reels::LogModelReels() const {
  for (const std::string& js : ModelReelsJson()) eng::Log::Info(js);
}

// True doesn't mean that the band was hit: after the last try the nearest strips found are kept
// and count as a result. False means there is no SlotController or no icon that may be added.
bool RTP2reels::CalcReels() {
  SlotController* controller = GetComponent<SlotController>();
  slotController = controller;
  if (!controller) {
    eng::Log::Error("[RTP2reels] no SlotController on " + GetGameObject().Name());
    return false;
  }
  maxLinesCount = std::max(1, maxLinesCount);
  lbs.clear();
  const std::vector<LineBehavior*> lines = TestSlot::SceneLines();
  for (LineBehavior* l : lines) lbs.emplace_back(l);
  testSlot = std::make_unique<TestSlot>(*controller, lines, TestSlot::MachineJackPots(*controller), maxLinesCount);
  testSlot->GetPayout(sumPayOut, sumPayoutFreeSpins);
  eng::Log::Info(fmt::format("start sumPayOut: {0}", sumPayOut));
  eng::Log::Info(fmt::format("start sumPayoutFreeSpins: {0}", sumPayoutFreeSpins));

  slotIconsID_1.clear();
  slotIconsID_2.clear();
  for (size_t i = 0; i < testSlot->slotIcons.size(); ++i) {
    const eng::SpritePtr sprite = testSlot->slotIcons[i] ? testSlot->slotIcons[i]->iconSprite : nullptr;
    // Icons are matched by sprite, and the index is the symbol ID: with icons A, B, C and B in
    // avoid_1, the first reel may get 0 and 2. avoid_other does the same for the remaining reels.
    if (std::find(avoid_1.begin(), avoid_1.end(), sprite) == avoid_1.end())
      slotIconsID_1.push_back(static_cast<int>(i));
    if (std::find(avoid_other.begin(), avoid_other.end(), sprite) == avoid_other.end())
      slotIconsID_2.push_back(static_cast<int>(i));
  }
  eng::Log::Info("first reel icons length: " + std::to_string(slotIconsID_1.size()));
  eng::Log::Info("other reels icons length: " + std::to_string(slotIconsID_2.size()));

  // Signs are dropped, so target 95 and delta 1, or -95 and -1, both give the band 94 to 96.
  maxRTP = std::fabs(targetRTP) + std::fabs(deltaRTP);
  minRTP = std::fabs(targetRTP) - std::fabs(deltaRTP);
  if (InRange()) {
    eng::Log::Info("payout in range");
    return true;
  }
  // The second list matters only when there is a second reel.
  if (testSlot->testReels.empty() || slotIconsID_1.empty() ||
      (testSlot->testReels.size() > 1 && slotIconsID_2.empty())) {
    eng::Log::Error("[RTP2reels] no icon may be added to a reel: nothing to tune");
    return false;
  }
  // The strips nearest the band so far: what is left when the tries run out.
  auto distance = [this] {
    // For the band 94 to 96, a payout of 90 is 4 away and 99 is 3 away.
    return sumPayoutFreeSpins < minRTP ? minRTP - sumPayoutFreeSpins : sumPayoutFreeSpins - maxRTP;
  };
  std::vector<std::vector<int>> best;
  for (const auto& reel : testSlot->testReels) best.push_back(reel.symbOrder);
  double bestDistance = distance();
  int tried = 0;
  // Each run picks its direction anew, because the one before may have jumped over the band: from
  // 90 up to 99, the next run works downwards. The count of used tries caps the total at
  // kMaxTries.
  for (int run = 0; run < kRuns && tried < kMaxTries; ++run) {
    if (InRange()) break;
    tried += Run(sumPayoutFreeSpins < minRTP, std::min(kTries, kMaxTries - tried));
    if (InRange() || distance() < bestDistance) {
      bestDistance = distance();
      best.clear();
      for (const auto& reel : testSlot->testReels) best.push_back(reel.symbOrder);
    }
  }
  if (!InRange()) {
    // The payout is worked out again after the strips are put back, so that the logged figures
    // belong to them.
    for (size_t r = 0; r < best.size(); ++r) testSlot->testReels[r].symbOrder = std::move(best[r]);
    testSlot->GetPayout(sumPayOut, sumPayoutFreeSpins);
    eng::Log::Info(fmt::format("break calculation after {0} tries, the nearest sumPayoutFreeSpins: {1}",
                               tried, sumPayoutFreeSpins));
    LogModelReels();
  }
  calculatedReels = ModelReelsJson();
  return true;
}

// Changes one random reel per try and keeps the symbol only if the payout moves strictly the
// wanted way from v, the payout of the strips kept so far. Returns the tries used: i + 1 on
// success, otherwise all of them.
int RTP2reels::Run(bool increase, int tries) {
  if (!testSlot || testSlot->testReels.empty() || tries <= 0) return 0;
  auto& reels = testSlot->testReels;
  double v = sumPayoutFreeSpins;
  for (int i = 0; i < tries; ++i) {
    const int r = eng::Random::Range(0, static_cast<int>(reels.size()));
    const auto& ids = r == 0 ? slotIconsID_1 : slotIconsID_2;
    auto& strip = reels[static_cast<size_t>(r)];
    // A reel with no allowed icon or a strip already at kMaxStrip uses up the try unchanged.
    if (ids.empty() || strip.symbOrder.size() >= static_cast<size_t>(kMaxStrip)) {
      if (i < tries - 1) continue;
      eng::Log::Info("target not reached, calcs: " + std::to_string(i));
      return tries;
    }
    strip.AddSymbol(CollectionExtension::GetRandomPos(ids));
    testSlot->GetPayout(sumPayOut, sumPayoutFreeSpins);
    const bool better = increase ? sumPayoutFreeSpins > v : sumPayoutFreeSpins < v;
    if (!better) {
      // AddSymbol put the symbol at the end, so removing the last one restores the strip.
      strip.RemoveLastSymbol();
      if (i < tries - 1) continue;
      // The figures go back to those of the kept strips.
      testSlot->GetPayout(sumPayOut, sumPayoutFreeSpins);
    }
    // Only the near edge of the band is tested: rising towards 94 to 96, both 94.5 and 99 end the
    // run, and the caller deals with the overshoot.
    const bool reached = better && (increase ? sumPayoutFreeSpins >= minRTP : sumPayoutFreeSpins <= maxRTP);
    if (reached) {
      eng::Log::Info(fmt::format("end calc, sumPayoutFreeSpins: {0}", sumPayoutFreeSpins));
      LogModelReels();
      eng::Log::Info("calcs: " + std::to_string(i));
      return i + 1;
    }
    if (i == tries - 1) {
      eng::Log::Info("target not reached, calcs: " + std::to_string(i));
      eng::Log::Info(fmt::format("sumPayoutFreeSpins: {0}", sumPayoutFreeSpins));
      return tries;
    }
    // Reached only after a symbol was kept, so v moves steadily in the wanted direction.
    v = sumPayoutFreeSpins;
  }
  return tries;
}

// Missing reels are skipped, which makes the list shorter than slotGroupsBeh; SetReels refuses
// such a list.
void RTP2reels::SaveBaseReels() {
  baseReels.clear();
  if (const SlotController* c = GetComponent<SlotController>())
    for (const auto& ref : c->slotGroupsBeh)
      if (const SlotGroupBehavior* reel = ref.TryGet()) baseReels.push_back(reel->OrderToJsonString());
  eng::Log::Info("Base Reels");
  for (const std::string& js : baseReels) eng::Log::Info(js);
}

// The count and the empty strings are checked before the first write, so a refused list changes no
// reel.
void RTP2reels::SetReels(const std::vector<std::string>& jsReels) {
  const SlotController* c = GetComponent<SlotController>();
  if (!c || jsReels.size() != c->slotGroupsBeh.size()) {
    eng::Log::Error("Failed to set reels");
    return;
  }
  if (std::any_of(jsReels.begin(), jsReels.end(), [](const std::string& js) { return js.empty(); })) {
    eng::Log::Error("Failed item in reels list");
    return;
  }
  for (size_t i = 0; i < jsReels.size(); ++i)
    if (SlotGroupBehavior* reel = c->slotGroupsBeh[i].TryGet()) reel->SetOrderFromJson(jsReels[i]);
}

std::string RTP2reels::GetPaytableJson() const {
  const SlotController* c = GetComponent<SlotController>();
  return c ? c->PaytableToJsonString() : std::string();
}

// Each strip's JSON is followed by a space, the last one too, so the result is a row of separate
// JSON texts and not one document.
std::string RTP2reels::GetCalcReelsJson() const {
  std::string out;
  for (const std::string& js : calculatedReels) out += js + " ";
  return out;
}

// Same layout as GetCalcReelsJson, but read from the machine's reels as they are now.
std::string RTP2reels::GetCurrReelsJson() const {
  std::string out;
  if (const SlotController* c = GetComponent<SlotController>())
    for (const auto& ref : c->slotGroupsBeh)
      if (const SlotGroupBehavior* reel = ref.TryGet()) out += reel->OrderToJsonString() + " ";
  return out;
}

}  // namespace Kestrom
