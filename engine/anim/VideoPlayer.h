#pragma once
// A timed stand-in for a video player: a clip of known length is prepared, played (once or
// looping) and stopped, with events for the end of preparation and for each time the end of
// the clip is reached. Nothing is decoded or drawn.
#include "engine/anim/AnimationDriver.h"
#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct VideoClip {
  std::string name;
  double length = 0;  // seconds (> 0)
};

class VideoPlayer : public Component, public FrameAnimated {
 public:
  ENG_CLONEABLE(VideoPlayer)
  using Listener = std::function<void(VideoPlayer&)>;

  VideoPlayer() = default;
  // A copy has the same clip and settings, unprepared and without listeners.
  VideoPlayer(const VideoPlayer& other);

  // Throws std::invalid_argument for a clip without a name or with a length that is not > 0.
  // Setting a clip stops playback and drops the preparation.
  void SetClip(VideoClip clip);
  const std::optional<VideoClip>& Clip() const { return clip_; }
  bool IsLooping() const { return loop_; }
  void SetLooping(bool loop) { loop_ = loop; }
  // Frames that preparation takes (default 1; 0 prepares at once).
  int PrepareFrames() const { return prepareFrames_; }
  void SetPrepareFrames(int frames);
  // Whether playback waits for the first frame. Kept for the game's settings: a prepared clip
  // has its first frame at once, so it does not change the timing here.
  bool WaitForFirstFrame() const { return waitForFirstFrame_; }
  void SetWaitForFirstFrame(bool wait) { waitForFirstFrame_ = wait; }
  // The clock the clip plays on (unscaled by default: a video does not follow the time scale).
  TimeKind TimeReference() const { return timeKind_; }
  void SetTimeReference(TimeKind kind);

  // Starts preparing the clip (nothing when it is prepared or preparing). Throws std::logic_error
  // when there is no clip.
  void Prepare();
  bool IsPrepared() const { return prepared_; }
  // Plays from the current time, preparing first when needed. Throws std::logic_error without a clip.
  void Play();
  // Stops, returns to the start and drops the preparation.
  void Stop();
  // True while the clock runs (not while preparing).
  bool IsPlaying() const { return playing_; }
  double Time() const { return time_; }
  double Length() const { return clip_ ? clip_->length : 0; }

  int AddPrepareCompleted(Listener listener);
  // Runs each time the clip's end is reached: at every loop, or once when a non-looping clip ends.
  int AddLoopPointReached(Listener listener);
  void RemoveListener(int id);

  void AdvanceFrame(double scaledDelta, double unscaledDelta) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class EventKind { Prepared, LoopPoint };
  // Runs the listeners; false when one of them ended or restarted playback meanwhile.
  bool Raise(EventKind kind);
  void RequireClip(const char* what) const;

  std::optional<VideoClip> clip_;
  bool loop_ = false;
  int prepareFrames_ = 1;
  bool waitForFirstFrame_ = false;
  TimeKind timeKind_ = TimeKind::Unscaled;

  bool preparing_ = false;
  int prepareLeft_ = 0;
  bool prepared_ = false;
  bool playRequested_ = false;
  bool playing_ = false;
  double time_ = 0;
  unsigned epoch_ = 0;  // bumped by Stop, SetClip and Play

  struct Entry {
    int id;
    EventKind kind;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextListener_ = 1;
};

}  // namespace eng
