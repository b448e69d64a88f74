/*
 * Tracks when particles are born and die, without moving or drawing them. Each frame AdvanceFrame
 * hands scaled or unscaled time to Simulate, which emits for the coming step, moves both clocks
 * on, drops the dead and checks whether the run has ended. Play time restarts with each run, but
 * births and deaths are stored on clock_, which Play leaves alone, so particles of an earlier run
 * keep their ages. After Stop or a natural end, CheckStopped holds the stop listeners back until
 * no particle is left.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {
void Require(bool ok, const char* setting, double value, const char* rule) {
  if (!ok)
    throw std::invalid_argument(fmt::format("ParticleSystem: {} = {} is out of range ({})", setting, value, rule));
}
bool Finite(double v) { return std::isfinite(v); }
}  // namespace

// The finiteness tests matter because infinity would pass the comparisons. A duration above 0 also
// keeps the fmod in Time defined.
void ParticleSystem::Validate(const ParticleSystemSettings& s) {
  Require(Finite(s.duration) && s.duration > 0, "duration", s.duration, "> 0");
  Require(Finite(s.startDelay) && s.startDelay >= 0, "startDelay", s.startDelay, ">= 0");
  Require(Finite(s.startLifetime) && s.startLifetime > 0, "startLifetime", s.startLifetime, "> 0");
  Require(Finite(s.rateOverTime) && s.rateOverTime >= 0, "rateOverTime", s.rateOverTime, ">= 0");
  Require(s.maxParticles >= 0, "maxParticles", s.maxParticles, ">= 0");
  Require(Finite(s.simulationSpeed) && s.simulationSpeed >= 0, "simulationSpeed", s.simulationSpeed, ">= 0");
}

ParticleSystem::ParticleSystem(ParticleSystemSettings settings) : settings_(settings) { Validate(settings_); }

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      FrameAnimated(other),
      settings_(other.settings_),
      rendererSortingOrder_(other.rendererSortingOrder_) {}

void ParticleSystem::SetSettings(const ParticleSystemSettings& settings) {
  // Validating first means a throw leaves the old settings in force. Live particles keep the death
  // times they were born with.
  Validate(settings);
  settings_ = settings;
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  stopped_ = false;
  // Restarting before the last particle has died cancels the pending stop notice of the earlier
  // run.
  stopPending_ = false;
  playTime_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
  if (!playing_) {
    // An earlier Stop may still be waiting for its particles; if they were just cleared, its
    // listeners run now.
    CheckStopped();
    return;
  }
  playing_ = false;
  stopped_ = true;
  stopPending_ = true;
  CheckStopped();
}

void ParticleSystem::Clear() {
  particles_.clear();
  CheckStopped();
}

bool ParticleSystem::IsEmitting() const {
  if (!playing_ || stopped_ || playTime_ < settings_.startDelay) return false;
  return settings_.loop || playTime_ < settings_.startDelay + settings_.duration;
}

double ParticleSystem::Time() const {
  const double p = playTime_ - settings_.startDelay;
  if (p <= 0) return 0;
  // With a delay of 1 and a duration of 5, play time 7.5 gives 1.5 when looping and 5 otherwise.
  return settings_.loop ? std::fmod(p, settings_.duration) : std::min(p, settings_.duration);
}

std::vector<double> ParticleSystem::ParticleAges() const {
  std::vector<double> ages;
  ages.reserve(particles_.size());
  for (const auto& p : particles_) ages.push_back(clock_ - p.birth);
  std::sort(ages.begin(), ages.end(), std::greater<>());
  return ages;
}

int ParticleSystem::AddStoppedListener(std::function<void()> listener) {
  const int id = nextListener_++;
  stoppedListeners_.emplace_back(id, std::move(listener));
  return id;
}

void ParticleSystem::RemoveStoppedListener(int id) {
  std::erase_if(stoppedListeners_, [id](const auto& l) { return l.first == id; });
}

void ParticleSystem::AdvanceFrame(double scaledDelta, double unscaledDelta) {
  Simulate(settings_.useUnscaledTime ? unscaledDelta : scaledDelta);
}

void ParticleSystem::Simulate(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument(
        fmt::format("ParticleSystem on '{}': cannot simulate {} s", GetGameObject().Name(), seconds));
  const double dt = seconds * settings_.simulationSpeed;
  if (playing_ && !stopped_) {
    const double from = std::max(playTime_, settings_.startDelay);
    const double emissionEnd =
        settings_.loop ? playTime_ + dt : std::min(playTime_ + dt, settings_.startDelay + settings_.duration);
    // Must run before the clocks advance, since Emit derives its offset from their values at the
    // start of the step. The range is empty during the start delay and after the last cycle.
    if (emissionEnd > from) Emit(from, emissionEnd);
  }
  if (playing_) playTime_ += dt;
  clock_ += dt;
  Prune(clock_);
  if (playing_ && !settings_.loop && playTime_ >= settings_.startDelay + settings_.duration && particles_.empty()) {
    playing_ = false;
    stopPending_ = true;
  }
  CheckStopped();
}

// Emits over [from, to) of play time. Particles born at a steady rate; only those still alive at
// the end of this step are kept, so a long step costs no more than the particles it leaves.
void ParticleSystem::Emit(double from, double to) {
  const double rate = settings_.rateOverTime;
  if (rate <= 0) return;
  const double offset = clock_ - playTime_;  // clock time = play time + offset
  const double lifetime = settings_.startLifetime;
  // At rate 10, a step from 0 to 0.25 totals 2.5: births at 0.1 and 0.2, carry 0.5. The next step
  // then starts with a birth at 0.25 + 0.5 / 10 = 0.3, so spacing doesn't depend on frame length.
  const double total = emitCarry_ + rate * (to - from);
  const double count = std::floor(total);
  // Particle i is born at from + (i - carry) / rate; the first ones may be dead by `to`.
  const double first = std::max(1.0, std::floor((to - lifetime - from) * rate + emitCarry_) + 1);
  for (double i = first; i <= count; ++i) {
    const double birth = from + (i - emitCarry_) / rate + offset;
    while (!particles_.empty() && particles_.front().death <= birth) particles_.pop_front();
    // A particle that finds the system full is dropped, not postponed: the carry counts it as
    // emitted.
    if (static_cast<int>(particles_.size()) < settings_.maxParticles) particles_.push_back({birth, birth + lifetime});
  }
  emitCarry_ = total - count;
}

void ParticleSystem::Prune(double now) {
  // Looks beyond the front because a startLifetime shortened mid-run lets newer particles die
  // before older ones.
  std::erase_if(particles_, [now](const Particle& p) { return p.death <= now; });
}

void ParticleSystem::CheckStopped() {
  if (!stopPending_ || playing_ || !particles_.empty()) return;
  // Cleared before the calls so that a listener calling Stop or Clear doesn't set off the same
  // notice again. Looping over a copy lets listeners add or remove listeners; one removed during
  // the round still runs.
  stopPending_ = false;
  const auto listeners = stoppedListeners_;
  for (const auto& [id, fn] : listeners) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error("[ParticleSystem] stop listener failed: {}", e.what());
    }
  }
}

void ParticleSystem::OnEnable() {
  Engine::Get().Service<AnimationDriver>().Add(*this);
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* driver = Engine::Get().TryService<AnimationDriver>()) driver->Remove(*this);
  // A deactivated system stops and loses its particles without telling its stop listeners.
  playing_ = false;
  stopped_ = false;
  stopPending_ = false;
  particles_.clear();
}

}  // namespace eng
