// slot-demo: a package slot machine from the shipped symbol table, dressed with a demo theme
// (Realistic or Shopping) and the package's periphery (level display, timed gift, achievements,
// ad control) and a jackpot with its lamps and coin fountains, played headless on the manual clock
// with an injected device clock and seeded draws. It prints what each spin left on the theme's
// displays and the periphery at the end, and what a played jackpot win showed.
#include "app/CommandLine.h"
#include "app/slot-sim/SymbolTableSource.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/core/Clock.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/DateTime.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/kestrom/CoinsFountain.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/LampController.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotMachineBuilder.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/SpinButtonBehavior.h"
#include "game/slot_tools/Achievement.h"
#include "game/slot_tools/AchievementsController.h"
#include "game/slot_tools/AdsControl.h"
#include "game/slot_tools/BallonWind.h"
#include "game/slot_tools/BlinkLampsRealistic.h"
#include "game/slot_tools/DaysRowAchievement.h"
#include "game/slot_tools/LevelGUIController.h"
#include "game/slot_tools/LightPanelsControl.h"
#include "game/slot_tools/ManualStopBehaviorRealistic.h"
#include "game/slot_tools/ManualStopBehaviorShopping.h"
#include "game/slot_tools/ShoppingSlotInfoScreenHelper.h"
#include "game/slot_tools/SlotControlsRealistic.h"
#include "game/slot_tools/SlotControlsShopping.h"
#include "game/slot_tools/SlotEventsRealistic.h"
#include "game/slot_tools/SlotEventsShopping.h"
#include "game/slot_tools/TimeGiftController.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using app::UsageError;
using Json = nlohmann::ordered_json;

// Demo's log sink compares this with each whole log line, so it has to match the logged text
// letter for letter, odd spelling included. A line with anything before or after it is not
// counted.
constexpr const char* kAdHint = "ADD ADDGADS sripting symbol in project settings";
// Seconds of game clock per frame: 60 frames make one second.
constexpr double kFrame = 1.0 / 60.0;

constexpr const char* kUsage =
    "usage: slot-demo [--theme realistic|shopping] [--spins N] [--jackpot] [--advance-minutes M]\n"
    "                 [--take] [--data-dir DIR] [--seed S] [--json]\n"
    "\n"
    "Builds a package slot machine from the shipped symbol table, dresses it with a demo theme and\n"
    "the package's level display, timed coin gift, achievements and ad control, gives it a jackpot\n"
    "with lamps and coin fountains, and plays it headless. The steps run in this order:\n"
    "  --theme T            realistic (default) or shopping\n"
    "  --spins N            presses of the spin button, each played to its end and one second more\n"
    "                       (default 0)\n"
    "  --jackpot            a jackpot win shown as the machine's win steps show it: its lamps light\n"
    "                       and its fountains play for 3 s (what they showed is printed), then its\n"
    "                       amount falls back to the start (the win is shown, not paid)\n"
    "  --advance-minutes M  minutes of the device clock, frames stepped meanwhile (default 0)\n"
    "  --take               press every shown take button of the achievements and the gift button\n"
    "  --data-dir DIR       the package's preferences: achievements and the gift's countdown\n"
    "                       (default: a fresh folder, removed at the end)\n"
    "  --seed S             seed of the random draws, 0 to 4294967295 (default 1)\n"
    "  --json               write one JSON object instead of the text lines\n";

// Accepts text only if all of it is one number that fits T: "12" passes, while "", "12x", " 12"
// and "+12" fail, as does a number too large for T. A minus sign is refused when T is unsigned.
// After a false return value may still have changed ("12x" leaves 12 in it), so callers must not
// go on to use it.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The defaults are what a run without arguments plays. Run checks the ranges before a Demo is
// made, and Demo does not check them again.
struct Options {
  std::string theme = "realistic";
  int spins = 0;
  bool jackpot = false;
  int advanceMinutes = 0;
  bool take = false;
  // Without a value Demo makes a ScratchFolder instead, so nothing stored in one run reaches the
  // next.
  std::optional<std::string> dataDir;
  uint32_t seed = 1;
  bool json = false;
};

// A folder of its own, removed when the run ends.
class ScratchFolder {
 public:
  // mkdtemp writes the chosen name over the six X characters in place, so it needs a writable
  // buffer, and path_ is taken from that buffer only afterwards. If it fails the constructor
  // throws, the destructor does not run, and there is no folder to remove.
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "slot-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in the temporary folder");
    path_ = pattern;
  }
  // The error_code overload keeps a failed removal from throwing out of a destructor; the folder
  // is then simply left behind.
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, or while the other one still used it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One played session: the constructor sets up the engine and builds the scene, Run plays the
// requested steps and returns the figures, and the destructor takes the engine down. All game time
// passes through Frames, which moves the manual clock and steps the engine, so no step waits for
// real time.
class Demo {
 public:
  // The order matters: the folders, the seed and the log sink are in place before Build creates
  // objects, so whatever those objects store, draw or log while being built already goes through
  // them.
  explicit Demo(const Options& options) : options_(options) {
    if (!options.dataDir) scratch_.emplace();
    eng::DataFolderOptions folders;
    folders.dataDir = options.dataDir ? std::filesystem::path(*options.dataDir) : scratch_->Path();
    auto clock = std::make_unique<eng::ManualClock>();
    // The engine takes ownership of the clock on the next line, so the plain pointer has to be
    // fetched first. It is good only as long as engine_ lives.
    clock_ = clock.get();
    engine_ = std::make_unique<eng::Engine>(std::move(clock));
    eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(folders));
    eng::Random::InitState(options.seed);
    // Hints are counted before the level is looked at, so they count at any level. Errors go to
    // stderr, which keeps stdout for the result alone; setting SLOT_DEMO_DEBUG to any value sends
    // every line there. Lines are not passed on to the previous sink.
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
      if (line == kAdHint) ++adHints_;
      if ((level == eng::LogLevel::Error || std::getenv("SLOT_DEMO_DEBUG"))) std::cerr << line << "\n";
    });
    Build();
  }
  // The engine goes first, while the sink is still installed, so lines logged during its teardown
  // still find a live Demo. The sink captures this, so the previous one must be back before the
  // members are destroyed.
  ~Demo() {
    engine_.reset();
    eng::Log::SetSink(previousSink_);
  }
  Demo(const Demo&) = delete;
  Demo& operator=(const Demo&) = delete;

  // Plays the steps in a fixed order, whatever the order of the arguments. Take comes after the
  // advanced minutes, so that it can collect what came due during them, and the coins,
  // achievements and gift are read last, so that they show the effect of all steps.
  Json Run() {
    Frames(2);
    controls_->SetSelectedLinesCount(1, false);
    Json spins = Json::array();
    for (int i = 0; i < options_.spins; ++i) spins.push_back(Spin());
    Json jackpot;
    if (options_.jackpot) jackpot = JackpotWin();
    if (options_.advanceMinutes > 0) {
      // The device clock moves a minute per frame; the game's clock a frame.
      for (int m = 0; m < options_.advanceMinutes; ++m) {
        // One minute at a time rather than one jump, so the components get a frame at every
        // minute. With 30 minutes the game clock moves only half a second (30 frames), while the
        // device clock moves 30 minutes and that half second.
        deviceMinutes_ += 1;
        Frames(1);
      }
      Frames(2);
    }
    if (options_.take) Take();
    // Json is the ordered variant, so the keys are written in the order they are set here. Text
    // reads the same object by these names, so a renamed key has to change there too.
    Json result;
    result["spins"] = std::move(spins);
    result["coins"] = player_->Coins();
    Json achievements = Json::object();
    for (const auto& a : list_->achievements) {
      const Kestrom::Achievement& ach = a.Get();
      // Keyed by the unique name: a second achievement with the same name would overwrite the
      // first one's entry.
      achievements[ach.GetUniqueName()] = {
          {"count", ach.CurrentCount}, {"target", ach.targetCount}, {"received", ach.RewardReceived}};
    }
    result["achievements"] = std::move(achievements);
    result["gift"] = {{"haveGift", gift_->HaveGift}};
    result["adHints"] = adHints_;
    // The key is there only when the show was played; Text tests for it before reading.
    if (options_.jackpot) result["jackpot"] = std::move(jackpot);
    return result;
  }

 private:
  // Sets up the scene before the first frame. The same loaded rows go into the installed symbol
  // data and into the machine, so both work from one table.
  void Build() {
    const auto rows = SlotSim::SymbolTableSource::Load(SlotSim::SymbolTableSource::ShippedSheets());
    GameData::SlotSymbolData::Install({std::make_shared<GameData::SlotSymbolData::List>(*rows), nullptr}, true);
    machine_ = &Kestrom::SlotMachineBuilder::Build(*rows);
    machine_->loseInterstitial = true;
    eng::GameObject& machineObject = machine_->GetGameObject();
    // The theme's controls take the place of the plain ones before anything has started.
    eng::DestroyImmediate(machine_->controls.TryGet());
    // SlotControlsShopping derives from SlotControlsRealistic, so both arms give a reference to
    // the base and the wiring below is the same for either theme. Any text other than shopping
    // would end up as realistic; Run has already refused such values.
    Kestrom::SlotControlsRealistic& controls = options_.theme == "shopping"
                                                   ? machineObject.AddComponent<Kestrom::SlotControlsShopping>()
                                                   : machineObject.AddComponent<Kestrom::SlotControlsRealistic>();
    // The links run both ways. The machine still refers to the controls just destroyed until its
    // own reference is set here.
    controls.slot = machine_;
    machine_->controls = &controls;
    auto& spinButton = eng::GameObject::Create("SpinButton").AddComponent<Kestrom::SpinButtonBehavior>();
    spinButton.slotControls = &controls;
    controls.spinButton = &spinButton;
    controls_ = &controls;
    spinButton_ = &spinButton;
    // Only this theme sets board_, and Spin uses that to decide which display to report. The other
    // branch leaves it null and gives the controls a balance text instead.
    if (options_.theme == "shopping") {
      auto& board = eng::GameObject::Create("InfoBoard").AddComponent<Kestrom::ShoppingSlotInfoScreenHelper>();
      board.slotControls = &controls;
      board.slotController = machine_;
      board.winController = machine_->winController;
      board.infoPanel = &eng::GameObject::Create("InfoPanel", &board.GetTransform());
      board.infoText = &eng::GameObject::Create("InfoText", &board.GetTransform()).AddComponent<eng::WorldText>();
      board.winCoinsText =
          &eng::GameObject::Create("WinCoinsText", &board.GetTransform()).AddComponent<eng::WorldText>();
      board.freeSpinsText =
          &eng::GameObject::Create("FreeSpinsText", &board.GetTransform()).AddComponent<eng::WorldText>();
      board_ = &board;
      eng::GameObject::Create("SlotEvents").AddComponent<Kestrom::SlotEventsShopping>().slotController = machine_;
      eng::GameObject::Create("ManualStop").AddComponent<Kestrom::ManualStopBehaviorShopping>().slotController =
          machine_;
    } else {
      controls.balanceAmountText = &eng::GameObject::Create("Balance").AddComponent<eng::WorldText>();
      eng::GameObject::Create("SlotEvents").AddComponent<Kestrom::SlotEventsRealistic>().slotController = machine_;
      eng::GameObject::Create("ManualStop").AddComponent<Kestrom::ManualStopBehaviorRealistic>().slotController =
          machine_;
      auto& lamps = eng::GameObject::Create("Lamps").AddComponent<Kestrom::BlinkLampsRealistic>();
      auto& panels = eng::GameObject::Create("LightPanels").AddComponent<Kestrom::LightPanelsControl>();
      panels.slotController = machine_;
      for (int i = 0; i < 2; ++i) {
        lamps.objects.emplace_back(&eng::GameObject::Create("Lamp", &lamps.GetTransform()));
        panels.panels.emplace_back(&eng::GameObject::Create("Panel", &panels.GetTransform()));
      }
      eng::GameObject::Create("Balloon").AddComponent<Kestrom::BallonWind>();
    }
    // Called once the machine, the spin button and the theme's texts are wired, so that it sees
    // the finished fields.
    controls.OnValidate();
    eng::Transform& root = machineObject.GetTransform();
    // Only direct children are searched, and the last match wins. The machine has to have a
    // SlotPlayer among them, since Run and Spin read the coins through player_ without a null
    // check.
    for (int i = 0; i < root.ChildCount(); ++i)
      if (auto* p = root.GetChild(i).GetGameObject().GetComponent<Kestrom::SlotPlayer>()) player_ = p;

    eng::GameObject::Create("Level").AddComponent<Kestrom::LevelGUIController>();
    auto& gift = eng::GameObject::Create("TimeGift").AddComponent<Kestrom::TimeGiftController>();
    gift.countGlobalTime = true;
    // Worked out afresh on each call from the start time, the advanced minutes and the game clock:
    // with 30 minutes advanced and the game clock at 10 s it gives 12:30:10. It captures this, so
    // it must not be called after Demo is gone.
    gift.deviceClock = [this] { return start_.AddMinutes(deviceMinutes_).AddSeconds(clock_->Now()); };
    gift_ = &gift;
    auto& list = eng::GameObject::Create("Achievements").AddComponent<Kestrom::AchievementsController>();
    // The arguments of Make are the target count and the reward, here 3 and 100.
    list.achievements.emplace_back(&Make<Kestrom::SpinsCountAchievement>(3, 100));
    list.achievements.emplace_back(&Make<Kestrom::WinCountAchievement>(1000, 100));
    list.achievements.emplace_back(&Make<Kestrom::WinCoinsAmountAchievement>(1000000, 100));
    auto& days = Make<Kestrom::DaysRowAchievement>(30, 100);
    // The same clock as the gift's, so --advance-minutes moves both together; 1440 minutes bring
    // the next day.
    days.deviceClock = gift.deviceClock;
    list.achievements.emplace_back(&days);
    list_ = &list;
    eng::GameObject::Create("Ads").AddComponent<Kestrom::AdsControl>();
    BuildJackpot(machineObject);
  }

  // The machine's jackpot above its reels: a row of lamps and a coin fountain on either side.
  void BuildJackpot(eng::GameObject& machineObject) {
    // A child of the machine, so the offsets below are relative to it and the whole jackpot moves
    // along with it.
    eng::GameObject& go = eng::GameObject::Create("JackPot_Mega", &machineObject.GetTransform());
    go.GetTransform().SetLocalPosition({0.f, 6.f, 0.f});
    auto& jp = go.AddComponent<Kestrom::JackPot>();
    jp.jpName = "Mega";
    jp.slot = machine_;
    jp.startAmount = 1000;
    jp.incValue = 5;
    jp.symbolsCount = 3;
    auto& lamps = eng::GameObject::Create("Lamps", &go.GetTransform()).AddComponent<Kestrom::LampController>();
    for (int i = 0; i < kJackpotLamps; ++i) {
      eng::GameObject& lamp = eng::GameObject::Create("Lamp", &lamps.GetTransform());
      // Centres the row on its parent, one unit apart: with 8 lamps the middle is 3.5, so x runs
      // from -3.5 to 3.5. The 2.f matters, as whole-number division would give 3 and shift the row
      // by half a unit.
      lamp.GetTransform().SetLocalPosition({static_cast<float>(i) - (kJackpotLamps - 1) / 2.f, 0.f, 0.f});
      auto& renderer = lamp.AddComponent<eng::SpriteRenderer>();
      renderer.SetSprite(eng::Sprite::Plain("JackpotLamp"));
      lamps.lamps.emplace_back(&renderer);
    }
    jp.lamps.emplace_back(&lamps);
    // One fountain at x -5 and one at x 5, both a unit below the jackpot's own position.
    for (float side : {-1.f, 1.f}) {
      eng::GameObject& fountain = eng::GameObject::Create("CoinsFountain", &go.GetTransform());
      fountain.GetTransform().SetLocalPosition({side * 5.f, -1.f, 0.f});
      jp.coinsFountains.emplace_back(&fountain.AddComponent<Kestrom::CoinsFountain>());
    }
    jackpot_ = &jp;
  }

  // A jackpot win as the machine's win steps show it: the show for 3 s, then the amount falls back
  // to the start. What the show looked like halfway through.
  Json JackpotWin() {
    Kestrom::JackPot& jp = *jackpot_;
    // Read before the show and the reset, since after SetCount the amount won could no longer be
    // read from the jackpot.
    const int64_t won = jp.Amount();
    jp.WinShow();
    // The figures have to be taken while the show is running, so the 3 s are split into two halves
    // with the counting in between.
    Seconds(1.5);
    int lit = 0, lamps = 0, playing = 0, coins = 0;
    // References whose controller is gone are passed over, so lit and lamps count the same set of
    // controllers.
    for (const auto& ref : jp.Lamps())
      if (const Kestrom::LampController* l = ref.TryGet()) {
        lit += l->LitLampCount();
        lamps += static_cast<int>(l->lamps.size());
      }
    for (const auto& ref : jp.CoinsFoutains())
      if (const Kestrom::CoinsFountain* f = ref.TryGet()) {
        playing += f->IsPlaying() ? 1 : 0;
        coins += f->CoinCount();
      }
    Seconds(1.5);
    // Ends the show's bookkeeping only: nothing here adds the won amount to the player's coins.
    jp.SetCount(0);
    Json out;
    out["name"] = jp.jpName;
    out["won"] = won;
    out["lampsLit"] = lit;
    out["lamps"] = lamps;
    out["fountainsPlaying"] = playing;
    // This counts every entry of the list, while playing counts only fountains that still exist,
    // so the two differ if one is gone.
    out["fountains"] = static_cast<int>(jp.CoinsFoutains().size());
    out["coinsInAir"] = coins;
    out["amountAfter"] = jp.Amount();
    return out;
  }

  // Puts each achievement on an object of its own. The caller still has to add it to
  // list.achievements, because Run and Take only look there.
  template <class T>
  T& Make(int target, int reward) {
    auto& a = eng::GameObject::Create("Achievement").AddComponent<T>();
    a.targetCount = target;
    a.achReward = reward;
    return a;
  }

  // The clock moves before the engine steps, so each frame sees its new time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock_->Advance(kFrame);
      engine_->Frame();
    }
  }
  // Steps whole frames until the time has passed, rounding up: 1.5 s is 90 frames, 0.02 s is 2.
  // Summing 1/60 gathers rounding errors, and without the 1e-9 slack a sum just short of the end
  // would cost one extra frame.
  void Seconds(double s) {
    const double end = clock_->Now() + s - 1e-9;
    while (clock_->Now() < end) Frames(1);
  }

  // Presses and releases the button, plays the reels to their stop and one second more, then reads
  // the displays, so that the texts have had time to follow the result.
  Json Spin() {
    spinButton_->PointerDown();
    spinButton_->PointerUp();
    Frames(1);
    // Bounds the wait to 60 s of game clock, about 3600 frames, so reels that never stop cannot
    // hang the run. A press that starts no spin ends the loop at once and still yields an entry.
    const double limit = clock_->Now() + 60;
    while (machine_->ReelsSpin && clock_->Now() < limit) Frames(1);
    Seconds(1);
    Json entry;
    entry["coins"] = player_->Coins();
    if (const Kestrom::ShoppingSlotInfoScreenHelper* b = board_) {
      entry["board"] = b->screen;
      entry["info"] = b->infoText ? b->infoText->GetText() : "";
    } else if (const eng::WorldText* t = controls_->balanceAmountText.TryGet()) {
      entry["balanceText"] = t->GetText();
    }
    return entry;
  }

  // Takes only what is due: an achievement must have reached its target and not been rewarded yet,
  // and the gift must be ready. The coins variable is just the argument ApplyReward needs; Run
  // reads the balance from the player after the closing frame.
  void Take() {
    for (const auto& a : list_->achievements)
      if (Kestrom::Achievement* ach = a.TryGet(); ach && ach->TargetAchieved() && !ach->RewardReceived)
        ach->OnGetRewardEvent();
    if (gift_->HaveGift) {
      int coins = 0;
      gift_->ApplyReward(coins);
    }
    Frames(1);
  }

  // A reference, not a copy: the Options must outlive the Demo, as they do in Run.
  const Options& options_;
  // Declared before engine_, and so destroyed after it: the folder outlasts everything that may
  // still write to it during teardown.
  std::optional<ScratchFolder> scratch_;
  eng::ManualClock* clock_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  eng::Log::Sink previousSink_;
  int adHints_ = 0;
  // Minutes added on top of the game clock; only the advance step in Run changes it.
  double deviceMinutes_ = 0;
  // Every run starts its device clock here, whatever the host's date is.
  eng::DateTime start_{2026, 5, 1, 12, 0, 0, eng::DateTimeKind::Local};
  // This and the pointers below own nothing. They are set while building, and only board_ may stay
  // null, in the realistic theme.
  Kestrom::SlotController* machine_ = nullptr;
  Kestrom::SlotControlsRealistic* controls_ = nullptr;
  Kestrom::SpinButtonBehavior* spinButton_ = nullptr;
  Kestrom::ShoppingSlotInfoScreenHelper* board_ = nullptr;
  Kestrom::SlotPlayer* player_ = nullptr;
  Kestrom::TimeGiftController* gift_ = nullptr;
  Kestrom::AchievementsController* list_ = nullptr;
  Kestrom::JackPot* jackpot_ = nullptr;
  static constexpr int kJackpotLamps = 8;
};

// Formats the object Run returned. Reading a missing key of a const object is undefined behaviour,
// so the keys that depend on theme or options are tested with contains first. Strings go through
// get, because dump would put them in quotes.
std::string Text(const Json& r) {
  std::string out;
  for (size_t i = 0; i < r["spins"].size(); ++i) {
    const Json& s = r["spins"][i];
    out += "spin " + std::to_string(i + 1) + ": coins " + s["coins"].dump();
    if (s.contains("board"))
      out += ", board " + s["board"].get<std::string>() + " (" + s["info"].get<std::string>() + ")";
    if (s.contains("balanceText")) out += ", balance text " + s["balanceText"].get<std::string>();
    out += "\n";
  }
  out += "coins: " + r["coins"].dump() + "\n";
  // Gives "3/3, received" for a count of 3, a target of 3 and a reward already taken.
  for (const auto& [name, a] : r["achievements"].items())
    out += "achievement " + name + ": " + a["count"].dump() + "/" + a["target"].dump() +
           (a["received"].get<bool>() ? ", received" : "") + "\n";
  out += std::string("gift: ") + (r["gift"]["haveGift"].get<bool>() ? "ready" : "counting down") + "\n";
  out += "ad hints: " + r["adHints"].dump() + "\n";
  if (r.contains("jackpot")) {
    const Json& j = r["jackpot"];
    out += "jackpot " + j["name"].get<std::string>() + " won " + j["won"].dump() + ": " + j["lampsLit"].dump() +
           " of " + j["lamps"].dump() + " lamps lit, " + j["fountainsPlaying"].dump() + " of " +
           j["fountains"].dump() + " fountains playing, " + j["coinsInAir"].dump() + " coins in the air; back to " +
           j["amountAfter"].dump() + "\n";
  }
  return out;
}

// Reads and checks the arguments, then plays one Demo and prints its result. Help is answered
// before the values are checked, and a bad value throws UsageError before any engine or folder is
// made.
int Run(const std::vector<std::string>& args) {
  bool help = false;
  Options o;
  // Kept as text so that ParseWhole decides what a number is and the message can quote what was
  // typed. The optional tells an absent option, which keeps its default, from an empty one, which
  // is refused.
  std::optional<std::string> theme, spinsText, minutesText, seedText;
  CLI::App parser("", "slot-demo");
  app::CommandLine::Configure(parser, help);
  parser.add_option("--theme", theme);
  parser.add_option("--spins", spinsText);
  parser.add_flag("--jackpot", o.jackpot);
  parser.add_option("--advance-minutes", minutesText);
  parser.add_flag("--take", o.take);
  parser.add_option("--data-dir", o.dataDir);
  parser.add_option("--seed", seedText);
  parser.add_flag("--json", o.json);
  app::CommandLine::Parse(parser, args);
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  if (theme) {
    if (*theme != "realistic" && *theme != "shopping")
      throw UsageError("--theme needs realistic or shopping, not '" + eng::MessageValue(*theme) + "'");
    o.theme = *theme;
  }
  // The error messages and the usage text spell out these limits or their meaning by hand, so
  // change them together.
  constexpr int kMaxSpins = 100000, kMaxMinutes = 10000000;
  if (spinsText && (!ParseWhole(*spinsText, o.spins) || o.spins < 0 || o.spins > kMaxSpins))
    throw UsageError("--spins needs a whole number from 0 to 100000, not '" + eng::MessageValue(*spinsText) + "'");
  if (minutesText &&
      (!ParseWhole(*minutesText, o.advanceMinutes) || o.advanceMinutes < 0 || o.advanceMinutes > kMaxMinutes))
    throw UsageError("--advance-minutes needs a whole number from 0 to 10000000, not '" +
                     eng::MessageValue(*minutesText) + "'");
  // The type sets the range: -1 and 4294967296 both fail to parse as uint32_t, so no further
  // comparison is needed.
  if (seedText && !ParseWhole(*seedText, o.seed))
    throw UsageError("--seed needs a whole number from 0 to 4294967295, not '" + eng::MessageValue(*seedText) + "'");
  // The folder must already exist. A path that cannot be examined counts as no folder and gives
  // the same usage error instead of a filesystem exception.
  if (o.dataDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*o.dataDir, ec))
      throw UsageError("--data-dir names no folder: '" + eng::MessageValue(*o.dataDir) + "'");
  }
  // Logging has to be on before the Demo exists, because the ad hints are counted from log lines.
  eng::Log::SetEnabled(true);
  // The temporary Demo is destroyed at the end of this statement, so the engine is down and any
  // scratch folder is cleaned up before the result is printed.
  const Json result = Demo(o).Run();
  std::cout << (o.json ? result.dump() + "\n" : Text(result));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return app::CommandLine::Run("slot-demo", argc, argv, Run); }
