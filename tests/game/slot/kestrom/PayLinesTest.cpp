/*
 * Checks how pay lines are built, numbered, selected, matched against a pay table and played as
 * wins. Each test makes a slot machine through the base fixture, attaches a lines controller to
 * its controls and runs frames so that the lines get set up before they are used. Selection goes
 * from the controls or a tapped button to the lines, and the burns this causes are read from the
 * journal. Wins are either found from a table or put on a line directly, then shown through
 * flashing and win plays whose callbacks report the result.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/WinSpriteScaleBehavior.h"
#include "game/slot_tools/LineButtonBehavior.h"
#include "tests/game/slot/kestrom/WinTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrom::LineBehavior;
using Kestrom::LinesController;
using Kestrom::PayLine;
using Kestrom::SlotController;
using testing_support::LogCapture;

class PayLinesTest : public win_test::WinMachineTest {
 protected:
  // A lines controller with `count` lines without probes, each with a line button.
  LinesController& Buttons(SlotController& s, int count, bool selectAll) {
    eng::GameObject& go = eng::GameObject::Create("Lines", &s.GetTransform());
    auto& lc = go.AddComponent<LinesController>();
    lc.slot = &s;
    lc.selectAllLines = selectAll;
    lc.slotLineRendererPrefab = &RendererTemplate();
    // Line numbers start at 1. The lines get no probes, since the tests that use this helper look
    // only at selection and buttons.
    for (int n = 1; n <= count; ++n) {
      LineBehavior& line = lc.CreateLine({}, n);
      eng::GameObject& b = eng::GameObject::Create("Button", &line.GetTransform());
      auto& button = b.AddComponent<Kestrom::LineButtonBehavior>();
      button.spriteRenderer = &b.AddComponent<eng::SpriteRenderer>();
      button.SetSprites(eng::SpriteRegistry::Get().Get("LineOff"), eng::SpriteRegistry::Get().Get("LineOn"));
    }
    s.controls->linesController = &lc;
    return lc;
  }
  // Raises the button's event directly, with no hit test on screen. Whether the tap counts is
  // therefore decided by the code behind the event.
  static void Tap(const LineBehavior& line) { line.LineButton->PointerDownEvent.Invoke(eng::PointerEventData{}); }
  // Keeps the order of the controller's list, so comparing with an ascending list checks the line
  // order too.
  static std::vector<int> Selected(const LinesController& lc) {
    std::vector<int> out;
    for (const auto& l : lc.Lines)
      if (l->IsSelected) out.push_back(l->number);
    return out;
  }
};

TEST_F(PayLinesTest, RayCasterCombinationsBecomeNumberedLines) {
  // Each entry is the number of ray casters on a reel. A combination picks one per reel counted
  // from 1, with 0 for a reel that has none, and the last reel changes fastest. Here that gives 3
  // * 1 * 2 = 6.
  EXPECT_EQ(LinesController::CreateRCCombos({3, 0, 2}),
            (std::vector<std::vector<int>>{{1, 0, 1}, {1, 0, 2}, {2, 0, 1}, {2, 0, 2}, {3, 0, 1}, {3, 0, 2}}));
  EXPECT_EQ(LinesController::CreateRCCombos({3, 3, 3}).size(), 27u);
  // Reels without any ray caster still give one combination, all zeros, and not an empty list.
  EXPECT_EQ(LinesController::CreateRCCombos({0, 0}), (std::vector<std::vector<int>>{{0, 0}}));

  SlotController& s = Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  // Together with the resize below this turns the machine into the {3, 0, 2} case. It has to
  // happen before the first frame, when the lines are made.
  Reel(1).rayCasters.clear();
  Reel(2).rayCasters.resize(2);
  eng::GameObject& go = eng::GameObject::Create("Lines", &s.GetTransform());
  auto& lc = go.AddComponent<LinesController>();
  lc.slot = &s;
  lc.createAllPossibleLines = true;
  s.controls->linesController = &lc;
  // A line placed by hand with a number that will be generated too. The generated set replaces it,
  // so there are 6 lines and not 7.
  eng::GameObject::Create("Authored", &go.GetTransform()).AddComponent<LineBehavior>().number = 1;
  Frames(1);

  ASSERT_EQ(lc.LinesCount(), 6);
  for (int n = 1; n <= 6; ++n) {
    const LineBehavior& line = *lc.Lines[static_cast<size_t>(n - 1)];
    EXPECT_EQ(line.number, n);
    EXPECT_EQ(line.GetGameObject().Name(), "Line " + std::to_string(n));
    // A reel without ray casters leaves an empty entry, which keeps the other entries at the index
    // of their reel.
    EXPECT_FALSE(line.rayCasters[1]);
  }
  EXPECT_EQ(eng::GameObject::Find("Authored"), nullptr);
  // Combinations count from 1 and the ray caster lists from 0, so 2 becomes index 1 on the first
  // reel and 1 becomes index 0 on the third.
  const LineBehavior& third = *lc.Lines[2];  // [2, 0, 1]
  EXPECT_EQ(third.rayCasters[0].TryGet(), Reel(0).rayCasters[1].TryGet());
  EXPECT_EQ(third.rayCasters[2].TryGet(), Reel(2).rayCasters[0].TryGet());
  // Every line is selected at start, which a new call leaves as it is.
  EXPECT_EQ(Controls().SelectedLinesCount, 6);
  // Lowered to 2 so that a second selection of all lines would show up as 6.
  Controls().SetSelectedLinesCount(2, false);
  lc.SelectAllLines(true);
  EXPECT_EQ(Controls().SelectedLinesCount, 2);
}

TEST_F(PayLinesTest, LinesAreOrderedByNumber) {
  SlotController& s = Make({{0, 1, 2}}, 3, false);
  eng::GameObject& go = eng::GameObject::Create("Lines", &s.GetTransform());
  auto& lc = go.AddComponent<LinesController>();
  lc.slot = &s;
  // Created out of order on purpose; the list must be sorted by number once the frames have run.
  for (int n : {3, 1, 2}) lc.CreateLine({}, n);
  s.controls->linesController = &lc;
  Frames(2);
  ASSERT_EQ(lc.LinesCount(), 3);
  EXPECT_EQ(lc.Lines[0]->number, 1);
  EXPECT_EQ(lc.Lines[2]->number, 3);
  EXPECT_EQ(lc.Lines[0]->slot.TryGet(), &s);
  EXPECT_EQ(lc.Lines[0]->linesController.TryGet(), &lc);
}

TEST_F(PayLinesTest, SelectionBurnsNewLinesAndPutsOutDeselectedOnes) {
  SlotController& s = Make({{0, 1, 2}}, 3, false);
  LinesController& lc = Buttons(s, 20, false);
  Frames(2);
  // Without selectAllLines just the first line starts selected. Its burn is the one journal entry,
  // written as line number, "burn" and 1 for lit or 0 for put out.
  EXPECT_EQ(Selected(lc), (std::vector<int>{1}));
  EXPECT_EQ(*journal, (std::vector<std::string>{"1 burn 1"}));

  journal->clear();
  Controls().SetSelectedLinesCount(25, true);
  EXPECT_EQ(Selected(lc).size(), 20u);
  EXPECT_EQ(Count("1 burn 1"), 0u);
  EXPECT_EQ(journal->size(), 19u);

  journal->clear();
  Controls().SetSelectedLinesCount(5, true);
  EXPECT_EQ(Selected(lc), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(journal->size(), 15u);
  EXPECT_EQ(Count("6 burn 0"), 1u);
  EXPECT_EQ(Count("5 burn 1") + Count("5 burn 0"), 0u);
}

TEST_F(PayLinesTest, TappingALineSelectsUpToIt) {
  SlotController& s = Make({{0, 1, 2}}, 3, false);
  LinesController& lc = Buttons(s, 5, false);
  Frames(2);
  Controls().SetControlActivity(true, true);
  Frames(1);
  EXPECT_TRUE(Line(lc, 4).LineButton->interactable);
  const auto& button3 = dynamic_cast<const Kestrom::LineButtonBehavior&>(*Line(lc, 3).LineButton);

  Tap(Line(lc, 3));
  EXPECT_EQ(Selected(lc), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(button3.spriteRenderer->GetSprite()->name, "LineOn");
  // A tap on a line that is already selected drops it, so the selection ends at the line before: 3
  // gives 2.
  Tap(Line(lc, 3));
  EXPECT_EQ(Selected(lc), (std::vector<int>{1, 2}));
  EXPECT_EQ(button3.spriteRenderer->GetSprite()->name, "LineOff");
  Tap(Line(lc, 2));
  Tap(Line(lc, 1));  // asks for 0 lines: the controls keep one
  EXPECT_EQ(Selected(lc), (std::vector<int>{1}));

  // The controls switch the buttons off with the rest of their input.
  Controls().SetControlActivity(false, false);
  Frames(1);
  EXPECT_FALSE(lc.ControlActivity);
  EXPECT_FALSE(Line(lc, 4).LineButton->interactable);
  // The event still reaches the button here, so the unchanged selection shows that a switched-off
  // button ignores it.
  Tap(Line(lc, 4));
  EXPECT_EQ(Selected(lc), (std::vector<int>{1}));
}

TEST_F(PayLinesTest, TheWinTextStandsAtTheMiddleProbeWhileTheLineFlashes) {
  SlotController& s = Make({{0, 1, 2}}, 3, false);
  eng::GameObject& go = eng::GameObject::Create("Lines", &s.GetTransform());
  auto& lc = go.AddComponent<LinesController>();
  lc.slot = &s;
  lc.showWinText = true;
  eng::GameObject& holder = eng::GameObject::Create("TextTemplates");
  // The template sits under an inactive holder, so it is not active in the scene itself; the text
  // made for a line hangs under that line instead.
  holder.SetActive(false);
  lc.winTextPrefab = &eng::GameObject::Create("WinText", &holder.GetTransform()).AddComponent<eng::WorldText>();
  std::vector<eng::Ref<Kestrom::RayCaster>> probes;
  // The probes stand at x = 0, 2, 4 and 6.
  for (int i = 0; i < 4; ++i) {
    eng::GameObject& p = eng::GameObject::Create("Probe" + std::to_string(i));
    p.GetTransform().SetPosition(eng::Vector3(2.f * static_cast<float>(i), 1, 0));
    probes.emplace_back(&p.AddComponent<Kestrom::RayCaster>());
  }
  LineBehavior& even = lc.CreateLine(probes, 1);
  LineBehavior& odd = lc.CreateLine({probes[0], probes[1], probes[2]}, 2);
  s.controls->linesController = &lc;
  Frames(2);

  for (LineBehavior* line : {&even, &odd}) {
    // The third argument, 7, is the amount that the text shows.
    line->win = std::make_shared<Kestrom::WinData>(std::vector<eng::Ref<Kestrom::SlotSymbol>>{}, 0, 7, 1, 1, nullptr);
    line->LineFlashing(true);
    ASSERT_TRUE(line->winText);
    EXPECT_TRUE(line->winText->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(line->winText->GetText(), "7");
    EXPECT_EQ(line->winText->GetTransform().Parent(), &line->GetTransform());
    // The text is hidden and not destroyed, since its position is still read after the loop.
    line->LineFlashing(false);
    EXPECT_FALSE(line->winText->GetGameObject().ActiveInHierarchy());
  }
  // With four probes the middle lies between the second and third, (2 + 4) / 2 = 3. With three it
  // is the second probe itself, at 2.
  EXPECT_FLOAT_EQ(even.winText->GetTransform().Position().x, 3.f);
  EXPECT_FLOAT_EQ(odd.winText->GetTransform().Position().x, 2.f);

  // A win that pays nothing shows no text.
  LineBehavior& none = lc.CreateLine(probes, 3);
  // This line is added after the frames have run, so it is set up by hand before use.
  none.InitStart(&s, &lc, nullptr, false);
  // The amount is 0 here, and the 3 in the argument before it is not enough to bring up a text.
  none.win = std::make_shared<Kestrom::WinData>(std::vector<eng::Ref<Kestrom::SlotSymbol>>{}, 3, 0, 1, 1, nullptr);
  none.LineFlashing(true);
  EXPECT_FALSE(none.winText);
}

TEST_F(PayLinesTest, TheBestPayLineOfTheTableBecomesTheLinesWin) {
  SlotController& s = Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 6, false);
  Kestrom::LinesController& lc = AddRowLines(s);
  Frames(2);
  LineBehavior& middle = Line(lc, 2);  // shows icon 1 on every reel

  // A pay line needs one entry per reel. Two entries on three reels give no win, although both
  // match the icon shown.
  PayLine tooShort;
  tooShort.line = {1, 1};
  EXPECT_EQ(middle.GetPayLineWin(tooShort), nullptr);
  EXPECT_EQ(middle.GetPayLineWin(PayLine({1, 2, 1}, 5, 0)), nullptr);

  auto event = std::make_shared<Kestrom::Notification<>>();
  // -1 accepts any icon on that reel, so this pay line only asks for icon 1 on the first.
  PayLine withEvent({1, -1, -1}, 9, 0);
  withEvent.payMult = 2;
  withEvent.LineEvent = event;
  // 5 coins, then more free spins (3 coins), then more coins (9): the last one stands.
  middle.FindWin({PayLine({1, 1, 1}, 5, 0), PayLine({1, 1, -1}, 3, 4), PayLine({2, 1, 1}, 50, 0), withEvent});
  // A matching pay line replaces the one held so far if it brings more coins or more spins, even
  // when it brings less of the other. So 5 coins give way to 3 coins with 4 spins, and those to 9
  // coins with no spins. The line worth 50 never enters, as it wants icon 2 on the first reel.
  ASSERT_TRUE(middle.IsWinningLine());
  EXPECT_EQ(middle.WonCoins(), 9);
  EXPECT_EQ(middle.WonSpins(), 0);
  EXPECT_EQ(middle.win->PayMult(), 2);
  EXPECT_EQ(middle.win->WinEvent(), event);
  // Reels covered by -1 add no symbol to the win: one fixed entry gives one symbol, and {1, 1, -1}
  // further down gives two.
  EXPECT_EQ(middle.win->SymbolsIDs(), (std::vector<int>{1}));

  middle.FindWin({PayLine({1, 1, 1}, 5, 0), PayLine({1, 1, -1}, 3, 4)});
  EXPECT_EQ(middle.WonCoins(), 3);
  EXPECT_EQ(middle.WonSpins(), 4);
  EXPECT_EQ(middle.win->SymbolsIDs(), (std::vector<int>{1, 1}));

  // Nothing matches this table, and the win found before must be dropped as well.
  middle.FindWin({PayLine({2, 2, 2}, 5, 0)});
  EXPECT_FALSE(middle.IsWinningLine());
}

TEST_F(PayLinesTest, AWinPlayShowsWinObjectsForItsTimeAndCancelEndsItNow) {
  SlotController& s = Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 6, false);
  eng::GameObject& holder = eng::GameObject::Create("WinTemplates");
  holder.SetActive(false);
  auto& scale =
      eng::GameObject::Create("Pulse", &holder.GetTransform()).AddComponent<Kestrom::WinSpriteScaleBehavior>();
  // LineWinPlay is given this same tag, which is how the play picks its win object from the
  // machine's list.
  scale.winTag = "spritescale";
  s.winSymbolBehaviors = {&scale};
  Kestrom::LinesController& lc = AddRowLines(s);
  Frames(2);
  LineBehavior& line = Line(lc, 1);
  GiveWin(line, 4);
  const auto symbols = SymbolsOf(line);

  // Collects what each callback receives: the line's win after a play, or null when no play was
  // started.
  std::vector<const Kestrom::WinData*> heard;
  auto record = [&](const Kestrom::WinData* w) { heard.push_back(w); };
  line.LineWinPlay("spritescale", 1.f, record);
  EXPECT_FALSE(line.IsWinTweenComplete);
  for (const auto& sy : symbols) EXPECT_TRUE(sy->wsb);
  line.LineWinPlay("spritescale", 1.f, record);  // a play runs: at once, with no win
  ASSERT_EQ(heard, (std::vector<const Kestrom::WinData*>{nullptr}));

  // 0.9 s is inside the 1 s play, so nothing new is heard; at 1.1 s the play has ended.
  Advance(0.9);
  EXPECT_EQ(heard.size(), 1u);
  Advance(0.2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], line.win.get());
  EXPECT_TRUE(line.IsWinTweenComplete);
  // -1 marks that no tween is running on the line.
  EXPECT_EQ(line.tweenId, -1);
  for (const auto& sy : symbols) EXPECT_FALSE(sy->wsb);

  line.LineWinPlay("spritescale", 5.f, record);
  Advance(0.5);
  // 4.5 s of the play are left. The callback runs inside the cancel call and still gets the win,
  // and the win objects are taken off the symbols at once.
  line.LineWinCancel();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2], line.win.get());
  EXPECT_TRUE(line.IsWinTweenComplete);
  for (const auto& sy : symbols) EXPECT_FALSE(sy->wsb);

  // Without a win the play answers at once; a line without renderer still completes its burns.
  LineBehavior& other = Line(lc, 2);
  other.LineWinPlay("spritescale", 1.f, record);
  EXPECT_EQ(heard.back(), nullptr);
  other.sLR = nullptr;
  bool burnt = false;
  other.LineBurn(true, 0.5f, [&] { burnt = true; });
  // No frame has passed, so the callback ran inside LineBurn without waiting the 0.5 s.
  EXPECT_TRUE(burnt);
}

TEST_F(PayLinesTest, AuthoringTextsOfTheRayCasters) {
  SlotController& s = Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 6, false);
  Kestrom::LinesController& lc = AddRowLines(s);
  Frames(2);
  LineBehavior& line = Line(lc, 1);
  // The text lists each ray caster's index within its own reel, and an empty entry is written as
  // -1.
  line.rayCasters = {Reel(0).rayCasters[0], Reel(1).rayCasters[2], nullptr};
  EXPECT_EQ(line.RaycastersIndexesToString(), "0;2;-1;");
  // A copy to compare with, as a refused text must leave the ray casters untouched.
  const auto before = line.rayCasters;

  LogCapture log;
  struct Case {
    std::string text;
    const char* logged;
  } refused[] = {
      {"0;2;-1;", "not falid index : -1"},
      {"", "setRaycastersString:  - not falid"},
      {"1;1;", "setRaycastersString: 1;1; - not falid"},
      {"0;3;1;", "not falid index : 3"},
  };
  // The text written above is itself refused because of its -1. Two entries are too few for three
  // reels, and 3 is past the last index, 2.
  for (const Case& c : refused) {
    line.setRaycastersString = c.text;
    line.SetRaycastersFromString();
    EXPECT_EQ(log.Count(c.logged), 1) << c.text;
    EXPECT_EQ(line.rayCasters, before) << c.text;
  }
  // Pieces that are not numbers and empty pieces are skipped, and blanks are trimmed, which leaves
  // 2, 1 and 0 for the three reels.
  line.setRaycastersString = "x;2; 1 ;;0";
  line.SetRaycastersFromString();
  // The two refused texts with three numbers were counted too, so the count is logged even when an
  // index is then turned down.
  EXPECT_EQ(log.Count("indexes count from string : 3"), 3);  // with two refused texts
  EXPECT_EQ(line.RaycastersIndexesToString(), "2;1;0;");

  // A line outside any machine has no text.
  eng::GameObject& loose = eng::GameObject::Create("Loose");
  EXPECT_EQ(loose.AddComponent<LineBehavior>().RaycastersIndexesToString(), "");
}

}  // namespace
