// The treasure hunter board's animations: the wave's breathing, the silhouettes on the stands, a
// found treasure's presentation and flight to its stand, and the board reset's drop-in.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/minigames/Event_TreasureHunterBlock.h"
#include "game/minigames/Event_TreasureHunterManager.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Restarts a firework effect at a point: hidden and shown again.
void Restart(eng::GameObject* effect, const eng::Vector3& at) {
  // An effect reference left unset or already destroyed comes in as null and is skipped, so the
  // presentation goes on without fireworks.
  if (!effect) return;
  effect->GetTransform().SetPosition(at);
  // The effect may still be active from an earlier treasure, and SetActive(true) alone would then
  // change nothing, so it is switched off first.
  effect->SetActive(false);
  effect->SetActive(true);
}

// Both callbacks hold a Ref instead of the raw renderer, because the tween can call them after the
// renderer is destroyed. The getter then gives clear and the setter does nothing.
eng::Tween Fade(eng::SpriteRenderer& renderer, float alpha, float seconds) {
  eng::Ref<eng::SpriteRenderer> r(&renderer);
  return eng::Tweens::Fade([r] { return r ? r->GetColor() : eng::Color::Clear(); },
                           [r](eng::Color c) {
                             if (eng::SpriteRenderer* live = r.TryGet()) live->SetColor(c);
                           },
                           alpha, seconds)
      .SetTarget(renderer);
}

}  // namespace

// Scales the wave by 1 + scaleAmplitude * sin(t) around originalScale, which must hold the wave's
// resting scale beforehand. With the defaults 0.05 and 1.5 the factor runs between 0.95 and 1.05,
// and one breath takes 2π / 1.5, about 4.2 seconds. It ends when the token is cancelled or the
// wave is gone.
eng::Task<void> Event_TreasureHunterManager::AnimateWaveAsync(eng::CancellationToken token) {
  float t = 0.f;
  while (!token.IsCancellationRequested()) {
    eng::MeshRenderer* w = wave.TryGet();
    if (!w) co_return;
    // The phase is summed frame by frame, so changing scaleSpeed while this runs alters the pace
    // without a jump in size.
    t += static_cast<float>(eng::Engine::Get().DeltaTime()) * scaleSpeed;
    w->GetTransform().SetLocalScale(originalScale * (1.f + scaleAmplitude * std::sin(t)));
    co_await eng::NextFrame(token);
  }
}

// Gives the stand's transform, or null after a warning when the index is out of range (a treasure
// without a stand has -1) or the stand is gone. A null format picks the default text. The formats
// are parsed at run time, so a malformed one throws instead of failing the build.
eng::Transform* Event_TreasureHunterManager::StandFor(int standIndex, const char* invalidLog,
                                                      const char* nullLog) const {
  if (standIndex < 0 || static_cast<size_t>(standIndex) >= objectStands.size()) {
    eng::Log::Warning(fmt::format(
        fmt::runtime(invalidLog ? invalidLog : "[Event_TreasureHunterManager] Invalid stand index: {0}"), standIndex));
    return nullptr;
  }
  eng::MeshRenderer* stand = objectStands[static_cast<size_t>(standIndex)].TryGet();
  if (!stand) {
    eng::Log::Warning(
        fmt::format(fmt::runtime(nullLog ? nullLog : "[Event_TreasureHunterManager] Stand {0} is null"), standIndex));
    return nullptr;
  }
  return &stand->GetTransform();
}

// The rotation argument is ignored: the outline lies flat at zero turn even when the treasure
// later lands with a zRotation.
void Event_TreasureHunterManager::CreateSilhouetteOnStand(TreasureObject& treasure, const eng::SpritePtr& sprite,
                                                          float) {
  if (MakeSilhouette(treasure, sprite))
    eng::Log::Info("[Event_TreasureHunterManager] Created silhouette on stand {0}, scale: 2", treasure.standIndex);
}

bool Event_TreasureHunterManager::MakeSilhouette(TreasureObject& treasure, const eng::SpritePtr& sprite) {
  eng::Transform* stand = StandFor(treasure.standIndex, nullptr, nullptr);
  if (!stand) return false;
  // The outline is a child of the stand, so the position, rotation and scale below are local to it
  // and match the pose the landed treasure gets.
  eng::GameObject& go = eng::GameObject::Create(fmt::format("Silhouette_{0}", treasure.standIndex), stand);
  go.GetTransform().SetLocalPosition(STAND_POSITION);
  go.GetTransform().SetLocalRotation(eng::math::Euler(90.f, 0.f, 0.f));
  auto& renderer = go.AddComponent<eng::SpriteRenderer>();
  renderer.SetSprite(sprite);
  renderer.SetColor(eng::Color(0.f, 0.f, 0.f, 1.f));
  go.GetTransform().SetLocalScale(eng::Vector3(STAND_SCALE));
  // MoveTreasureToStandAsync removes the outline through this reference when the treasure lands.
  treasure.silhouetteObject = &go;
  return true;
}

// MakeSilhouette leaves the outline at full size, so it is set to zero before the growth starts.
// It overshoots to 2 * 1.15 = 2.3 in 0.3 seconds and settles at 2 in another 0.15.
void Event_TreasureHunterManager::CreateSilhouetteOnStandWithAnimation(TreasureObject& treasure,
                                                                       const eng::SpritePtr& sprite, float) {
  if (!MakeSilhouette(treasure, sprite)) return;
  eng::GameObject* go = treasure.silhouetteObject.TryGet();
  if (!go) return;
  eng::Transform& t = go->GetTransform();
  t.SetLocalScale(eng::Vector3(0.f));
  // Copied because OnComplete runs later, when the treasure reference may no longer be valid.
  const int stand = treasure.standIndex;
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.Append(eng::Tweens::Scale(t, STAND_SCALE * 1.15f, 0.3f).SetEase(eng::Ease::OutBack))
      .Append(eng::Tweens::Scale(t, STAND_SCALE, 0.15f).SetEase(eng::Ease::InOutQuad))
      .OnComplete([stand] {
        eng::Log::Info("[Event_TreasureHunterManager] Created silhouette with animation on stand {0}", stand);
      });
  seq.SetTarget(t);
}

// Plays one found treasure from the board to its stand: lift, dim, pulse with fireworks, fade
// back, flight, settle, about 3.8 seconds in all. It takes an index, not a reference, because
// currentTreasures can change during the awaits. An early return leaves the silhouette in place.
eng::Task<void> Event_TreasureHunterManager::MoveTreasureToStandAsync(size_t treasureIndex, const eng::SpritePtr&,
                                                                      float zRotation) {
  if (treasureIndex >= currentTreasures.size()) co_return;
  const int standIndex = currentTreasures[treasureIndex].standIndex;
  eng::Transform* stand = StandFor(standIndex, "[Event_TreasureHunterManager] Invalid stand index for move: {0}",
                                   "[Event_TreasureHunterManager] Stand {0} is null for move");
  eng::GameObject* picture = currentTreasures[treasureIndex].obj.TryGet();
  if (!stand || !picture) co_return;
  eng::Transform& t = picture->GetTransform();
  const eng::Quaternion flat = eng::math::Euler(90.f, 0.f, 0.f);

  // Lift into the spotlight.
  eng::Sequence lift = eng::Tweens::NewSequence();
  lift.Append(eng::Tweens::Move(t, SHOW_POINT, 0.6f).SetEase(eng::Ease::OutCubic))
      .Join(eng::Tweens::RotateQuaternion(t, flat, 0.6f).SetEase(eng::Ease::OutCubic))
      .Join(eng::Tweens::Scale(t, STAND_SCALE, 0.6f).SetEase(eng::Ease::OutCubic));
  lift.SetTarget(t);
  co_await lift.AwaitCompletion();
  if (eng::SpriteRenderer* dim = dimmed.TryGet()) {
    // Alpha goes to zero before the object is activated, otherwise the overlay would show at its
    // last alpha for a moment before fading in.
    eng::Color c = dim->GetColor();
    c.a = 0.f;
    dim->SetColor(c);
    dim->GetGameObject().SetActive(true);
    const eng::Tween fadeIn = Fade(*dim, DIM_ALPHA, 0.4f);  // no temporaries inside a co_await
    co_await fadeIn.AwaitCompletion();
  }
  Restart(fireworkParticle_2.TryGet(), FIREWORK_POINT);
  if (!picture->IsAlive()) co_return;
  eng::Sequence pulse = eng::Tweens::NewSequence();
  pulse.Append(eng::Tweens::Scale(t, 2.2f, 0.15f).SetEase(eng::Ease::OutQuad))
      .Append(eng::Tweens::Scale(t, 1.9f, 0.15f).SetEase(eng::Ease::InQuad))
      .Append(eng::Tweens::Scale(t, 2.f, 0.1f).SetEase(eng::Ease::OutQuad));
  pulse.SetTarget(t);
  co_await pulse.AwaitCompletion();
  // The other firework starts 0.25 seconds after the pulse, and the 0.75 that follows keeps the
  // treasure on show for one second in total.
  co_await eng::Delay(0.25);
  Restart(fireworkParticle_1.TryGet(), FIREWORK_POINT);
  co_await eng::Delay(0.75);
  if (eng::SpriteRenderer* dim = dimmed.TryGet()) {
    const eng::Tween fadeOut = Fade(*dim, 0.f, 0.4f);
    co_await fadeOut.AwaitCompletion();
    // Looked up again because the overlay can be destroyed during the fade.
    if (eng::SpriteRenderer* live = dimmed.TryGet()) live->GetGameObject().SetActive(false);
  }

  // Fly to the stand.
  stand = StandFor(standIndex, nullptr, nullptr);
  // The stand was fetched anew because seconds have passed since the first check, and the picture
  // may have gone too.
  if (!stand || !picture->IsAlive()) co_return;
  const eng::Quaternion local = eng::math::Euler(90.f, 0.f, zRotation);
  // The picture is not yet a child of the stand, so its resting pose is converted out of the
  // stand's space for the flight. A stand with a lossy scale of 0.5 gives a target scale of 0.5 *
  // 2 = 1.
  const eng::Vector3 targetPosition = stand->TransformPoint(STAND_POSITION);
  const eng::Quaternion targetRotation = stand->Rotation() * local;
  const eng::Vector3 targetScale = stand->LossyScale() * STAND_SCALE;
  eng::Sequence flight = eng::Tweens::NewSequence();
  flight.Append(eng::Tweens::Move(t, targetPosition, 0.7f).SetEase(eng::Ease::InOutCubic))
      .Join(eng::Tweens::RotateQuaternion(t, targetRotation, 0.7f).SetEase(eng::Ease::InOutCubic))
      .Join(eng::Tweens::Scale(t, targetScale, 0.7f).SetEase(eng::Ease::InOutCubic));
  flight.SetTarget(t);
  co_await flight.AwaitCompletion();
  if (!picture->IsAlive() || !stand->IsAlive()) co_return;
  // From here the pose is relative to the stand, so all three local values are written after the
  // parent changes. This also removes any rounding left by the flight.
  t.SetParent(stand, false);
  t.SetLocalPosition(STAND_POSITION);
  t.SetLocalRotation(local);
  t.SetLocalScale(eng::Vector3(STAND_SCALE));
  // The outline goes only once the treasure has landed, so the stand never looks empty. The index
  // is checked again because the list may have shrunk during the flight.
  if (treasureIndex < currentTreasures.size())
    if (eng::GameObject* silhouette = currentTreasures[treasureIndex].silhouetteObject.TryGet()) {
      eng::Destroy(*silhouette);
      currentTreasures[treasureIndex].silhouetteObject.Reset();
    }
  eng::Sequence settle = eng::Tweens::NewSequence();
  settle.Append(eng::Tweens::Scale(t, 1.9f, 0.08f).SetEase(eng::Ease::OutQuad))
      .Append(eng::Tweens::Scale(t, 2.1f, 0.12f).SetEase(eng::Ease::OutQuad))
      .Append(eng::Tweens::Scale(t, 2.f, 0.1f).SetEase(eng::Ease::InOutQuad));
  settle.SetTarget(t);
  co_await settle.AwaitCompletion();
  eng::Log::Info("[Event_TreasureHunterManager] Treasure moved to stand {0} with animation", standIndex);
}

// Brings one hidden block in from below. The block must already stand at its home position, since
// that is read here as the end of the move. It is held by Ref because it can be destroyed during
// the delay.
eng::Task<void> Event_TreasureHunterManager::DropBlockWithDelay(eng::Ref<Event_TreasureHunterBlock> block,
                                                                int delayMilliseconds) {
  // Dividing by 1000.0 keeps the fraction: 50 ms becomes 0.05 seconds, where integer division
  // would give 0.
  if (delayMilliseconds > 0) co_await eng::Delay(delayMilliseconds / 1000.0);
  Event_TreasureHunterBlock* b = block.TryGet();
  if (!b) co_return;
  eng::Transform& t = b->GetTransform();
  const eng::Vector3 end = t.Position();
  // The start pose is set while the block is still hidden, so it is not seen at its home position
  // first.
  t.SetPosition(end + eng::Vector3(0.f, -5.f, -8.f));
  t.SetLocalScale(eng::Vector3(0.3f));
  b->GetGameObject().SetActive(true);
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.Append(eng::Tweens::Move(t, end, 0.5f).SetEase(eng::Ease::OutBack))
      .Join(eng::Tweens::Scale(t, 1.f, 0.5f).SetEase(eng::Ease::OutBack))
      .Append(eng::Tweens::PunchScale(t, eng::Vector3(0.1f), 0.2f, 5, 0.5f));
  seq.SetTarget(t);
  co_await seq.AwaitCompletion();
}

// Clears the old round, shrinks the remaining blocks away, drops a full board in and then starts
// the next layout. The saved data is cleared before the first await, so leaving the scene during
// the animation does not bring the old round back.
eng::Task<void> Event_TreasureHunterManager::ResetBlocksWithAnimation() {
  ClearBoardObjects();
  Event_TreasureHunterUtils::ClearDestroyedBlocks();
  Event_TreasureHunterUtils::ClearRoundData();
  std::vector<eng::Tween> shrinks;
  for (const auto& ref : blocks)
    if (Event_TreasureHunterBlock* b = ref.TryGet(); b && b->GetGameObject().ActiveSelf())
      shrinks.push_back(eng::Tweens::Scale(b->GetTransform(), 0.f, 0.3f).SetEase(eng::Ease::InBack));
  // The shrinks were all created before this loop and run side by side, so waiting for them in
  // turn takes about 0.3 seconds in total.
  for (const eng::Tween& s : shrinks) co_await s.AwaitCompletion();
  for (const auto& ref : blocks)
    if (Event_TreasureHunterBlock* b = ref.TryGet()) {
      // Applies to broken blocks as well, so the whole board returns to use. Hiding comes before
      // the scale is restored, or the shrunken blocks would flash at full size.
      b->GetGameObject().SetActive(false);
      b->GetTransform().SetLocalScale(eng::Vector3(1.f));
      b->isBlockClickable = true;
    }
  // Serpentine from the back row: odd rows left to right, even rows right to left.
  std::vector<eng::Task<void>> drops;
  // Counts only blocks that exist, so a missing one leaves no gap in the rhythm. With all 36 the
  // last delay is 35 * 50 = 1750 ms.
  int turn = 0;
  for (int row = GridHeight - 1; row >= 0; --row)
    for (int k = 0; k < GridWidth; ++k) {
      // Row 5 gives indices 30 to 35, then row 4 gives 29 down to 24, so each row starts at the
      // side where the previous one ended.
      const int column = row % 2 == 1 ? k : GridWidth - 1 - k;
      Event_TreasureHunterBlock* b = BlockAt(row * GridWidth + column);
      if (!b) continue;
      const eng::Ref<Event_TreasureHunterBlock> ref(b);
      drops.push_back(DropBlockWithDelay(ref, turn * DROP_STEP_MS));
      ++turn;
    }
  co_await eng::WhenAll(std::move(drops));
  // Taps open only after every block has landed, because a drop is still moving and scaling its
  // block until then.
  isClickEnabled = true;
  // Not awaited: the caller continues once the blocks are down, without waiting for the layout to
  // finish.
  PlaceTreasures().Forget();
}
