#pragma once
// A book of papers turned over a spine. The book's rectangle holds two pages side by side: the
// spine is its vertical centre line. Each paper has a front page (shown on the right while the
// paper is not turned) and a back page (shown on the left once it is). At position k (0 to the
// number of papers) papers 0..k-1 are turned: the right-hand page is the front of paper k and
// the left-hand page the back of paper k - 1; every other page is hidden.
//
// The flip range: positions flippingStartPaper .. flippingEndPaper + 1 can be reached by flips
// and drags. A flip turns one paper over the spine: the turning page narrows to the spine, lifted
// by the arc, and its other side widens on the far half. An animated flip starts with the page
// already narrowed to `startInset` of its width and lasts `duration` seconds of scaled time; a
// drag from the right half (forward) or the left half (backward) turns the page with the pointer
// and completes when released past the spine, else falls back. Every completed flip, animated or
// dragged, moves the position by one, lays the pages out and raises the flip event; a jump
// (SetCurrentPaper) raises nothing. One flip at a time: a flip or drag requested while another
// runs is refused.
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class GameObject;
class RectTransform;

class PageBook : public UIBehaviour,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  struct Paper {
    Ref<GameObject> Front;
    Ref<GameObject> Back;
  };
  using FlipListener = std::function<void()>;

  std::vector<Paper> papers;
  int flippingStartPaper = 0;
  int flippingEndPaper = 0;

  int CurrentPaper() const { return currentPaper_; }
  int PaperCount() const { return static_cast<int>(papers.size()); }
  // A jump to the position (clamped to 0 .. the number of papers), laid out at once.
  void SetCurrentPaper(int position);
  // Places every page for the current position (after the paper list changed).
  void UpdatePapers();

  // Animated flips; false (nothing happens) outside the flip range or while a flip runs.
  bool FlipRightPage(float duration, float startInset, float arc);
  bool FlipLeftPage(float duration, float startInset, float arc);
  bool IsFlipping() const { return flip_.active; }
  // The turned fraction of the running flip (0 at its start, 1 when done).
  float FlipProgress() const { return flip_.progress; }

  // Listeners of the flip event, run in the order added; a listener may remove itself.
  int AddFlipListener(FlipListener listener);
  void RemoveFlipListener(int id);
  int FlipListenerCount() const { return static_cast<int>(listeners_.size()); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  struct Flip {
    bool active = false;
    bool forward = true;
    bool dragged = false;
    bool releasing = false;  // a dragged page going on by itself after the release
    bool completes = true;   // where a released page goes: over the spine, or back
    float progress = 0.f;
    float speed = 0.f;  // progress per second
    float arc = 0.f;
  };

  bool CanFlipForward() const;
  bool CanFlipBackward() const;
  bool StartFlip(bool forward, float duration, float startInset, float arc, bool dragged);
  void ApplyFlip();
  void FinishFlip(bool completed);
  float DragProgress(PointerEventData& eventData) const;
  void PlacePage(GameObject* page, bool rightSide, float widthFraction, float lift, bool visible);
  RectTransform* Rect() const;

  int currentPaper_ = 0;
  Flip flip_;
  std::vector<std::pair<int, FlipListener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace eng
