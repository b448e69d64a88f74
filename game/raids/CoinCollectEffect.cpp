/*
 * Moves pooled coins through a chain of fire-and-forget coroutines: PlayAsync bursts them out,
 * waits, and hands each to FlyToNpc, whose flight ends in PlayMergeEffect. The tweens are not
 * awaited; the code waits for times worked out from the same constants, so a duration and its wait
 * must change together. Objects are held across waits as eng::Ref and tested again afterwards,
 * since they may be destroyed meanwhile. The flights share only the time of the last merge effect.
 */
#include "game/raids/CoinCollectEffect.h"

#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentExtensions.h"
#include "game/ui/IInstancePool.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* PLAYER_LAYER = "Player";

// A pooled instance of the key from the scene's pool; none without a pool or when it yields none.
eng::Task<eng::GameObject*> Fetch(const char* key) {
  IInstancePool* pool = eng::GameObject::FindObjectOfType<IInstancePool>();
  if (!pool) co_return nullptr;
  co_return co_await pool->GetAsync(key, nullptr);
}

void Prepare(eng::GameObject& go, const eng::Vector3& position, float scale) {
  const int layer = eng::Layers::NameToLayer(PLAYER_LAYER);
  // A negative index means the layer name is unknown; the instance then keeps the layer it has.
  if (layer >= 0) ComponentExtensions::SetLayerRecursively(go, layer);
  // A reused instance still has the place and size of its last use, so both are set before it is
  // made visible.
  go.GetTransform().SetPosition(position);
  go.GetTransform().SetLocalScale(eng::Vector3(scale));
  go.SetActive(true);
}

eng::Task<void> DelayMs(double ms) { co_await eng::Delay(std::floor(ms) / 1000.0); }

}  // namespace

void CoinCollectEffect::Play(eng::Vector3 boxPosition, eng::Ref<eng::Transform> npcTransform, int coinCount) {
  PlayAsync(boxPosition, std::move(npcTransform), coinCount).Forget();
}

void CoinCollectEffect::FlyToNpc(eng::Ref<eng::GameObject> coin, eng::Ref<eng::Transform> npcTransform, float delay) {
  FlyToNpcAsync(std::move(coin), std::move(npcTransform), delay).Forget();
}

void CoinCollectEffect::PlayMergeEffect(eng::Vector3 position) { PlayMergeEffectAsync(position).Forget(); }

eng::Task<void> CoinCollectEffect::PlayAsync(eng::Vector3 boxPosition, eng::Ref<eng::Transform> npcTransform,
                                             int coinCount) {
  std::vector<eng::Ref<eng::GameObject>> coins;
  for (int i = 0; i < coinCount; ++i) {
    eng::GameObject* coin = nullptr;
    try {
      coin = co_await Fetch(COIN_KEY);
    } catch (const eng::OperationCanceled&) {
      // Cancellation must end the whole burst, so it is caught ahead of the catch-all, which would
      // take it for a missing coin.
      throw;
    } catch (...) {
      coin = nullptr;  // a coin that cannot be had is skipped
    }
    if (!coin) continue;
    Prepare(*coin, boxPosition, COIN_SCALE);
    coins.emplace_back(coin);
    const eng::Vector3 burst = boxPosition + eng::Vector3(eng::Random::Range(-2.f, 2.f), eng::Random::Range(1.f, 3.f),
                                                          eng::Random::Range(-2.f, 2.f));
    eng::Transform& t = coin->GetTransform();
    // Uses the loop index, so a skipped coin leaves its gap in time. Coin 4 starts at 60 ms.
    const float stagger = static_cast<float>(i) * STAGGER_MS / 1000.f;
    // The move and the swelling start together; the shrinking is appended, so it begins when the
    // longer of the two, the 300 ms move, has ended.
    eng::Tweens::NewSequence()
        .AppendInterval(stagger)
        .Append(eng::Tweens::Move(t, burst, BURST_MS / 1000.f).SetEase(eng::Ease::OutQuad))
        .Join(eng::Tweens::Scale(t, 0.3f, 0.15f).SetEase(eng::Ease::OutQuad))
        .Append(eng::Tweens::Scale(t, COIN_SCALE, 0.15f).SetEase(eng::Ease::InQuad))
        .SetTarget(t);
    eng::Tweens::Rotate(t, {0.f, 1080.f, 0.f}, BURST_MS / 1000.f, eng::RotateMode::FastBeyond360)
        .SetDelay(stagger)
        .SetEase(eng::Ease::OutQuad);
  }
  // Lasts until the last coin's move is over: for 10 coins, 9 * 15 + 300 = 435 ms.
  co_await DelayMs(static_cast<double>((coinCount - 1) * STAGGER_MS + BURST_MS));
  for (size_t j = 0; j < coins.size(); ++j)
    FlyToNpc(coins[j], npcTransform, static_cast<float>(j) * FLIGHT_GAP_SECONDS);
}

eng::Task<void> CoinCollectEffect::FlyToNpcAsync(eng::Ref<eng::GameObject> coin, eng::Ref<eng::Transform> npcTransform,
                                                 float delay) {
  if (!coin || !npcTransform) co_return;
  // As a float 0.02 is slightly too small, so 19.9999996 ms would be floored to 19; the tiny
  // addition keeps it at 20.
  if (delay > 0.f) co_await DelayMs(delay * 1000.0 + 1e-6);
  if (!coin || !npcTransform) co_return;
  eng::Transform& t = coin->GetTransform();
  const eng::Vector3 start = t.Position();
  // The end point is fixed at launch, one unit above the character. A coin in flight does not
  // follow later movement.
  const eng::Vector3 target = npcTransform->Position() + eng::Vector3(0.f, 1.f, 0.f);
  const eng::Vector3 middle = (start + target) * 0.5f + eng::Vector3(0.f, eng::Random::Range(1.f, 2.f), 0.f);
  eng::Tweens::Path(t, {middle, target}, FLIGHT_SECONDS, eng::PathType::CatmullRom, 10).SetEase(eng::Ease::InQuad);
  eng::Tweens::Rotate(t, {0.f, 720.f, 0.f}, FLIGHT_SECONDS, eng::RotateMode::FastBeyond360).SetEase(eng::Ease::Linear);
  eng::Tweens::Scale(t, 0.15f, FLIGHT_SECONDS).SetEase(eng::Ease::InQuad);
  co_await DelayMs(FLIGHT_SECONDS * 1000.0);
  if (npcTransform) PlayMergeEffect(target);
  if (coin) coin->SetActive(false);
}

eng::Task<void> CoinCollectEffect::PlayMergeEffectAsync(eng::Vector3 position) {
  State& state = eng::Engine::Get().Service<State>();
  const float now = static_cast<float>(eng::Time::Scaled());
  if (now - state.lastMergeEffectTime < MERGE_EFFECT_COOLDOWN) co_return;
  // Taken before the fetch suspends, so coins arriving meanwhile are refused. With arrivals 0.02 s
  // apart, those at 0, 0.16 and 0.32 s play the effect. A failed fetch uses up the cooldown too.
  state.lastMergeEffectTime = now;
  eng::GameObject* found = nullptr;
  try {
    found = co_await Fetch(MERGE_EFFECT_KEY);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    found = nullptr;
  }
  if (!found) co_return;
  eng::Ref<eng::GameObject> effect(found);
  Prepare(*found, position, MERGE_EFFECT_SCALE);
  co_await DelayMs(1000);
  if (effect) effect->SetActive(false);
}
