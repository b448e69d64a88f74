/*
 * Checks how a book of three double-sided papers shows, flips and drags its pages. SetUp hangs the
 * book under an overlay canvas and adds a listener that notes the current paper when a flip
 * completes, so `flips` tells finished turns from jumps and abandoned drags. Shown reads back
 * which pages are active. The tests drive the book by direct calls or by pointer events in screen
 * coordinates, then move time on with Advance or Frames before they look at the result.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PageBook.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PageBookTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    eng::Image& image = uitest::MakeImage(canvas.GetRectTransform(), "Book", {0, 0}, {800, 500});
    book = &image.GetGameObject().AddComponent<eng::PageBook>();
    for (int i = 0; i < 3; ++i) {
      eng::PageBook::Paper paper;
      // Both pages start with size zero; the front measured later at 400 wide shows that the book
      // itself sizes them to half of its 800.
      paper.Front =
          &uitest::MakeImage(image.GetRectTransform(), "Front" + std::to_string(i), {0, 0}, {0, 0}).GetGameObject();
      paper.Back =
          &uitest::MakeImage(image.GetRectTransform(), "Back" + std::to_string(i), {0, 0}, {0, 0}).GetGameObject();
      book->papers.push_back(paper);
    }
    book->flippingEndPaper = 2;
    book->UpdatePapers();
    book->AddFlipListener([this] { flips.push_back(book->CurrentPaper()); });
  }
  // The names of the visible pages.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    // Goes paper by paper, front before back, so a lower paper's back comes first: position 2
    // gives Back1, then Front2.
    for (const auto& p : book->papers)
      for (eng::GameObject* page : {p.Front.TryGet(), p.Back.TryGet()})
        if (page->ActiveSelf()) out.push_back(page->Name());
    return out;
  }
  float Width(const eng::Ref<eng::GameObject>& page) { return page->GetTransform().LocalScale().x; }

  eng::EventSystem& es = eng::EventSystem::Get();
  eng::Canvas& canvas = uitest::MakeCanvas("Canvas");
  eng::PageBook* book = nullptr;
  std::vector<int> flips;
};

TEST_F(PageBookTest, APositionShowsTheFrontOnTheRightAndThePreviousBackOnTheLeft) {
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Front0"}));
  book->SetCurrentPaper(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Back1", "Front2"}));
  // 9 is clamped to 3, the number of papers: a valid position one past the last index, with no
  // front left for the right side.
  book->SetCurrentPaper(9);
  EXPECT_EQ(book->CurrentPaper(), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Back2"}));
  EXPECT_TRUE(flips.empty()) << "a jump is no flip";
  auto* front = dynamic_cast<eng::RectTransform*>(&book->papers[0].Front->GetTransform());
  book->SetCurrentPaper(0);
  EXPECT_EQ(front->Pivot(), eng::Vector2(0.f, 0.5f)) << "a right-hand page turns about the spine";
  EXPECT_FLOAT_EQ(front->GetRect().width, 400.f);
}

TEST_F(PageBookTest, AnAnimatedFlipTurnsOverTheSpineAndCompletesAfterItsDuration) {
  ASSERT_TRUE(book->FlipRightPage(0.5f, 0.98f, 0.35f));
  EXPECT_FALSE(book->FlipRightPage(0.5f, 0.98f, 0.35f)) << "one flip at a time";
  EXPECT_NEAR(Width(book->papers[0].Front), 0.98f, 1e-4) << "starts at the inset";
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Front0", "Front1"})) << "the next page shows underneath";
  Advance(0.2);
  EXPECT_LT(Width(book->papers[0].Front), 0.98f);
  Advance(0.1);
  EXPECT_TRUE(book->papers[0].Back->ActiveSelf()) << "past the spine the back shows on the left";
  EXPECT_GT(book->papers[0].Back->GetTransform().LocalPosition().y, 0.f) << "lifted by the arc";
  // 0.2 + 0.1 + 0.15 = 0.45 s is still short of the 0.5 s duration, so the paper number has not
  // moved yet; the next 0.1 s completes the flip.
  Advance(0.15);
  EXPECT_EQ(book->CurrentPaper(), 0);
  Advance(0.1);
  EXPECT_FALSE(book->IsFlipping());
  EXPECT_EQ(flips, std::vector<int>{1});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Back0", "Front1"}));

  ASSERT_TRUE(book->FlipLeftPage(0.2f, 0.98f, 0.35f));
  Advance(0.25);
  EXPECT_EQ(flips, (std::vector<int>{1, 0}));
  EXPECT_FALSE(book->FlipLeftPage(0.2f, 0.98f, 0.35f)) << "nothing before the first paper";
  // The range limits flips, not jumps: SetCurrentPaper still reaches 1, and the forward flip from
  // there is refused.
  book->flippingEndPaper = 0;
  book->SetCurrentPaper(1);
  EXPECT_FALSE(book->FlipRightPage(0.2f, 0.98f, 0.35f)) << "outside the flip range";
}

TEST_F(PageBookTest, ADragPastTheSpineTurnsThePageAndAShortOneFallsBack) {
  const float y = 960;
  // Gives every event a frame of its own, so press, first move, long move and release are handled
  // one after another. The first move goes 20 to the left whatever the target.
  auto drag = [&](float from, float to) {
    es.InjectPointerDown({from, y});
    Frames(1);
    es.InjectPointerMove({from - 20, y});
    Frames(1);
    es.InjectPointerMove({to, y});
    Frames(1);
    es.InjectPointerUp({to, y});
    Frames(1);
  };
  drag(900, 700);  // the book spans 140..940, the spine at 540
  // Released at 700, still right of the spine, the page animates back instead of snapping; once it
  // has settled, no listener has run.
  EXPECT_TRUE(book->IsFlipping());
  Advance(0.5);
  EXPECT_EQ(book->CurrentPaper(), 0);
  EXPECT_TRUE(flips.empty());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Front0"}));

  // A listener that removes itself runs once.
  int once = 0;
  // Declared before the lambda, which reads it by reference when a flip completes, after
  // AddFlipListener has returned and filled it in.
  int id = 0;
  id = book->AddFlipListener([&] {
    ++once;
    book->RemoveFlipListener(id);
  });
  drag(900, 300);
  Advance(0.5);
  EXPECT_EQ(book->CurrentPaper(), 1);
  // The listener from SetUp ran in the same notification in which the other one removed itself,
  // and it is the one still counted below.
  EXPECT_EQ(flips, std::vector<int>{1});
  EXPECT_EQ(once, 1);
  EXPECT_EQ(book->FlipListenerCount(), 1);
  drag(200, 800);  // from the left half: backward
  Advance(0.5);
  EXPECT_EQ(book->CurrentPaper(), 0);
  EXPECT_EQ(once, 1);
}

}  // namespace
