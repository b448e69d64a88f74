/*
 * Shows a page turn by horizontal scaling: the turning page shrinks to the spine, then its reverse
 * grows on the other side. Animated flips and drags both begin in StartFlip, which fills the
 * shared flip_ state; Update and the drag handlers then move its progress, and ApplyFlip lays it
 * out. FinishFlip clears flip_, steps the position if the flip was completed and calls the
 * listeners. No second flip starts while flip_ is active.
 */
#include "engine/ui/PageBook.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kReleaseSeconds = 0.25f;  // a released drag's way to its end, from end to end
constexpr float kLiftFraction = 0.2f;     // the arc's lift at mid-flip, as a part of the page height

GameObject* Get(const Ref<GameObject>& ref) { return ref.TryGet(); }

}  // namespace

RectTransform* PageBook::Rect() const {
  // Null when the book's transform is not a RectTransform; callers then go without a size or
  // refuse the drag.
  return dynamic_cast<RectTransform*>(&const_cast<PageBook*>(this)->GetTransform());
}

void PageBook::SetCurrentPaper(int position) {
  currentPaper_ = std::clamp(position, 0, PaperCount());
  UpdatePapers();
}

void PageBook::PlacePage(GameObject* page, bool rightSide, float widthFraction, float lift, bool visible) {
  if (!page) return;
  if (page->ActiveSelf() != visible) page->SetActive(visible);
  if (!visible) return;
  if (auto* rt = dynamic_cast<RectTransform*>(&page->GetTransform())) {
    // Each page fills its half of the parent and has its pivot on the spine edge, so the
    // horizontal scale below narrows it towards the spine and not towards its own middle.
    rt->SetAnchors(rightSide ? Vector2(0.5f, 0.f) : Vector2(0.f, 0.f),
                   rightSide ? Vector2(1.f, 1.f) : Vector2(0.5f, 1.f));
    rt->SetPivot(rightSide ? Vector2(0.f, 0.5f) : Vector2(1.f, 0.5f));
    rt->SetSizeDelta({0.f, 0.f});
    rt->SetAnchoredPosition({0.f, lift});
  }
  page->GetTransform().SetLocalScale(Vector3(std::max(widthFraction, 0.f), 1.f, 1.f));
}

void PageBook::UpdatePapers() {
  // The public paper list may have shrunk since the position was set.
  currentPaper_ = std::clamp(currentPaper_, 0, PaperCount());
  for (int i = 0; i < PaperCount(); ++i) {
    const Paper& paper = papers[static_cast<size_t>(i)];
    PlacePage(Get(paper.Front), true, 1.f, 0.f, i == currentPaper_);
    PlacePage(Get(paper.Back), false, 1.f, 0.f, i == currentPaper_ - 1);
  }
  // The loop above has put all pages in their resting state, so a running flip must be laid over
  // it again.
  if (flip_.active) ApplyFlip();
}

bool PageBook::CanFlipForward() const {
  // With a range of 0 to 2 and enough papers, forward flips start at positions 0, 1 and 2, the
  // last one reaching 3.
  return currentPaper_ < PaperCount() && currentPaper_ <= flippingEndPaper && currentPaper_ >= flippingStartPaper;
}

bool PageBook::CanFlipBackward() const { return currentPaper_ > 0 && currentPaper_ > flippingStartPaper; }

bool PageBook::FlipRightPage(float duration, float startInset, float arc) {
  return StartFlip(true, duration, startInset, arc, false);
}

bool PageBook::FlipLeftPage(float duration, float startInset, float arc) {
  return StartFlip(false, duration, startInset, arc, false);
}

bool PageBook::StartFlip(bool forward, float duration, float startInset, float arc, bool dragged) {
  if (flip_.active || !(forward ? CanFlipForward() : CanFlipBackward())) return false;
  flip_ = Flip{};
  flip_.active = true;
  flip_.forward = forward;
  flip_.dragged = dragged;
  flip_.arc = arc;
  const float inset = std::clamp(startInset, 0.f, 1.f);
  // The inverse of the cosine in ApplyFlip: an inset of 1 starts at progress 0, 0.5 at 1/3, and 0
  // at the spine, 0.5. The speed then covers only the remaining way, so the flip still takes the
  // full duration.
  flip_.progress = dragged ? 0.f : static_cast<float>(std::acos(inset) / std::numbers::pi);
  flip_.speed = duration > 0.f ? (1.f - flip_.progress) / duration : 0.f;
  UpdatePapers();
  // Without a duration the speed is 0 and Update would never end the flip, so it completes here,
  // listeners included, before the call returns.
  if (!dragged && duration <= 0.f) {
    flip_.progress = 1.f;
    FinishFlip(true);
  }
  return true;
}

void PageBook::ApplyFlip() {
  // At position 2 a forward flip turns paper 2, whose front lies on the right; a backward flip
  // turns paper 1, whose back lies on the left.
  const int turning = flip_.forward ? currentPaper_ : currentPaper_ - 1;
  if (turning < 0 || turning >= PaperCount()) return;
  const Paper& paper = papers[static_cast<size_t>(turning)];
  // Underneath: the pages the flip uncovers.
  if (flip_.forward) {
    if (turning + 1 < PaperCount())
      PlacePage(Get(papers[static_cast<size_t>(turning + 1)].Front), true, 1.f, 0.f, true);
  } else if (turning - 1 >= 0) {
    PlacePage(Get(papers[static_cast<size_t>(turning - 1)].Back), false, 1.f, 0.f, true);
  }
  // The signed width of the turning page: 1 at the start, 0 over the spine at progress 0.5, -1 at
  // the end. Its sign decides which side of the paper is shown.
  const float c = static_cast<float>(std::cos(std::numbers::pi * flip_.progress));
  RectTransform* rect = Rect();
  const float height = rect ? rect->Size().y : 0.f;
  // Zero at both ends and highest at mid-flip: an arc of 1 on a page 500 high lifts it by 100.
  const float lift =
      flip_.arc * kLiftFraction * height * static_cast<float>(std::sin(std::numbers::pi * flip_.progress));
  // Forward: the front narrows on the right, then the back widens on the left; backward mirrored.
  GameObject* nearSide = Get(flip_.forward ? paper.Front : paper.Back);
  GameObject* farSide = Get(flip_.forward ? paper.Back : paper.Front);
  const bool nearIsRight = flip_.forward;
  PlacePage(nearSide, nearIsRight, c, lift, c >= 0.f);
  PlacePage(farSide, !nearIsRight, -c, lift, c < 0.f);
  // The moving page must be drawn over the uncovered pages, so it goes last among its siblings.
  if (c >= 0.f && nearSide)
    nearSide->GetTransform().SetAsLastSibling();
  else if (farSide)
    farSide->GetTransform().SetAsLastSibling();
}

void PageBook::FinishFlip(bool completed) {
  const bool forward = flip_.forward;
  // Cleared before UpdatePapers, which would otherwise lay the finished flip out again, and before
  // the listeners, so that one of them can start the next flip.
  flip_ = Flip{};
  if (completed) currentPaper_ += forward ? 1 : -1;
  UpdatePapers();
  if (!completed) return;
  // A copy: listeners may add or remove listeners.
  const auto listeners = listeners_;
  Ref<PageBook> self(this);
  for (const auto& [id, listener] : listeners) {
    // Ids are not reused, so a listener removed by an earlier one in this round is skipped; one
    // added now is first called after the next flip.
    const bool stillThere =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& entry) { return entry.first == id; });
    if (!stillThere || !listener) continue;
    try {
      listener();
    } catch (const std::exception& e) {
      Log::Error(std::string("[PageBook] A flip listener failed: ") + e.what());
    }
    // A listener may have destroyed the book; no member may be touched after that.
    if (!self) return;
  }
}

void PageBook::Update() {
  // While the pointer holds the page, OnDrag alone moves it.
  if (!flip_.active || (flip_.dragged && !flip_.releasing)) return;
  const float dt = static_cast<float>(Time::DeltaTime());
  // Animated flips always run towards 1; a released page may also run back to 0, which ends the
  // flip without a step or an event.
  const bool goesOn = !flip_.releasing || flip_.completes;
  flip_.progress += (goesOn ? 1.f : -1.f) * flip_.speed * dt;
  if (goesOn && flip_.progress >= 1.f) {
    flip_.progress = 1.f;
    FinishFlip(true);
  } else if (!goesOn && flip_.progress <= 0.f) {
    flip_.progress = 0.f;
    FinishFlip(false);
  } else {
    ApplyFlip();
  }
}

int PageBook::AddFlipListener(FlipListener listener) {
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void PageBook::RemoveFlipListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; }),
                   listeners_.end());
}

// ---- Drags --------------------------------------------------------------------------------------

float PageBook::DragProgress(PointerEventData& eventData) const {
  RectTransform* rect = Rect();
  if (!rect) return 0.f;
  Vector2 local{0.f};
  Camera* camera = eventData.PressEventCamera();
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position, camera, local)) return 0.f;
  const auto r = rect->GetRect();
  const float half = r.Size().x * 0.5f;
  if (half <= 0.f) return 0.f;
  const float centre = r.x + half;
  // The pointer's distance from the spine in half widths, mirrored for backward flips. As
  // ApplyFlip takes the cosine of the result, the page's free edge follows the pointer: at half
  // the starting side the ratio is 0.5 and the progress 1/3.
  float ratio = std::clamp((local.x - centre) / half, -1.f, 1.f);
  if (!flip_.forward) ratio = -ratio;
  return static_cast<float>(std::acos(ratio) / std::numbers::pi);
}

void PageBook::OnInitializePotentialDrag(PointerEventData&) {}

void PageBook::OnBeginDrag(PointerEventData& eventData) {
  if (flip_.active) return;
  RectTransform* rect = Rect();
  if (!rect) return;
  Vector2 local{0.f};
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position, eventData.PressEventCamera(),
                                                                local))
    return;
  const auto r = rect->GetRect();
  const bool rightHalf = local.x >= r.x + r.Size().x * 0.5f;
  if (!StartFlip(rightHalf, kReleaseSeconds, 1.f, 0.f, true)) return;
  flip_.speed = 1.f / kReleaseSeconds;
  // Needs the direction StartFlip has just stored, since DragProgress mirrors by it.
  flip_.progress = DragProgress(eventData);
  ApplyFlip();
}

void PageBook::OnDrag(PointerEventData& eventData) {
  if (!flip_.active || !flip_.dragged || flip_.releasing) return;
  flip_.progress = DragProgress(eventData);
  ApplyFlip();
}

void PageBook::OnEndDrag(PointerEventData& eventData) {
  if (!flip_.active || !flip_.dragged || flip_.releasing) return;
  flip_.progress = DragProgress(eventData);
  // From here Update takes over at the release speed: let go at 0.6, the remaining 0.4 at 4 per
  // second takes 0.1 seconds.
  flip_.releasing = true;
  flip_.completes = flip_.progress >= 0.5f;
}

}  // namespace eng
