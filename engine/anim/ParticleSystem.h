#pragma once
// A particle emitter that keeps its timing: duration, looping, start delay, a particle count that
// follows the emission rate and each particle's lifetime. Particles have no motion here; the
// renderer draws them from their ages.
#include "engine/anim/AnimationDriver.h"
#include "engine/core/Component.h"

#include <deque>
#include <functional>
#include <vector>

namespace eng {

struct ParticleSystemSettings {
  double duration = 5;  // seconds of one emission cycle (> 0)
  bool loop = true;
  double startDelay = 0;       // seconds before the first emission (>= 0)
  double startLifetime = 5;    // seconds each particle lives (> 0)
  double rateOverTime = 10;    // particles per second (>= 0)
  int maxParticles = 1000;     // emission pauses while this many live (>= 0)
  bool playOnAwake = true;     // plays whenever the component is enabled
  double simulationSpeed = 1;  // (>= 0)
  bool useUnscaledTime = false;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component, public FrameAnimated {
 public:
  ENG_CLONEABLE(ParticleSystem)
  // Throws std::invalid_argument for settings out of range, naming the setting.
  explicit ParticleSystem(ParticleSystemSettings settings = {});
  // A copy has the same settings and renderer sorting order, no listeners and no particles.
  ParticleSystem(const ParticleSystem& other);

  const ParticleSystemSettings& Settings() const { return settings_; }
  void SetSettings(const ParticleSystemSettings& settings);
  double Duration() const { return settings_.duration; }
  double StartLifetime() const { return settings_.startLifetime; }

  // Draw order of the particle renderer among the world's transparent draws of its sorting
  // layer (higher draws later). 0 by default; kept by copies.
  int RendererSortingOrder() const { return rendererSortingOrder_; }
  void SetRendererSortingOrder(int order) { rendererSortingOrder_ = order; }

  // Starts playing (a system that is already playing goes on). Live particles of an earlier run stay.
  void Play();
  // Ends emission. IsPlaying turns false at once; the stop listeners run when the last particle
  // has died (at once when none is left).
  void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every live particle; the playing state is unchanged.
  void Clear();

  // From Play until Stop, or for a non-looping system until its last particle after the
  // duration has died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  // Playing or still holding live particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle (0 during the start delay).
  double Time() const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Age in seconds of every live particle, oldest first.
  std::vector<double> ParticleAges() const;

  int AddStoppedListener(std::function<void()> listener);
  void RemoveStoppedListener(int id);

  void AdvanceFrame(double scaledDelta, double unscaledDelta) override;
  // Advances the simulation by `seconds` (times the simulation speed).
  void Simulate(double seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Particle {
    double birth;
    double death;
  };
  static void Validate(const ParticleSystemSettings& s);
  void Emit(double from, double to);
  void Prune(double now);
  void CheckStopped();

  ParticleSystemSettings settings_;
  int rendererSortingOrder_ = 0;
  bool playing_ = false;
  bool stopPending_ = false;        // the run ended; its listeners wait for the last particle
  bool stopped_ = false;            // Stop was called: no more emission this run
  double playTime_ = 0;             // simulation seconds since Play, the start delay included
  double clock_ = 0;                // simulation seconds since the component was made
  double emitCarry_ = 0;            // fraction of the next particle already accumulated
  std::deque<Particle> particles_;  // by death time
  std::vector<std::pair<int, std::function<void()>>> stoppedListeners_;
  int nextListener_ = 1;
};

}  // namespace eng
