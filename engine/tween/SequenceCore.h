#pragma once
// A timeline of nested tweens and callbacks, played as one tween.
//
// Elements sit at a start time; a tween element spans its delay and all its loops, a callback
// sits at one instant. The sequence lasts until the end of its last element (or interval). A
// move from a to b visits every element boundary and callback time in between, in time order;
// at each of them the elements are brought to that time (those that start later go back first,
// latest first; then those that have ended; then, in insertion order, the running ones and the
// callbacks of that instant (reverse order when playing backwards). A callback fires once
// each time the playhead crosses it: a restart loop fires the callbacks at time 0 again, a yoyo
// run does not fire the callback it turns around on twice.
#include "engine/tween/TweenCore.h"

#include <vector>

namespace eng::detail {

class SequenceCore final : public TweenCore {
 public:
  explicit SequenceCore(TweenManager* manager);

  bool IsSequence() const override { return true; }
  // Incremental loops are not defined for a sequence (std::invalid_argument).
  void SetLoops(int loops, LoopType type) override;

  // Building; each throws std::logic_error once the sequence has started or is itself nested,
  // and std::invalid_argument for a bad element (see MarkNested) or a negative time.
  void Append(const std::shared_ptr<TweenCore>& tween) { Insert(duration_, tween); }
  void Join(const std::shared_ptr<TweenCore>& tween) { Insert(lastStart_, tween); }
  void Insert(double at, const std::shared_ptr<TweenCore>& tween);
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);
  void AppendCallback(std::function<void()> fn) { InsertCallback(duration_, std::move(fn)); }
  void InsertCallback(double at, std::function<void()> fn);

  void Abandon() override;

 protected:
  void Render(int loop, double local) override;
  bool Advance(double from, double to, uint64_t generation) override;
  void Teleport(double p) override;
  void RenderLoopEnd(int loop) override;
  void KillChildren() override;
  void ReleaseResources() override;
  void OnRewound() override { fresh_ = true; }

 private:
  struct Element {
    double at = 0;
    double span = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    double local = -1;  // the nested tween's local time; -1: never touched
    bool failed = false;
  };

  void ThrowIfSealed(const char* what) const;
  static void CheckTime(double t, const char* what);
  // Sequence time shown at `local` seconds into loop `loop` (yoyo runs mirrored, eased).
  double Map(int loop, double local) const;
  // The playhead's move of one Seek: which callback times it crosses.
  struct Window {
    double from = 0, to = 0;
    bool forward = true;
    bool includeStart = false;  // a callback exactly at `from` fires too
  };
  static bool InWindow(double c, const Window& w);
  bool Seek(double a, double b, bool callbacks, bool includeStart, uint64_t generation);
  // Brings the elements to sequence time `s`; with a window, fires its callbacks at `s`.
  bool MoveChildrenTo(double s, bool callbacks, uint64_t generation, const Window* window);
  bool MoveChild(Element& element, double local, bool callbacks, uint64_t generation);

  std::vector<Element> elements_;
  double lastStart_ = 0;
  bool fresh_ = true;  // the callbacks at the start of the current run are still to fire
};

}  // namespace eng::detail
