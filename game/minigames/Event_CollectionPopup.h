#pragma once
// The album ("Popup_Event_Collection"): a page book with one page per card group (page i shows
// group i + 1; the book asset holds the first paper and the popup appends one per further group
// number up to the largest group of the card table), built in steps behind a loading display,
// with a tab per page and the exchange button. Tabs jump to their page by flipping the book page
// by page (a whole jump lasts totalFlipDuration); drags turn single pages. With lazy loading only
// the first page is filled before the album shows, the others in the background from 500 ms
// later, and any page reached first is filled at once. Pages show the collection as it was when
// they were filled. Closing the album stops every running step.
#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/ui/PopupRoot.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class PageBook;
class Text;
class Transform;
}  // namespace eng
class Event_CollectionCategoryButton;

class Event_CollectionPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "Popup_Event_Collection";
  // The album's title, and its drawn cover and inside cover.
  static constexpr const char* TITLE_TERM = "Name/Open_Collection";
  static constexpr const char* COVER_KEY = "Album_Cover";
  static constexpr const char* INSIDE_COVER_KEY = "Album_InsideCover";
  static constexpr float START_INSET = 0.98f;
  static constexpr float ARC = 0.35f;
  // A page or tab asset: builds one instance named `name` under `parent`.
  using Asset = std::function<eng::GameObject&(eng::Transform* parent, const std::string& name)>;

  eng::Ref<eng::PageBook> collectionBook;
  Asset frontPageAsset;
  Asset backPageAsset;
  eng::Ref<eng::GameObject> categoryButtonContainer;
  Asset categoryButtonAsset;
  float totalFlipDuration = 0.75f;
  eng::Ref<eng::GameObject> loadingUI;
  eng::Ref<eng::Text> loadingProgressText;
  int batchSize = 3;
  int framesPerBatch = 2;
  bool useLazyLoading = true;
  std::vector<eng::Ref<Event_CollectionCategoryButton>> categoryButtons;
  std::set<int> initializedPages;
  std::optional<eng::CancellationTokenSource> currentFlipCts, initCts, backgroundLoadCts;
  bool isInitialized = false;
  bool isAnimatingFlip = false;

  eng::Task<void> InitAsync();
  eng::Task<void> InitializePagesAsync(eng::CancellationToken token);
  eng::Task<void> InitializeSinglePageAsync(int pageIndex, eng::CancellationToken token);
  eng::Task<void> CreateCategoryButtonsAsync(eng::CancellationToken token);
  eng::Task<void> AddPagesOptimizedAsync(int count, eng::CancellationToken token);
  eng::Task<void> LoadRemainingPagesInBackground();
  eng::Task<void> EnsurePageInitialized(int pageIndex);
  void UpdateLoadingProgress(const std::string& message, float progress);
  void OnPageFlipped();
  void OnCategoryButtonClick(int pageIndex);
  void GoToPageWithAnimation(int targetPage);
  eng::Task<void> FlipToPageAsync(int targetPage, eng::CancellationToken token);
  eng::Task<void> FlipPageForwardAsync(float duration, eng::CancellationToken token);
  eng::Task<void> FlipPageBackwardAsync(float duration, eng::CancellationToken token);
  void UpdateCategoryButtonStates(int selectedIndex);
  void SetCategoryButtonsInteractable(bool interactable);
  void OnClickExchange();
  void NextPage();
  void PreviousPage();
  void GoToPage(int page);
  void GoToFirstPage();
  void GoToLastPage();
  int GetCurrentPage() const;
  int GetTotalPages() const;
  void AddPages(int count);
  void AddPageAtIndex(int index, Asset front = {}, Asset back = {});
  void ClearAllPages();

  // "Book" (with its first paper), "Tabs/Tab_{i}", "ExchangeButton", "Loading", "Panel/CloseButton".
  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> AddPagesAsync(int count);
  eng::Task<void> Flip(bool forward, float duration, eng::CancellationToken token);
  void AppendPaper(int position, const Asset& front, const Asset& back, int insertAt);

  int flipListener_ = 0;
  bool building_ = false;
  bool backgroundLoading_ = false;
};
