#pragma once
// The coin burst of an opened steal box: pooled coins ("CoinForParticle") pop out of the box,
// hover, and fly one after another in an arc into the character, each arrival playing a merge
// effect ("Fx_ItemMerge_ingame") at most once per MERGE_EFFECT_COOLDOWN of game time. The coins
// are display only. Coins and effects come from the scene's pool (an IInstancePool component in
// the scene; without one nothing flies) and go back to it by deactivation. The time of the last
// merge effect is kept per engine, across scenes.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace eng {
class Engine;
class GameObject;
class Transform;
}  // namespace eng

class CoinCollectEffect {
 public:
  static constexpr const char* COIN_KEY = "CoinForParticle";
  static constexpr const char* MERGE_EFFECT_KEY = "Fx_ItemMerge_ingame";
  static constexpr float MERGE_EFFECT_COOLDOWN = 0.15f;
  static constexpr float COIN_SCALE = 0.25f;
  static constexpr float MERGE_EFFECT_SCALE = 0.0125f;
  static constexpr int STAGGER_MS = 15;
  static constexpr int BURST_MS = 300;
  static constexpr float FLIGHT_GAP_SECONDS = 0.02f;
  static constexpr float FLIGHT_SECONDS = 0.5f;

  // The per-engine state.
  struct State {
    explicit State(eng::Engine&) {}
    float lastMergeEffectTime = 0.f;
  };

  CoinCollectEffect() = delete;

  // Fire-and-forget, all three.
  static void Play(eng::Vector3 boxPosition, eng::Ref<eng::Transform> npcTransform, int coinCount);
  static void FlyToNpc(eng::Ref<eng::GameObject> coin, eng::Ref<eng::Transform> npcTransform, float delay);
  static void PlayMergeEffect(eng::Vector3 position);

 private:
  static eng::Task<void> PlayAsync(eng::Vector3 boxPosition, eng::Ref<eng::Transform> npcTransform, int coinCount);
  static eng::Task<void> FlyToNpcAsync(eng::Ref<eng::GameObject> coin, eng::Ref<eng::Transform> npcTransform,
                                       float delay);
  static eng::Task<void> PlayMergeEffectAsync(eng::Vector3 position);
};
