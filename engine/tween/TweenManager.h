#pragma once
// Runs every tween of an engine: a service ticked at the frame's tween point (and at each fixed
// step for fixed-update tweens), with the default ease and lookups by target and id.
#include "engine/core/Random.h"
#include "engine/tween/TweenCore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the running engine (made on first use). Throws std::logic_error without one.
  static TweenManager& Get();

  // The ease given to new tweens (OutQuad unless changed). Sequences start Linear.
  void SetDefaultEase(Ease ease, float overshootOrAmplitude = easing::kDefaultOvershoot, float period = 0);
  Ease DefaultEase() const { return defaultEase_.ease; }
  const detail::EaseSpec& DefaultEaseSpec() const { return defaultEase_; }

  // Seeds the random source of shakes (each shake draws its own seed from it when created).
  void SeedRandom(uint32_t seed) { random_.Seed(seed); }
  uint32_t NextSeed() { return random_.NextUInt(); }

  // Kills every tween whose target is `target` (tweens nested in sequences are left to their
  // sequence). Returns how many were killed.
  int KillAll(const void* target, bool complete = false);
  // Operations on every tween with the given id; each returns how many tweens it touched.
  int KillById(std::string_view id, bool complete = false);
  int CompleteById(std::string_view id);
  int PauseById(std::string_view id);
  int PlayById(std::string_view id);
  int RestartById(std::string_view id);
  // Whether a tween of `target` is active and playing.
  bool IsTweening(const void* target) const;
  // Tweens alive and not nested in a sequence.
  size_t ActiveCount() const;

  // Used by the factories.
  void Register(std::shared_ptr<detail::TweenCore> tween);
  long CurrentFrame() const;

 private:
  void Tick(UpdateType type);
  template <class Match>
  std::vector<std::shared_ptr<detail::TweenCore>> Collect(Match match) const;

  Engine& engine_;
  int normalHook_ = 0;
  int fixedHook_ = 0;
  bool ticking_ = false;
  detail::EaseSpec defaultEase_;
  RandomGenerator random_{0x5EED7EE9u};
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace eng
