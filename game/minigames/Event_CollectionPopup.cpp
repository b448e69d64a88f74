/*
 * Runs the album popup: it creates one paper per card group, fills the pages, adds a tab per paper
 * and turns the book to the page the player picks. Start shows the loading panel and launches
 * InitAsync, which works in batches across frames and reveals the book and tabs at the end. Paper
 * index, page index and tab index are the same number, and the group is that number plus one. With
 * lazy loading only page 0 is filled up front; initializedPages records which pages are done, so
 * the background loader, tab clicks and drags do not repeat finished work. isInitialized and
 * isAnimatingFlip gate the player's input.
 */
#include "game/minigames/Event_CollectionPopup.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/time/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageBook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/minigames/Event_CollectionCategoryButton.h"
#include "game/minigames/Event_CollectionChangePopup.h"
#include "game/minigames/Event_CollectionPage.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Gives the page component on the front of a paper, or null when the index is out of range, the
// front is gone or it carries no such component. The position after the last paper is a valid
// place for the book to stand but has no page here.
Event_CollectionPage* PageOf(const eng::PageBook& book, int index) {
  if (index < 0 || index >= book.PaperCount()) return nullptr;
  eng::GameObject* front = book.papers[static_cast<size_t>(index)].Front.TryGet();
  return front ? front->GetComponent<Event_CollectionPage>() : nullptr;
}

}  // namespace

void Event_CollectionPopup::Start() {
  PopupRoot::Start();
  if (eng::GameObject* loading = loadingUI.TryGet()) loading->SetActive(true);
  // The book and the tabs stay hidden while they are being filled; InitAsync switches them on once
  // both are complete.
  if (eng::PageBook* book = collectionBook.TryGet()) book->GetGameObject().SetActive(false);
  if (eng::GameObject* tabs = categoryButtonContainer.TryGet()) tabs->SetActive(false);
  InitAsync().Forget();
}

void Event_CollectionPopup::OnDestroy() {
  // A zero flipListener_ means that none was registered, which happens when the popup goes away
  // before InitAsync has added its papers.
  if (eng::PageBook* book = collectionBook.TryGet(); book && flipListener_) book->RemoveFlipListener(flipListener_);
  // The running steps stop here; each says so.
  if (building_) eng::Log::Info("[CollectionPopup] 초기화 취소됨");
  if (backgroundLoading_) eng::Log::Info("[CollectionPopup] 백그라운드 로딩 취소됨");
  if (isAnimatingFlip) eng::Log::Info("[CollectionPopup] 페이지 플립이 취소되었습니다.");
  // Cancelling makes the waits that hold these tokens throw OperationCanceled, which ends the
  // coroutines. The base class is torn down only after that.
  for (auto* cts : {&currentFlipCts, &initCts, &backgroundLoadCts})
    if (*cts) {
      (*cts)->Cancel();
      cts->reset();
    }
  PopupRoot::OnDestroy();
}

// Takes progress as a fraction and prints it without decimals: 0.25 shows as "(25%)".
void Event_CollectionPopup::UpdateLoadingProgress(const std::string& message, float progress) {
  if (eng::Text* text = loadingProgressText.TryGet())
    text->SetText(fmt::format("{0} ({1}%)", message, eng::FormatNumber(progress * 100.f, "F0")));
}

// The order matters: papers must exist before they can be filled, and the tabs are counted from
// the papers. isInitialized is set only after all of that, so tab clicks and drags are ignored
// until then. A failure or cancellation before that point hides the loading panel but leaves the
// book and tabs hidden.
eng::Task<void> Event_CollectionPopup::InitAsync() {
  initCts.emplace();
  const eng::CancellationToken token = initCts->Token();
  building_ = true;
  try {
    co_await eng::NextFrame(token);
    const int groups = Event_CollectionUtils::GetMaxGroup();
    UpdateLoadingProgress("페이지 생성 중...", 0.f);
    // Build already put one paper in the book, so only the rest are added: 5 groups need 4 more.
    // With a single group the count is 0 and only the book's range is updated.
    co_await AddPagesOptimizedAsync(groups - 1, token);
    if (eng::PageBook* book = collectionBook.TryGet()) {
      // The listener holds a Ref instead of the raw pointer, so a flip reported after the popup is
      // gone does nothing.
      eng::Ref<Event_CollectionPopup> self(this);
      if (!flipListener_)
        flipListener_ = book->AddFlipListener([self] {
          if (auto* popup = self.TryGet()) popup->OnPageFlipped();
        });
    }
    if (useLazyLoading) {
      UpdateLoadingProgress("첫 페이지 로딩 중...", 0.5f);
      co_await InitializeSinglePageAsync(0, token);
      // Marked only after the await, so a cancelled fill does not count as done.
      initializedPages.insert(0);
    } else {
      UpdateLoadingProgress("페이지 초기화 중...", 0.3f);
      co_await InitializePagesAsync(token);
    }
    UpdateLoadingProgress("카테고리 버튼 생성 중...", 0.7f);
    co_await CreateCategoryButtonsAsync(token);
    UpdateLoadingProgress("완료!", 1.f);
    isInitialized = true;
    if (eng::PageBook* book = collectionBook.TryGet()) book->GetGameObject().SetActive(true);
    if (eng::GameObject* tabs = categoryButtonContainer.TryGet()) tabs->SetActive(true);
    co_await eng::Delay(0.2, token);
    if (eng::GameObject* loading = loadingUI.TryGet()) loading->SetActive(false);
    building_ = false;
    eng::Log::Info("[CollectionPopup] 초기화 완료 - {0}개 페이지, {1}개 버튼", GetTotalPages(), categoryButtons.size());
    // Started last, with a cancellation source of its own, so that filling the other pages does
    // not delay showing the book.
    if (useLazyLoading) LoadRemainingPagesInBackground().Forget();
  } catch (const eng::OperationCanceled&) {
    building_ = false;
    eng::Log::Info("[CollectionPopup] 초기화 취소됨");
    if (eng::GameObject* loading = loadingUI.TryGet()) loading->SetActive(false);
  } catch (const std::exception& e) {
    building_ = false;
    eng::Log::Error(fmt::format("[CollectionPopup] 초기화 중 오류: {0}", e.what()));
    if (eng::GameObject* loading = loadingUI.TryGet()) loading->SetActive(false);
  }
}

// The position is used only to name the two objects; insertAt decides the place, and a negative
// value or one at or past the end appends. The book must be set, because it is dereferenced
// unchecked. Callers follow up with UpdatePapers, once after a whole series of papers rather than
// for each one.
void Event_CollectionPopup::AppendPaper(int position, const Asset& front, const Asset& back, int insertAt) {
  eng::PageBook& book = *collectionBook;
  eng::Transform* parent = &book.GetTransform();
  eng::GameObject& f = front(parent, fmt::format("Page_{0}_Front", position));
  eng::GameObject& b = back(parent, fmt::format("Page_{0}_Back", position));
  f.GetOrAddComponent<eng::CanvasGroup>();
  b.GetOrAddComponent<eng::CanvasGroup>();
  eng::PageBook::Paper paper;
  paper.Front = &f;
  paper.Back = &b;
  if (insertAt < 0 || insertAt >= book.PaperCount())
    book.papers.push_back(paper);
  else
    book.papers.insert(book.papers.begin() + insertAt, paper);
}

eng::Task<void> Event_CollectionPopup::AddPagesOptimizedAsync(int count, eng::CancellationToken token) {
  // A missing book or factory is logged by name and ends the step without an exception, so
  // InitAsync carries on with the papers that exist.
  if (!collectionBook || !frontPageAsset || !backPageAsset) {
    eng::Log::Error(fmt::format("[CollectionPopup] 페이지를 만들 수 없습니다: {0}{1}{2}",
                                collectionBook ? "" : "collectionBook ", frontPageAsset ? "" : "frontPageAsset ",
                                backPageAsset ? "" : "backPageAsset"));
    co_return;
  }
  int made = 0;
  // At least 1, because a step of 0 would keep the loop below from ever advancing.
  const int step = std::max(batchSize, 1);
  for (int i = 0; i < count; i += step) {
    token.ThrowIfCancellationRequested();
    // The last batch may be shorter: 7 papers in steps of 3 are made as 3, 3 and 1.
    const int n = std::min(step, count - i);
    for (int k = 0; k < n; ++k) {
      AppendPaper(collectionBook->PaperCount(), frontPageAsset, backPageAsset, -1);
      ++made;
    }
    // Page creation fills the first half of the bar: 4 of 8 papers give 0.5 * 0.5 = 25%. The
    // division is never reached with a count of 0, since the loop does not run then.
    UpdateLoadingProgress(fmt::format("페이지 생성 중... ({0}/{1})", made, count),
                          static_cast<float>(made) / static_cast<float>(count) * 0.5f);
    co_await eng::DelayFrame(framesPerBatch, token);
  }
  eng::PageBook& book = *collectionBook;
  // flippingEndPaper is the index of the last paper that can be turned. With 5 papers it is 4, and
  // the book can stand at positions 0 to 5, where 5 means that every paper has been turned.
  book.flippingEndPaper = book.PaperCount() - 1;
  book.UpdatePapers();
  eng::Log::Info("[CollectionPopup] 총 {0}개의 페이지 생성 완료", book.PaperCount());
}

// The path without lazy loading: fills every page before the popup is shown, one batch per wait,
// so that the work is spread over frames.
eng::Task<void> Event_CollectionPopup::InitializePagesAsync(eng::CancellationToken token) {
  const int papers = GetTotalPages();
  const int step = std::max(batchSize, 1);
  for (int i = 0; i < papers; i += step) {
    token.ThrowIfCancellationRequested();
    const int end = std::min(i + step, papers);
    for (int p = i; p < end; ++p) {
      if (Event_CollectionPage* page = PageOf(*collectionBook, p)) page->SetPageIndex(p);
      initializedPages.insert(p);
    }
    // This stage runs from 30% to 60%: 3 of 6 papers give 0.5 * 0.3 + 0.3 = 45%.
    UpdateLoadingProgress(fmt::format("페이지 초기화 중... ({0}/{1})", end, papers),
                          static_cast<float>(end) / static_cast<float>(papers) * 0.3f + 0.3f);
    co_await eng::DelayFrame(framesPerBatch, token);
  }
}

// Fills the page first and waits a frame afterwards. Callers record the index in initializedPages
// only when the wait has ended, so a page cancelled in between is simply filled again later.
eng::Task<void> Event_CollectionPopup::InitializeSinglePageAsync(int pageIndex, eng::CancellationToken token) {
  if (eng::PageBook* book = collectionBook.TryGet())
    if (Event_CollectionPage* page = PageOf(*book, pageIndex)) page->SetPageIndex(pageIndex);
  co_await eng::NextFrame(token);
}

eng::Task<void> Event_CollectionPopup::CreateCategoryButtonsAsync(eng::CancellationToken token) {
  const int papers = GetTotalPages();
  eng::GameObject* container = categoryButtonContainer.TryGet();
  if (!container || !categoryButtonAsset) co_return;
  eng::Ref<Event_CollectionPopup> self(this);
  const int step = std::max(batchSize, 1);
  for (int i = 0; i < papers; i += step) {
    token.ThrowIfCancellationRequested();
    const int end = std::min(i + step, papers);
    // Tabs are created in paper order, because UpdateCategoryButtonStates takes a tab's place in
    // categoryButtons as its page index.
    for (int t = i; t < end; ++t) {
      eng::GameObject& go = categoryButtonAsset(&categoryButtonContainer->GetTransform(), fmt::format("Tab_{0}", t));
      auto* tab = go.GetComponent<Event_CollectionCategoryButton>();
      if (!tab) continue;
      tab->Init(t, true, [self](int page) {
        if (auto* popup = self.TryGet()) popup->OnCategoryButtonClick(page);
      });
      categoryButtons.emplace_back(tab);
    }
    // The last stage, from 70% to 100%: 3 of 6 tabs give 0.5 * 0.3 + 0.7 = 85%.
    UpdateLoadingProgress(fmt::format("버튼 생성 중... ({0}/{1})", end, papers),
                          static_cast<float>(end) / static_cast<float>(papers) * 0.3f + 0.7f);
    co_await eng::DelayFrame(framesPerBatch, token);
  }
}

eng::Task<void> Event_CollectionPopup::LoadRemainingPagesInBackground() {
  backgroundLoadCts.emplace();
  const eng::CancellationToken token = backgroundLoadCts->Token();
  backgroundLoading_ = true;
  try {
    co_await eng::Delay(0.5, token);
    // The total is read again on every pass, so papers added while this runs are filled as well.
    for (int i = 0; i < GetTotalPages(); ++i) {
      // EnsurePageInitialized may have filled this page already, when the player reached it before
      // the loader did.
      if (initializedPages.count(i)) continue;
      token.ThrowIfCancellationRequested();
      co_await InitializeSinglePageAsync(i, token);
      initializedPages.insert(i);
      // Twice the usual pause, and one page at a time, to keep the load per frame low while the
      // player uses the book.
      co_await eng::DelayFrame(2 * framesPerBatch, token);
    }
    backgroundLoading_ = false;
    eng::Log::Info("[CollectionPopup] 백그라운드 로딩 완료 - 총 {0}개 페이지", initializedPages.size());
  } catch (const eng::OperationCanceled&) {
    backgroundLoading_ = false;
    eng::Log::Info("[CollectionPopup] 백그라운드 로딩 취소됨");
  } catch (const std::exception& e) {
    backgroundLoading_ = false;
    eng::Log::Error(fmt::format("[CollectionPopup] 백그라운드 로딩 중 오류: {0}", e.what()));
  }
}

// Fills a page the player is heading for without waiting for the background loader. It uses its
// own token, so cancelling that loader does not stop it. Both may work on the same page at once;
// the page is then filled twice with the same index.
eng::Task<void> Event_CollectionPopup::EnsurePageInitialized(int pageIndex) {
  if (initializedPages.count(pageIndex)) co_return;
  eng::CancellationTokenSource source;
  try {
    co_await InitializeSinglePageAsync(pageIndex, source.Token());
    initializedPages.insert(pageIndex);
    eng::Log::Info("[CollectionPopup] 페이지 {0} 즉시 로드 완료", pageIndex);
  } catch (const std::exception& e) {
    eng::Log::Error(fmt::format("[CollectionPopup] 페이지 {0} 로드 실패: {1}", pageIndex, e.what()));
  }
}

// Called by the book for every finished flip, whether dragged or animated. Only dragged ones are
// handled below; FlipToPageAsync sets the tabs itself once its last paper has turned.
void Event_CollectionPopup::OnPageFlipped() {
  eng::PageBook* book = collectionBook.TryGet();
  if (!isInitialized || !book) return;
  const int p = book->CurrentPaper();
  // p may equal PaperCount, when the last paper has been turned. No tab has that index, so all of
  // them end up unselected, and the lazy load below is skipped because there is no front to fill.
  if (p < 0 || p > book->PaperCount()) return;
  if (isAnimatingFlip) {
    eng::Log::Info("[CollectionPopup] 애니메이션 중 플립 무시: 페이지 {0}", p);
    return;
  }
  if (useLazyLoading && p < book->PaperCount() && !initializedPages.count(p)) EnsurePageInitialized(p).Forget();
  UpdateCategoryButtonStates(p);
  eng::Log::Info("[CollectionPopup] 페이지 플립됨 (드래그): 페이지 {0}(그룹 {1})", p, p + 1);
}

void Event_CollectionPopup::OnCategoryButtonClick(int pageIndex) {
  if (!isInitialized) {
    eng::Log::Warning("[CollectionPopup] 아직 초기화가 완료되지 않았습니다.");
    return;
  }
  // One journey at a time: clicks are refused until FlipToPageAsync clears the flag, even if a tab
  // still delivers one.
  if (isAnimatingFlip) {
    eng::Log::Warning("[CollectionPopup] 이미 페이지 이동 중입니다.");
    return;
  }
  // The fill is requested before the flip so that the page has its content when it comes into
  // view.
  if (useLazyLoading && !initializedPages.count(pageIndex)) EnsurePageInitialized(pageIndex).Forget();
  UpdateCategoryButtonStates(pageIndex);
  GoToPageWithAnimation(pageIndex);
  eng::Log::Info("[CollectionPopup] 카테고리 버튼 클릭: 페이지 {0}(그룹 {1})로 이동", pageIndex, pageIndex + 1);
}

void Event_CollectionPopup::GoToPageWithAnimation(int targetPage) {
  eng::PageBook* book = collectionBook.TryGet();
  if (!book) {
    eng::Log::Error("[CollectionPopup] collectionBook(PageBook)이 설정되지 않았습니다.");
    return;
  }
  // The upper limit is one past the last paper: with 5 papers, targets 0 to 5 are accepted.
  if (targetPage < book->flippingStartPaper || targetPage > book->flippingEndPaper + 1) {
    eng::Log::Warning("유효하지 않은 페이지 번호입니다. (범위: {0} ~ {1})", book->flippingStartPaper,
                      book->flippingEndPaper + 1);
    return;
  }
  // An earlier flip must be cancelled before emplace replaces its source, or it would go on
  // turning papers alongside the new one.
  if (currentFlipCts) currentFlipCts->Cancel();
  currentFlipCts.emplace();
  FlipToPageAsync(targetPage, currentFlipCts->Token()).Forget();
}

// Walks to the target one paper at a time. The flag and the disabled tabs keep other input out for
// the whole walk, and both are restored after the try block, so a cancelled walk also unlocks the
// tabs. After a cancellation the tab selection is left as it was.
eng::Task<void> Event_CollectionPopup::FlipToPageAsync(int targetPage, eng::CancellationToken token) {
  isAnimatingFlip = true;
  SetCategoryButtonsInteractable(false);
  try {
    const int cur = GetCurrentPage();
    if (cur != targetPage) {
      const bool forward = targetPage > cur;
      const int pages = std::abs(targetPage - cur);
      // The total time is shared among the papers, so a long jump takes no longer than a short
      // one: from 0 to 4 each flip gets a quarter. The check above rules out a division by zero.
      const float duration = totalFlipDuration / static_cast<float>(pages);
      for (int i = 0; i < pages; ++i) {
        token.ThrowIfCancellationRequested();
        if (forward)
          co_await FlipPageForwardAsync(duration, token);
        else
          co_await FlipPageBackwardAsync(duration, token);
      }
      UpdateCategoryButtonStates(targetPage);
      eng::Log::Info("[CollectionPopup] 애니메이션 완료: 페이지 {0}(그룹 {1})", targetPage, targetPage + 1);
    }
  } catch (const eng::OperationCanceled&) {
    eng::Log::Info("[CollectionPopup] 페이지 플립이 취소되었습니다.");
  }
  isAnimatingFlip = false;
  SetCategoryButtonsInteractable(true);
}

// Turns a single paper and returns when the book reports it done. It returns at once when there is
// nothing to turn: with 5 papers, forward stops at position 5 and backward at 0.
eng::Task<void> Event_CollectionPopup::Flip(bool forward, float duration, eng::CancellationToken token) {
  eng::PageBook* book = collectionBook.TryGet();
  if (!book) co_return;
  if (forward ? book->CurrentPaper() > book->flippingEndPaper : book->CurrentPaper() <= book->flippingStartPaper)
    co_return;
  // Both values are shared with the listener, which may run while this coroutine is suspended. The
  // id has to be shared because it is known only after AddFlipListener returns, yet the listener
  // needs it to remove itself.
  auto done = std::make_shared<bool>(false);
  auto id = std::make_shared<int>(0);
  eng::Ref<eng::PageBook> bookRef(book);
  *id = book->AddFlipListener([done, id, bookRef] {
    *done = true;
    if (auto* b = bookRef.TryGet()) b->RemoveFlipListener(*id);
  });
  const bool started =
      forward ? book->FlipRightPage(duration, START_INSET, ARC) : book->FlipLeftPage(duration, START_INSET, ARC);
  // A flip that did not start will not report back, so the listener is taken off and the wait
  // below is skipped.
  if (!started) {
    book->RemoveFlipListener(*id);
    co_return;
  }
  try {
    // A destroyed book also ends the wait; otherwise the coroutine would wait for a flip that can
    // no longer finish.
    std::function<bool()> flipped = [done, bookRef] { return *done || !bookRef; };
    co_await eng::WaitUntil(std::move(flipped), token);
    co_await eng::NextFrame(token);
  } catch (const eng::OperationCanceled&) {
    // A cancelled wait leaves its listener on the book unless it is removed here. The exception is
    // passed on so that FlipToPageAsync stops its loop instead of turning the next paper.
    if (auto* b = bookRef.TryGet()) b->RemoveFlipListener(*id);
    throw;
  }
}

eng::Task<void> Event_CollectionPopup::FlipPageForwardAsync(float duration, eng::CancellationToken token) {
  co_await Flip(true, duration, token);
}

eng::Task<void> Event_CollectionPopup::FlipPageBackwardAsync(float duration, eng::CancellationToken token) {
  co_await Flip(false, duration, token);
}

void Event_CollectionPopup::UpdateCategoryButtonStates(int selectedIndex) {
  for (size_t i = 0; i < categoryButtons.size(); ++i)
    if (auto* tab = categoryButtons[i].TryGet()) tab->SetSelected(static_cast<int>(i) == selectedIndex, 0.3f);
}

void Event_CollectionPopup::SetCategoryButtonsInteractable(bool interactable) {
  for (auto& ref : categoryButtons)
    if (auto* tab = ref.TryGet()) tab->SetInteractable(interactable);
}

void Event_CollectionPopup::OnClickExchange() {
  PopupManager::Instance()->Add(Event_CollectionChangePopup::KEY, E_PopupType::Default, PopupManager::Action{});
}

// Moves the book's position directly instead of going through Flip. The last step leads behind the
// last paper, to position PaperCount.
void Event_CollectionPopup::NextPage() {
  eng::PageBook* book = collectionBook.TryGet();
  if (!book) {
    eng::Log::Error("[CollectionPopup] collectionBook(PageBook)이 설정되지 않았습니다.");
    return;
  }
  if (book->CurrentPaper() < book->flippingEndPaper + 1)
    book->SetCurrentPaper(book->CurrentPaper() + 1);
  else
    eng::Log::Info("마지막 페이지입니다.");
}

void Event_CollectionPopup::PreviousPage() {
  eng::PageBook* book = collectionBook.TryGet();
  if (!book) {
    eng::Log::Error("[CollectionPopup] collectionBook(PageBook)이 설정되지 않았습니다.");
    return;
  }
  if (book->CurrentPaper() > book->flippingStartPaper)
    book->SetCurrentPaper(book->CurrentPaper() - 1);
  else
    eng::Log::Info("첫 페이지입니다.");
}

void Event_CollectionPopup::GoToPage(int page) {
  eng::PageBook* book = collectionBook.TryGet();
  if (!book) {
    eng::Log::Error("[CollectionPopup] collectionBook(PageBook)이 설정되지 않았습니다.");
    return;
  }
  if (page >= book->flippingStartPaper && page <= book->flippingEndPaper + 1)
    book->SetCurrentPaper(page);
  else
    eng::Log::Warning("유효하지 않은 페이지 번호입니다. (범위: {0} ~ {1})", book->flippingStartPaper,
                      book->flippingEndPaper + 1);
}

void Event_CollectionPopup::GoToFirstPage() {
  if (eng::PageBook* book = collectionBook.TryGet()) book->SetCurrentPaper(book->flippingStartPaper);
}

// Goes to the position behind the last paper, not to its front: with 5 papers that is 5, while the
// last group's page shows at 4.
void Event_CollectionPopup::GoToLastPage() {
  if (eng::PageBook* book = collectionBook.TryGet()) book->SetCurrentPaper(book->flippingEndPaper + 1);
}

// The result can equal GetTotalPages when every paper has been turned, so it is not always a valid
// paper index. Without a book both getters return 0, and the loops over papers do nothing.
int Event_CollectionPopup::GetCurrentPage() const {
  const eng::PageBook* book = collectionBook.TryGet();
  return book ? book->CurrentPaper() : 0;
}

int Event_CollectionPopup::GetTotalPages() const {
  const eng::PageBook* book = collectionBook.TryGet();
  return book ? book->PaperCount() : 0;
}

void Event_CollectionPopup::AddPages(int count) { AddPagesAsync(count).Forget(); }

// Adds empty papers with no tabs of their own. The source is a local, so it lives in the coroutine
// until the awaited work is done.
eng::Task<void> Event_CollectionPopup::AddPagesAsync(int count) {
  eng::CancellationTokenSource source;
  co_await AddPagesOptimizedAsync(count, source.Token());
}

void Event_CollectionPopup::AddPageAtIndex(int index, Asset front, Asset back) {
  eng::PageBook* book = collectionBook.TryGet();
  if (!book) {
    eng::Log::Error("[CollectionPopup] collectionBook(PageBook)이 설정되지 않았습니다.");
    return;
  }
  // An empty factory falls back to the popup's own front or back.
  const Asset& f = front ? front : frontPageAsset;
  const Asset& b = back ? back : backPageAsset;
  if (!f || !b) return;
  // An index outside the book appends, and the new paper is then named after the count: with 5
  // papers, index 9 gives "Page_5_Front".
  AppendPaper(index < 0 || index > book->PaperCount() ? book->PaperCount() : index, f, b, index);
  book->flippingEndPaper = book->PaperCount() - 1;
  book->UpdatePapers();
}

void Event_CollectionPopup::ClearAllPages() {
  eng::PageBook* book = collectionBook.TryGet();
  if (!book) return;
  // The objects are destroyed before the list is cleared, because the list holds the references
  // used to find them.
  for (auto& paper : book->papers) {
    if (eng::GameObject* f = paper.Front.TryGet()) eng::Destroy(*f);
    if (eng::GameObject* b = paper.Back.TryGet()) eng::Destroy(*b);
  }
  book->papers.clear();
  book->flippingEndPaper = 0;
  book->SetCurrentPaper(0);
}

eng::GameObject& Event_CollectionPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, false);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {1020.f, 1560.f});
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 705.f}, {800.f, 90.f});
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetFontSize(52.f);
  title.SetText(eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(TITLE_TERM));
  // The open book: two pages over the spine; the first paper is part of the asset, and the inside
  // of the cover shows left of it until a page is turned.
  eng::Image& cover = PopupPrefabs::AddImage(panel, "Book", {0.f, 190.f}, {900.f, 860.f});
  cover.SetColor(eng::Color(0.5f, 0.2f, 0.16f, 1.f));
  ArtKeys::Dress(cover, COVER_KEY);
  auto& book = cover.GetGameObject().AddComponent<eng::PageBook>();
  // The left half of the 900 wide cover is centred at -225; a 440 wide page there leaves a margin
  // of 5 on each side.
  eng::Image& inside = PopupPrefabs::AddImage(cover.GetTransform(), "InsideCover", {-225.f, 0.f},
                                              Event_CollectionPage::PAGE_SIZE);
  inside.SetColor(eng::Color(0.3f, 0.12f, 0.1f, 1.f));
  ArtKeys::Dress(inside, INSIDE_COVER_KEY);
  // Decoration only, so it must not catch touches meant for the book.
  inside.SetRaycastTarget(false);
  auto& popup = root.AddComponent<Event_CollectionPopup>();
  popup.frontPageAsset = [](eng::Transform* p, const std::string& name) -> eng::GameObject& {
    return Event_CollectionPage::Build(p, name).GetGameObject();
  };
  popup.backPageAsset = [](eng::Transform* p, const std::string& name) -> eng::GameObject& {
    return Event_CollectionPage::BuildBack(p, name);
  };
  popup.categoryButtonAsset = [](eng::Transform* p, const std::string& name) -> eng::GameObject& {
    return Event_CollectionCategoryButton::Build(*p, name, {0.f, 0.f}, {140.f, 150.f}, true).GetGameObject();
  };
  // Must be set before AppendPaper, which dereferences it. The first paper comes from the same
  // factories as the later ones, and InitAsync counts on it being there.
  popup.collectionBook = &book;
  popup.AppendPaper(0, popup.frontPageAsset, popup.backPageAsset, -1);
  book.UpdatePapers();
  eng::RectTransform& tabs = eng::RectTransform::Create("Tabs", &panel);
  tabs.SetSizeDelta({960.f, 170.f});
  tabs.SetAnchoredPosition({0.f, -390.f});
  auto& row = tabs.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  row.SetSpacing(12.f);
  row.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  // The row only places the tabs and leaves their 140 by 150 size alone. Six tabs with gaps of 12
  // take 6 * 140 + 5 * 12 = 900 of the 960 available.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  popup.categoryButtonContainer = &tabs.GetGameObject();
  eng::Button& exchange = PopupPrefabs::AddButton(panel, "ExchangeButton", {0.f, -640.f}, {420.f, 110.f});
  eng::Text& label = PopupPrefabs::AddText(exchange.GetTransform(), "Label", {0.f, 0.f}, {400.f, 100.f});
  label.SetAlignment(eng::TextAnchor::MiddleCenter);
  label.SetFontSize(40.f);
  label.SetText(ScriptLocalization::Popup::Popup_CardChange_Title());
  eng::Ref<Event_CollectionPopup> self(&popup);
  exchange.onClick.AddListener([self] {
    if (auto* p = self.TryGet()) p->OnClickExchange();
  });
  // Attached to the root and not to the book, which is inactive during loading and would hide its
  // children with it.
  eng::Image& loading = PopupPrefabs::AddImage(root.GetTransform(), "Loading", {0.f, 0.f}, {600.f, 160.f});
  loading.SetColor(eng::Color(0.f, 0.f, 0.f, 0.7f));
  eng::Text& progress = PopupPrefabs::AddText(loading.GetTransform(), "ProgressText", {0.f, 0.f}, {560.f, 120.f});
  progress.SetAlignment(eng::TextAnchor::MiddleCenter);
  progress.SetColor(eng::Color(1.f, 1.f, 1.f, 1.f));
  popup.loadingUI = &loading.GetGameObject();
  popup.loadingProgressText = &progress;
  PopupPrefabs::AddCloseButton(panel);
  return root;
}
