/*
 * Runs the return-to-player tools on a slot machine outside the game and returns their figures as
 * JSON. Each command builds a Host, which owns an engine with the machine in it, then either
 * computes on a model of the machine or adds a tool component to the machine's game object, sets
 * its fields and starts it. Results are read back from the component while the Host is alive,
 * since the engine owns it. Files are written only after the calculation has succeeded, and files
 * to be loaded are checked before the engine is built.
 */
#include "app/rtp-tool/RtpTool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/AtomicFile.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotMachineBuilder.h"
#include "game/slot_tools/RTP2reels.h"
#include "game/slot_tools/RTPAdj.h"
#include "game/slot_tools/RTPCalc.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace RtpTool {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr fs::perms kReadable =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// A headless engine of its own on the manual clock, with the file's machine in it.
class Host {
 public:
  // The clock's raw pointer is taken before its ownership moves to the engine; after the move the
  // unique_ptr is empty. The machine is built last because it needs a running engine to live in.
  explicit Host(const Kestrom::SlotMachineFile& file) {
    auto clock = std::make_unique<eng::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<eng::Engine>(std::move(clock));
    machine_ = &Kestrom::SlotMachineBuilder::Build(file, Kestrom::SlotMachineBuilder::Settings{});
  }
  Kestrom::SlotController& Machine() { return *machine_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Time moves only here, a sixtieth of a second before each frame, so results do not depend
      // on the speed of the computer. Frames(2) advances the clock by a thirtieth.
      clock_->Advance(1.0 / 60.0);
      engine_->Frame();
    }
  }

 private:
  // This pointer and machine_ do not own what they point to; both are valid only as long as
  // engine_.
  eng::ManualClock* clock_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  Kestrom::SlotController* machine_ = nullptr;
};

// Infinity has no JSON form: null.
Json Figure(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

void Write(const fs::path& path, const std::string& text) {
  eng::AtomicFile::WriteAtomic(path, eng::AsBytes(text), kReadable);
}

std::string ReadText(const fs::path& path) {
  std::error_code ec;
  // With the error code the test does not throw: a missing path, a folder and a path that cannot
  // be examined all give this one message.
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error(path.string() + ": no such window file");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that exists but could not be opened. An empty file passes and yields an empty
  // text, which is left to the JSON parser.
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  return text.str();
}

// Every record's stop positions fit the machine: one per reel, each inside its strip.
template <class R>
void CheckFits(const fs::path& path, const std::vector<R>& list, const Kestrom::SlotMachineFile& file) {
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& rP = list[i].rP;
    // The count is compared first because the loop below uses the same index for the stop
    // positions and the reels.
    if (rP.size() != file.reels.size())
      throw std::runtime_error(fmt::format("{0}: window {1} has {2} stop positions, the machine has {3} reels",
                                           path.string(), i, rP.size(), file.reels.size()));
    // The cast turns a negative position into a huge number, so one comparison refuses both ends:
    // a strip of 20 icons accepts 0 to 19.
    for (size_t r = 0; r < rP.size(); ++r)
      if (static_cast<size_t>(rP[r]) >= file.reels[r].strip.size())
        throw std::runtime_error(fmt::format("{0}: window {1}: stop position {2} is past the {3} icons of reel {4}",
                                             path.string(), i, rP[r], file.reels[r].strip.size(), r));
  }
}

template <class R>
std::shared_ptr<const eng::TextAsset> LoadChecked(const fs::path& dir, const char* name,
                                                  const Kestrom::SlotMachineFile& file) {
  const fs::path path = dir / name;
  auto asset = std::make_shared<eng::TextAsset>();
  asset->key = name;
  asset->path = path;
  asset->text = ReadText(path);
  // The parsed list serves only to check the file. The asset carries the raw text, which the
  // adjuster parses for itself.
  std::vector<R> list;
  std::string error;
  if (!R::ListFromJson(asset->text, list, error)) throw std::runtime_error(path.string() + ": " + error);
  CheckFits(path, list, file);
  return asset;
}

}  // namespace

Json Payout(const Kestrom::SlotMachineFile& file, const Common& common) {
  Host host(file);
  const Kestrom::TestSlot model(host.Machine(), Kestrom::TestSlot::SceneLines(),
                                Kestrom::TestSlot::MachineJackPots(host.Machine()), common.lines);
  double sumPayOut = 0, sumPayoutFreeSpins = 0;
  model.GetPayout(sumPayOut, sumPayoutFreeSpins);
  // Figure turns an infinite or undefined payout into null, as JSON has no number for either.
  return Json{{"sumPayOut", Figure(sumPayOut)}, {"sumPayoutFreeSpins", Figure(sumPayoutFreeSpins)}};
}

Json Windows(const Kestrom::SlotMachineFile& file, const Common& common, double lineBet, const fs::path& outDir) {
  Host host(file);
  auto& calc = host.Machine().GetGameObject().AddComponent<Kestrom::RTPCalc>();
  calc.maxLinesCount = common.lines;
  calc.lineBet = lineBet;
  // Nothing is written when the calculation fails, so window files from an earlier run stay as
  // they were.
  if (!calc.CalcWin()) throw std::runtime_error("the window calculation failed (see the log)");
  std::error_code ec;
  // A folder that already exists is no error here; ec is set only when it cannot be made.
  fs::create_directories(outDir, ec);
  if (ec) throw std::runtime_error(outDir.string() + ": cannot make the folder (" + ec.message() + ")");
  Write(outDir / kLoosesFile, Kestrom::SlotPosition::ListToJson(calc.looseSlotWindows));
  Write(outDir / kWinsFile, Kestrom::SlotWinPosition::ListToJson(calc.winSlotWindows));
  Write(outDir / kWinsScatterFile, Kestrom::SlotWinPosition::ListToJson(calc.winScatterSlotWindows));
  Write(outDir / kWinsJPFile, Kestrom::SlotWinPosition::ListToJson(calc.winJPSlotWindows));
  return Json{{"windows", calc.slotWindowsList.size()},
              {"lines", calc.linesCount},
              {"calcs", calc.calcResult.calcsCount},
              {"wins", calc.calcResult.winsCount},
              {"pay", calc.calcResult.pay},
              {"freeSpins", calc.calcResult.freeSpins},
              {"payoutPercent", Figure(calc.payoutPercent)},
              {"lists",
               {{"wins", calc.winSlotWindows.size()},
                {"losses", calc.looseSlotWindows.size()},
                {"scatter", calc.winScatterSlotWindows.size()},
                {"jackpot", calc.winJPSlotWindows.size()}}}};
}

Json Tune(const Kestrom::SlotMachineFile& file, const Common& common, float target, float delta, uint32_t seed,
          const fs::path& out) {
  Host host(file);
  // Seeded after the machine is built, so the tuner's draws begin at the seed whatever the
  // building may have drawn.
  eng::Random::InitState(seed);
  auto& tuner = host.Machine().GetGameObject().AddComponent<Kestrom::RTP2reels>();
  tuner.maxLinesCount = common.lines;
  tuner.targetRTP = target;
  tuner.deltaRTP = delta;
  double startPayOut = 0, startFreeSpins = 0;
  {
    // The payout before tuning is taken from a model of its own, ahead of CalcReels, so the result
    // can show both the start and the end.
    const Kestrom::TestSlot model(host.Machine(), Kestrom::TestSlot::SceneLines(),
                                  Kestrom::TestSlot::MachineJackPots(host.Machine()), common.lines);
    model.GetPayout(startPayOut, startFreeSpins);
  }
  // False means only that the tuning could not begin. Running out of tries is no error here: the
  // strips are still written and inRange tells the caller.
  if (!tuner.CalcReels()) throw std::runtime_error("the tuning could not start (see the log)");
  std::vector<std::vector<int>> strips;
  for (const auto& reel : tuner.testSlot->testReels) strips.push_back(reel.symbOrder);
  Write(out, file.WithStrips(strips));
  return Json{{"start", {{"sumPayOut", Figure(startPayOut)}, {"sumPayoutFreeSpins", Figure(startFreeSpins)}}},
              {"sumPayoutFreeSpins", Figure(tuner.sumPayoutFreeSpins)},
              {"inRange", tuner.InRange()},
              {"reels", strips}};
}

Json Check(const Kestrom::SlotMachineFile& file, const Common& /*common*/, const fs::path& dir) {
  // All four files are loaded and checked against the machine before the Host exists, so the first
  // bad one throws before an engine is started.
  auto looses = LoadChecked<Kestrom::SlotPosition>(dir, kLoosesFile, file);
  auto wins = LoadChecked<Kestrom::SlotWinPosition>(dir, kWinsFile, file);
  auto scatter = LoadChecked<Kestrom::SlotWinPosition>(dir, kWinsScatterFile, file);
  auto jackpot = LoadChecked<Kestrom::SlotWinPosition>(dir, kWinsJPFile, file);
  Host host(file);
  eng::GameObject& machine = host.Machine().GetGameObject();
  auto& calc = machine.AddComponent<Kestrom::RTPCalc>();
  // The files have to be attached before the first frame, because the adjuster starts during the
  // frames run below.
  calc.loosesFile = std::move(looses);
  calc.winsFile = std::move(wins);
  calc.winsScatterFile = std::move(scatter);
  calc.winsJPFile = std::move(jackpot);
  auto& adj = machine.AddComponent<Kestrom::RTPAdj>();
  // Components start as frames run, so the adjuster is given two before Started is asked.
  host.Frames(2);
  if (!adj.Started()) throw std::runtime_error("the adjuster did not start");
  // The counts come from the adjuster's own lists, not from the earlier check, so they show what
  // it really loaded.
  return Json{{"looseSlotWindows", adj.looseSlotWindows.size()},
              {"winSlotWindows", adj.winSlotWindows.size()},
              {"winScatterSlotWindows", adj.winScatterSlotWindows.size()},
              {"winJPSlotWindows", adj.winJPSlotWindows.size()}};
}

}  // namespace RtpTool
