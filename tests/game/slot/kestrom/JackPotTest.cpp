/*
 * Runs a jackpot under a test slot machine and checks how its amount grows, is stored and is
 * displayed, and how a win is found and shown. A jackpot gets its fields first and starts on the
 * next frame, where it loads its amount; from then on the machine's spin-end event makes it grow.
 * Changes go to the local preferences, to its own listeners and to a hub shared by all jackpots.
 * The search for a win reads the visible symbols, and the show that follows runs until it is
 * cancelled.
 */
#include "engine/assets/Assets.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/CoinsFountain.h"
#include "game/slot/kestrom/GameEvents.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/JackPotInfo.h"
#include "game/slot/kestrom/LampController.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WarningMessController.h"
#include "game/slot/kestrom/WinSymbolBehavior.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Kestrom::JackPot;
using Kestrom::JackPotIncType;
using Kestrom::JackPotInfo;

// The key is made of the machine's ID, a fixed middle part and the jackpot's name, so jackpots of
// the same name on two machines are stored apart.
const std::string kKey = "SlotMachine_kx_slot_jackpot_Mini";

class JackPotTest : public slot_machine_test::SlotMachineTest {
 protected:
  // Runs before each test body, so the folders are in place before a machine or a jackpot is made.
  void SetUp() override {
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(options));
  }
  // A jackpot under the machine; it starts on the next frame.
  JackPot& AddJackPot(int64_t start, JackPotIncType type = JackPotIncType::Const, int64_t inc = 1,
                      const std::string& name = "Mini") {
    eng::GameObject& go = eng::GameObject::Create("JP_" + name, &slot->GetTransform());
    auto& jp = go.AddComponent<JackPot>();
    jp.jpName = name;
    jp.slot = slot;
    jp.startAmount = start;
    jp.incType = type;
    jp.incValue = inc;
    // The fields have to be set before this frame, because the start reads them: it loads the
    // stored amount, applies the floor and turns a negative step into 0.
    Frames(1);
    return jp;
  }
  // The default text differs from any number, so a missing key can be told from a stored amount.
  static std::string Stored(const std::string& key) { return LocalPreferences::Get().GetString(key, "<none>"); }
};

TEST_F(JackPotTest, GrowsByItsStepAfterEverySpinAndStoresTheAmount) {
  struct Case {
    JackPotIncType type;
    int64_t inc, start;
    int spins;
    int64_t expected;
  };
  const Case cases[] = {
      {JackPotIncType::Const, 1, 1000, 5, 1005},
      {JackPotIncType::Percent, 3, 1000, 1, 1030},
      {JackPotIncType::Percent, 3, 1000, 3, 1090},  // 3 % of the start amount every time, not of the grown one
      {JackPotIncType::Percent, 5, 10, 4, 10},      // 0.5 truncates to 0: it never grows
  };
  // No reel turns in this test; the spin-end event is raised by hand, so just the growth is
  // measured.
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " inc " << c.inc << " spins " << c.spins);
    // The previous case may have stored a higher amount. A leftover 1005 would be loaded in place
    // of the next case's start of 1000.
    LocalPreferences::Get().DeleteKey(kKey);
    JackPot& jp = AddJackPot(c.start, c.type, c.inc);
    for (int i = 0; i < c.spins; ++i) slot->EndSpinEvent.Invoke();
    EXPECT_EQ(jp.Amount(), c.expected);
    // An amount that doesn't change isn't written, so the key stays missing in the case whose step
    // truncates to 0.
    EXPECT_EQ(Stored(kKey), c.expected == c.start ? "<none>" : std::to_string(c.expected));
    // Destroyed at once so that the old jackpot doesn't hear the next case's spins and write to
    // the same key.
    eng::DestroyImmediate(&jp.GetGameObject());
  }
}

TEST_F(JackPotTest, ANegativeStepCountsAsNoGrowth) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  JackPot& jp = AddJackPot(100, JackPotIncType::Const, -4);
  // The step was clamped when the jackpot started, so the field itself already reads 0 before a
  // spin ends.
  EXPECT_EQ(jp.incValue, 0);
  slot->EndSpinEvent.Invoke();
  EXPECT_EQ(jp.Amount(), 100);
}

TEST_F(JackPotTest, GrowsOnceForEachFinishedSpinOfTheMachine) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  JackPot& jp = AddJackPot(50);
  slot->RunSlot();
  Advance(0.3);
  slot->RunSlot();  // the first spin is abandoned and never ends
  ASSERT_TRUE(RunSpin());
  slot->RunSlot();
  ASSERT_TRUE(RunSpin());
  // Three spins were started before the last one ran and two finished: 50 + 2 = 52. Counting
  // starts would give 53.
  EXPECT_EQ(jp.Amount(), 52);
}

TEST_F(JackPotTest, LoadReadsTheStoredAmountNeverBelowTheFloor) {
  const std::vector<std::tuple<std::string, int64_t, std::string>> cases = {
      // stored text, amount, stored text afterwards
      {"1200", 1200, "1200"},
      {"900", 1000, "1000"},
      {"not a number", 1000, "not a number"},  // unreadable: the floor, and nothing to correct
      {"<none>", 1000, "<none>"},
  };
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  for (const auto& [stored, amount, after] : cases) {
    SCOPED_TRACE(stored);
    // This text marks a missing key and is not itself stored.
    if (stored == "<none>")
      LocalPreferences::Get().DeleteKey(kKey);
    else
      LocalPreferences::Get().SetString(kKey, stored);
    int loads = 0;
    // Built by hand because the listener must be attached before the frame in which the jackpot
    // starts and loads.
    eng::GameObject& go = eng::GameObject::Create("JP", &slot->GetTransform());
    auto& jp = go.AddComponent<JackPot>();
    jp.jpName = "Mini";
    jp.slot = slot;
    jp.startAmount = 1000;
    jp.LoadEvent.Add([&](int64_t a) {
      ++loads;
      EXPECT_EQ(a, amount);
    });
    Frames(1);
    EXPECT_EQ(jp.Amount(), amount);
    // The load event fires once in every case, also when nothing readable was stored.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Stored(kKey), after);
    eng::DestroyImmediate(&go);
  }

  // Without saving (the controls' saveData off) the store is neither read nor written.
  LocalPreferences::Get().SetString(kKey, "5000");
  // Must be off before the jackpot starts. The stored 5000 is above the floor, so reading it would
  // show as 5000, and a write after the addition would leave 1007.
  Controls().saveData = false;
  JackPot& jp = AddJackPot(1000);
  EXPECT_EQ(jp.Amount(), 1000);
  jp.Add(7);
  EXPECT_EQ(Stored(kKey), "5000");
}

TEST_F(JackPotTest, SetCountNeverGoesBelowTheStartAndAnnouncesOnlyChanges) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  JackPot& jp = AddJackPot(1000);
  // Raises the amount to 1250 before the listeners are attached, so the first SetCount(0) is a
  // real change, down to the floor of 1000. The two calls after it leave the amount as it is and
  // must stay silent.
  jp.Add(250);
  std::vector<int64_t> changes;
  std::vector<std::tuple<std::string, std::string, int64_t>> hub;
  jp.ChangeEvent.Add([&](int64_t a) { changes.push_back(a); });
  // The hub serves all machines, so its event carries the machine and the jackpot name along with
  // the amount.
  Kestrom::GameEvents::ChangeJackpotEvent().Add(
      [&](const std::string& m, const std::string& n, int64_t a) { hub.emplace_back(m, n, a); });

  jp.SetCount(0);
  jp.SetCount(0);
  jp.ResetAmount();
  EXPECT_EQ(jp.Amount(), 1000);
  EXPECT_EQ(changes, std::vector<int64_t>{1000});
  ASSERT_EQ(hub.size(), 1u);
  EXPECT_EQ(hub[0], std::make_tuple(std::string("SlotMachine"), std::string("Mini"), int64_t{1000}));
  EXPECT_EQ(Stored(kKey), "1000");
}

TEST_F(JackPotTest, TheDisplayAndTheInfoFollowTheAmount) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  auto& label = eng::GameObject::Create("Amount").AddComponent<eng::WorldText>();
  eng::GameObject& go = eng::GameObject::Create("JP", &slot->GetTransform());
  auto& jp = go.AddComponent<JackPot>();
  jp.jpName = "Mini";
  jp.slot = slot;
  jp.startAmount = 5;
  jp.amountTextMesh = &label;
  // Stored before the first frame, in which the infos read their amounts. It belongs to the
  // machine Lobby, so it reaches the second info and not the jackpot.
  LocalPreferences::Get().SetString("Lobby_kx_slot_jackpot_Mini", "40");

  auto& lobby = eng::GameObject::Create("LobbyLabel").AddComponent<eng::WorldText>();
  auto& info = eng::GameObject::Create("Info").AddComponent<JackPotInfo>();
  info.machineID = "SlotMachine";
  info.jpName = "Mini";
  info.defaultValue = 3;
  info.amountTextMesh = &lobby;
  auto& other = eng::GameObject::Create("OtherInfo").AddComponent<JackPotInfo>();
  other.machineID = "Lobby";
  other.jpName = "Mini";
  other.defaultValue = 100;
  Frames(1);

  // The display pads to two digits and groups thousands, so 5 reads "05".
  EXPECT_EQ(label.GetText(), "05");
  EXPECT_EQ(info.Amount, 3);     // nothing stored yet: its default
  EXPECT_EQ(other.Amount, 100);  // stored 40 reads as at least its default

  // One call has to reach the jackpot's own label directly and the matching info through the hub.
  jp.SetCount(1234567);
  EXPECT_EQ(label.GetText(), "1,234,567");
  EXPECT_EQ(info.Amount, 1234567);
  EXPECT_EQ(lobby.GetText(), "1,234,567");
  EXPECT_EQ(other.Amount, 100);  // another machine's jackpot of the same name
  EXPECT_EQ(info.GetAmount(), 1234567);

  eng::DestroyImmediate(&info.GetGameObject());
  jp.SetCount(2000000);  // no listener is left behind
  // Two infos were listening and one is gone. A count of 2 would mean the hub could still call
  // into the destroyed one.
  EXPECT_EQ(Kestrom::GameEvents::ChangeJackpotEvent().Count(), 1u);
}

// Rows as they rest on position 0: reel 0 shows 1, 0, 0; reel 1 shows 1, 0, 2; reel 2 shows 1, 2, 2.
// So icons 1, 0 and 2 are seen in that order, three times each.
TEST_F(JackPotTest, SearchWinTakesExactlyTheCountOfEqualVisibleSymbols) {
  Make({{1, 0, 0, 3}, {1, 0, 2, 3}, {1, 2, 2, 3}});
  JackPot& jp = AddJackPot(100);
  struct Case {
    int count, symbol, winner;  // winner -1: no win
  };
  // The cases run one after another on the same jackpot without a reset, so a search that finds
  // nothing must also clear the symbols of the win before it.
  auto check = [&jp](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "count " << c.count << " symbol " << c.symbol);
      jp.symbolsCount = c.count;
      jp.jp_symbol_id = c.symbol;
      jp.SearchWin();
      EXPECT_EQ(jp.HaveWin(), c.winner >= 0);
      if (c.winner < 0) {
        EXPECT_TRUE(jp.WinSymbols.empty());
        continue;
      }
      ASSERT_EQ(jp.WinSymbols.size(), static_cast<size_t>(c.count));
      for (const auto& s : jp.WinSymbols) EXPECT_EQ(s->IconID, c.winner);
    }
  };
  // A symbol of -1 accepts any icon and takes the first one seen with the right count, here 1
  // ahead of 0 and 2. The count must match exactly: with three of each on view, asking for two
  // finds no win.
  check({{3, -1, 1}, {3, 0, 0}, {3, 2, 2}, {3, 5, -1}, {4, -1, -1}, {2, -1, -1}});

  // Reel 2's lowest tile turns into icon 0: now 1 is seen twice, 0 four times, 2 three times.
  Reel(2).rayCasters[0]->GetSymbol()->SetIcon(slot->slotIcons[0], 0);
  // The count of 3 now passes over icon 1 with two and icon 0 with four and settles on 2, while a
  // count of 4 finds 0.
  check({{3, -1, 2}, {3, 0, -1}, {4, -1, 0}, {4, 0, 0}});

  jp.ResetWin();
  EXPECT_FALSE(jp.HaveWin());
  // These settings would win with icon 2, so the missing win below comes from the jackpot being
  // inactive and nothing else.
  jp.symbolsCount = 3;
  jp.jp_symbol_id = -1;
  jp.GetGameObject().SetActive(false);
  jp.SearchWin();
  EXPECT_FALSE(jp.HaveWin());  // an inactive jackpot is never won
}

TEST_F(JackPotTest, WinSymbolsPlayShowsTheWinObjectsAndWaitsTheShowTime) {
  Make({{1, 0, 0, 3}, {1, 0, 2, 3}, {1, 2, 2, 3}});
  eng::GameObject& winObject = eng::GameObject::Create("WinScale");
  winObject.SetActive(false);
  // The tag is what the play call looks the object up by, so it must equal the name passed to it.
  winObject.AddComponent<Kestrom::WinSymbolBehavior>().winTag = "spritescale";
  slot->winSymbolBehaviors.emplace_back(winObject.GetComponent<Kestrom::WinSymbolBehavior>());
  JackPot& jp = AddJackPot(100);
  int done = 0;
  // Without a search there are no win symbols to wait for, so the callback runs inside the call,
  // before another frame.
  jp.WinSymbolsPlay("spritescale", 1.f, [&] { ++done; });
  EXPECT_EQ(done, 1);  // no win symbols: at once

  jp.symbolsCount = 3;
  jp.SearchWin();
  ASSERT_TRUE(jp.HaveWin());
  jp.WinSymbolsPlay("spritescale", 1.f, [&] { ++done; });
  for (const auto& s : jp.WinSymbols) EXPECT_TRUE(s->wsb);
  // Stays 0.1 s short of the show time of 1 s; the next step takes the total to 1.1 s, past its
  // end.
  Advance(0.9);
  EXPECT_EQ(done, 1);
  Advance(0.2);
  EXPECT_EQ(done, 2);
  // The show time ending doesn't remove the win objects; cancelling does.
  jp.WinSymbolsPlayCancel();
  for (const auto& s : jp.WinSymbols) EXPECT_FALSE(s->wsb);
}

TEST_F(JackPotTest, TheWinShowsItsObjectAndItsMessageUntilCancelled) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  eng::RectTransform& gui = eng::RectTransform::Create("GUI");
  gui.GetGameObject().AddComponent<eng::Canvas>();
  gui.GetGameObject().AddComponent<Kestrom::GuiController>();
  // The name given here must match the one set on the jackpot below, by which the window is made.
  Engine().Service<eng::Assets>().RegisterPrefab("kx_jackpot_win", [](eng::Transform* parent) -> eng::GameObject& {
    return Kestrom::WarningMessController::BuildDefault(parent).GetGameObject();
  });
  JackPot& jp = AddJackPot(1234);
  eng::GameObject& winTemplate = eng::GameObject::Create("JackpotWin");
  // The template is inactive, yet the object on show must be active.
  winTemplate.SetActive(false);
  jp.jackPotWinPrefab = &winTemplate;
  jp.jackPotWinPuPrefab = "kx_jackpot_win";

  jp.WinShow();
  jp.WinShow();  // the previous win object and window go first
  ASSERT_TRUE(jp.jackPotWinGO);
  EXPECT_EQ(jp.jackPotWinGO->Parent(), &jp.GetGameObject());
  EXPECT_TRUE(jp.jackPotWinGO->ActiveSelf());
  ASSERT_TRUE(jp.jackPotWinPu);
  EXPECT_EQ(jp.jackPotWinPu->caption->GetText(), "");
  // The window shows the plain number, without the grouping the display uses.
  EXPECT_EQ(jp.jackPotWinPu->message->GetText(), "1234");
  // A copy of the reference is kept because cancelling may clear the jackpot's own. It turns false
  // once the window is destroyed.
  const eng::Ref<Kestrom::WarningMessController> window = jp.jackPotWinPu;
  // Gives the object and the window of the first show a frame to go before they are counted.
  Frames(1);
  EXPECT_EQ(jp.GetGameObject().Children().size(), 1u);
  EXPECT_EQ(Kestrom::GuiController::Instance()->OpenWindows().size(), 1u);

  jp.WinCancel();
  // Leaves the window time to close before it is expected to be gone.
  Advance(1.0);
  EXPECT_TRUE(jp.GetGameObject().Children().empty());
  EXPECT_FALSE(window);
}

TEST_F(JackPotTest, AJackpotWinLightsItsLampsAndPlaysItsFountainsAndNothingElseDoes) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  JackPot& jp = AddJackPot(500);
  std::vector<Kestrom::LampController*> lamps;
  for (int i = 0; i < 2; ++i) {
    auto& lamp = eng::GameObject::Create("Lamps" + std::to_string(i), &jp.GetTransform())
                     .AddComponent<Kestrom::LampController>();
    for (int j = 0; j < 3; ++j)
      lamp.lamps.emplace_back(
          &eng::GameObject::Create("Lamp", &lamp.GetTransform()).AddComponent<eng::SpriteRenderer>());
    jp.lamps.emplace_back(&lamp);
    lamps.push_back(&lamp);
  }
  std::vector<Kestrom::CoinsFountain*> fountains;
  for (int i = 0; i < 2; ++i) {
    auto& fountain = eng::GameObject::Create("Fountain", &jp.GetTransform()).AddComponent<Kestrom::CoinsFountain>();
    jp.coinsFountains.emplace_back(&fountain);
    fountains.push_back(&fountain);
  }
  // Added by hand since this jackpot was made after the controls had started. The cancel further
  // down goes through the controls and reaches the jackpots on this list.
  slot->controls->jackPots.emplace_back(&jp);  // as the controls collect it when they start
  ASSERT_EQ(jp.Lamps().size(), 2u);
  ASSERT_EQ(jp.CoinsFoutains().size(), 2u);
  // Covers the lamps and whether a fountain is playing, but not the coins still in the air, which
  // outlast a cancel and are checked at the end.
  auto dark = [&] {
    for (auto* lamp : lamps)
      if (lamp->IsLit() || lamp->LitLampCount() != 0) return false;
    for (auto* fountain : fountains)
      if (fountain->IsPlaying()) return false;
    return true;
  };
  // Growth, a reset and a spin that wins nothing leave them dark.
  jp.Add(10);
  jp.ResetAmount();
  // Every reel holds three different icons and the spin wins nothing, so the lamps must not react
  // to a spin as such.
  slot->RunSlot();
  ASSERT_TRUE(RunSpin());
  Advance(0.5);
  EXPECT_TRUE(dark());

  jp.WinShow();
  // Taken right after the win starts, as the colour the chase below is compared with.
  const eng::Color first = lamps[0]->lamps[0]->GetColor();
  Advance(0.5);
  for (auto* lamp : lamps) {
    EXPECT_TRUE(lamp->IsLit());
    EXPECT_EQ(lamp->LitLampCount(), 3);
  }
  for (auto* fountain : fountains) {
    EXPECT_TRUE(fountain->IsPlaying());
    EXPECT_GT(fountain->CoinCount(), 0);
  }
  // The lit lamps chase: a lamp changes its glow while the win shows.
  bool changed = false;
  // Waits up to 30 frames for a change and stops at the first, so the test isn't tied to the exact
  // pace of the chase.
  for (int i = 0; i < 30 && !changed; ++i) {
    Frames(1);
    changed = lamps[0]->lamps[0]->GetColor() != first;
  }
  EXPECT_TRUE(changed);

  // The next spin's start cancels the show (the controls' jackpot cancel, as its pre-spin step
  // does): dark again, and the coins in the air fall out.
  slot->controls->JPWinCancel();
  EXPECT_TRUE(dark());
  slot->RunSlot();
  ASSERT_TRUE(RunSpin());
  // Time for the coins already thrown to fall out; the fountains stopped at the cancel, so no new
  // ones replace them.
  Advance(2.0);
  for (auto* fountain : fountains) EXPECT_EQ(fountain->CoinCount(), 0);
}

}  // namespace
