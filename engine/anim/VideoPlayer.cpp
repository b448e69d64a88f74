/*
 * Runs a clip's clock through preparing, prepared and playing. Prepare and Play set flags and a
 * countdown; while the component is enabled, AnimationDriver holds the player, and AdvanceFrame
 * works off the countdown and then moves the time. Listeners may call back into the player, so
 * Play and Stop bump epoch_, and Raise compares it to tell its caller whether the state is still
 * the caller's to change.
 */
#include "engine/anim/VideoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace eng {

// Members missing from this list take their in-class initialisers, so a new setting must be added
// here or copies lose it.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other),
      FrameAnimated(other),
      clip_(other.clip_),
      loop_(other.loop_),
      prepareFrames_(other.prepareFrames_),
      waitForFirstFrame_(other.waitForFirstFrame_),
      timeKind_(other.timeKind_) {}

void VideoPlayer::SetClip(VideoClip clip) {
  if (clip.name.empty()) throw std::invalid_argument("VideoPlayer: a clip needs a name");
  // AdvanceFrame subtracts the length until the time is below it, which a length of 0 would never
  // reach.
  if (!std::isfinite(clip.length) || clip.length <= 0)
    throw std::invalid_argument(
        fmt::format("VideoPlayer: clip '{}' has length {}; it must be > 0 s", clip.name, clip.length));
  // Runs after both checks, so a refused clip leaves playback as it was.
  Stop();
  clip_ = std::move(clip);
}

void VideoPlayer::SetPrepareFrames(int frames) {
  if (frames < 0) throw std::invalid_argument(fmt::format("VideoPlayer: prepare frames {} must be >= 0", frames));
  prepareFrames_ = frames;
}

void VideoPlayer::SetTimeReference(TimeKind kind) {
  // AdvanceFrame is handed just these two deltas.
  if (kind == TimeKind::Realtime) throw std::invalid_argument("VideoPlayer: plays on the scaled or the unscaled clock");
  timeKind_ = kind;
}

void VideoPlayer::RequireClip(const char* what) const {
  if (!clip_)
    throw std::logic_error(fmt::format("VideoPlayer on '{}': {} without a clip", GetGameObject().Name(), what));
}

void VideoPlayer::Prepare() {
  RequireClip("Prepare");
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareLeft_ = prepareFrames_;
  if (prepareLeft_ == 0) {
    preparing_ = false;
    prepared_ = true;
    // If a listener called Stop or Play, it has already settled playing_; Raise then returns false
    // and nothing is overwritten.
    if (Raise(EventKind::Prepared) && playRequested_) playing_ = true;
  }
}

void VideoPlayer::Play() {
  RequireClip("Play");
  ++epoch_;
  playRequested_ = true;
  if (time_ >= clip_->length) time_ = 0;  // a clip that has ended plays again from the start
  if (prepared_)
    playing_ = true;
  else
    Prepare();
}

void VideoPlayer::Stop() {
  ++epoch_;
  playing_ = false;
  playRequested_ = false;
  preparing_ = false;
  prepared_ = false;
  time_ = 0;
}

int VideoPlayer::AddPrepareCompleted(Listener listener) {
  const int id = nextListener_++;
  listeners_.push_back({id, EventKind::Prepared, std::move(listener)});
  return id;
}

int VideoPlayer::AddLoopPointReached(Listener listener) {
  const int id = nextListener_++;
  listeners_.push_back({id, EventKind::LoopPoint, std::move(listener)});
  return id;
}

void VideoPlayer::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool VideoPlayer::Raise(EventKind kind) {
  const unsigned epoch = epoch_;
  // Copied because a listener may add or remove entries during the loop; one removed midway still
  // gets this event.
  std::vector<Listener> fns;
  for (const auto& e : listeners_)
    if (e.kind == kind) fns.push_back(e.fn);
  for (auto& fn : fns) {
    try {
      fn(*this);
    } catch (const std::exception& ex) {
      Log::Error("[VideoPlayer] listener failed: {}", ex.what());
    }
    if (!IsAlive() || epoch_ != epoch) return false;
  }
  return true;
}

void VideoPlayer::AdvanceFrame(double scaledDelta, double unscaledDelta) {
  if (preparing_) {
    // With 2 prepare frames the first call leaves 1 and returns; the second reaches 0 and raises
    // Prepared.
    if (--prepareLeft_ > 0) return;
    preparing_ = false;
    prepared_ = true;
    if (Raise(EventKind::Prepared) && playRequested_) playing_ = true;
    return;  // the clock starts with the next frame
  }
  if (!playing_ || !clip_) return;
  time_ += timeKind_ == TimeKind::Scaled ? scaledDelta : unscaledDelta;
  const double length = clip_->length;
  while (time_ >= length) {
    if (!loop_) {
      // The end state is set before the listeners run, so one that calls Play finds time_ at the
      // length and restarts from 0.
      time_ = length;
      playing_ = false;
      playRequested_ = false;
      Raise(EventKind::LoopPoint);
      return;
    }
    // The overshoot is kept: with length 2 and time 5, two events are raised and time_ ends at 1.
    time_ -= length;
    if (!Raise(EventKind::LoopPoint)) return;
  }
}

void VideoPlayer::OnEnable() { Engine::Get().Service<AnimationDriver>().Add(*this); }

void VideoPlayer::OnDisable() {
  if (auto* driver = Engine::Get().TryService<AnimationDriver>()) driver->Remove(*this);
  Stop();
}

}  // namespace eng
