/*
 * Runs a treasure box from its rise out of the ground to its disappearance. Initialize stores the
 * contents and starts the rise, which ends by playing the open clip; the clip's event, or a
 * watchdog if the event stays away, starts the spill of coins, event items, dice and perhaps a
 * shield, after which the box shrinks and switches itself off. The flags isOpening and
 * spillStarted and the counter openRun keep one opening to one spill. Since the object may be
 * enabled again, each start resets the state left by the last one.
 */
#include "game/stage/TreasureBox.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/tween/Tweens.h"
#include "game/core/E_TutorialStep.h"
#include "game/data/ConfigHelper.h"
#include "game/drops/BaseDroppable.h"
#include "game/drops/DropManager.h"
#include "game/drops/DropPrefabs.h"
#include "game/drops/IDroppable.h"
#include "game/drops/PoolManager.h"
#include "game/stage/GroundManager.h"
#include "game/stage/IStageHud.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageArt.h"
#include "game/stage/StageManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/AnimEvent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Looked up at each use instead of being stored, because the steps below wait between throws and
// the stage manager may be gone afterwards.
IStageHud* Hud() {
  StageManager* stage = StageManager::Instance();
  return stage ? stage->GetUI() : nullptr;
}

eng::GameObject* DiceButtonObject() {
  IStageHud* hud = Hud();
  RollDiceButton* button = hud ? hud->GetDiceButton() : nullptr;
  return button ? &button->GetGameObject() : nullptr;
}

// The spill direction for i of n pickups: from 180 to 360 degrees.
float FanAngle(int i, int n) { return 180.f / static_cast<float>(std::max(n, 2) - 1) * static_cast<float>(i) + 180.f; }

// Waits for the tweens side by side, so the longest one sets the time: the rise's 0.35, 0.35 and
// 0.5 seconds take 0.5 together, not 1.2. The vector is taken by value so that it lives in the
// coroutine while it waits.
eng::Task<void> AwaitAll(std::vector<eng::Tween> tweens) {
  std::vector<eng::Task<void>> tasks;
  for (const eng::Tween& t : tweens) tasks.push_back(t.AwaitCompletion());
  co_await eng::WhenAll(std::move(tasks));
}

}  // namespace

// ---- The asset

eng::GameObject& TreasureBox::Build(eng::Transform* parent) {
  eng::GameObject& root = eng::GameObject::Create(KEY, parent);
  auto& animatorComponent = root.AddComponent<eng::Animator>();
  animatorComponent.AddState(IDLE_STATE, eng::AnimationClip(IDLE_STATE, 1.0, true));
  eng::AnimationClip open(OPEN_STATE, 0.5, false);
  // The event name must match the one RegisterOpenCallback uses: the clip calls the relay on this
  // same object, and the relay calls OnOpen.
  open.AddEvent(OPEN_EVENT_TIME, "CallCb", OPEN_EVENT);
  animatorComponent.AddState(OPEN_STATE, std::move(open));
  animatorComponent.SetDefaultState(IDLE_STATE);
  auto& relay = root.AddComponent<AnimEvent>();
  auto& collider = root.AddComponent<eng::BoxCollider>();
  collider.SetSize({1.2f, 1.f, 1.f});
  collider.SetCenter({0.f, 0.5f, 0.f});
  // Pickups are thrown from inside the box: its collider only marks it.
  collider.SetIsTrigger(true);
  eng::GameObject& body = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Box", &root.GetTransform());
  body.GetTransform().SetLocalPosition({0.f, 0.4f, 0.f});
  body.GetTransform().SetLocalScale({1.2f, 0.8f, 0.9f});
  eng::Material& wood = body.GetComponent<eng::MeshRenderer>()->GetMaterial();
  wood.SetName("Stage_TreasureBox_Body");
  wood.SetColor(eng::Color(0.75f, 0.45f, 0.15f));
  StageArt::Dress(wood);
  eng::GameObject& lid = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Lid", &root.GetTransform());
  lid.GetTransform().SetLocalPosition({0.f, 0.9f, 0.f});
  lid.GetTransform().SetLocalScale({1.25f, 0.25f, 0.95f});
  eng::Material& band = lid.GetComponent<eng::MeshRenderer>()->GetMaterial();
  band.SetName("Stage_TreasureBox_Lid");
  band.SetColor(eng::Color(1.f, 0.8f, 0.25f));
  StageArt::Dress(band);
  auto& box = root.AddComponent<TreasureBox>();
  box.animator = animatorComponent;
  box.animEvent = relay;
  box.boxCollider = collider;
  return root;
}

// ---- Life

void TreasureBox::Awake() {
  // Must be read before the first rise sets the scale to zero. The rise and the bounce multiply
  // this value, so a scale taken from a box that has faded out would keep it invisible.
  originalScale = GetTransform().LocalScale();
  RegisterOpenCallback();
}

void TreasureBox::RegisterOpenCallback() {
  AnimEvent* relay = animEvent.TryGet();
  // Called from both Awake and Initialize; remembering the relay makes the second call do nothing
  // unless the relay has changed.
  if (!relay || openCallbackRelay == relay) return;
  // The callback holds a Ref and not the bare pointer, so an event that arrives after the box is
  // destroyed finds nothing to call.
  eng::Ref<TreasureBox> self(this);
  relay->SetCb(OPEN_EVENT, [self] {
    if (TreasureBox* box = self.TryGet()) box->OnOpen();
  });
  openCallbackRelay = relay;
}

void TreasureBox::OnEnable() {
  isOpening = false;
  CancelRise();
  ResetAnimator();
}

// Ends a rise still under way, so that a box switched off early does not go on to open. The token
// covers the rise alone; the spill does not take it.
void TreasureBox::OnDisable() {
  CancelRise();
  isOpening = false;
}

void TreasureBox::CancelRise() {
  if (spawnCancellationTokenSource) {
    spawnCancellationTokenSource->Cancel();
    spawnCancellationTokenSource.reset();
  }
}

// Runs on enabling and again from Initialize, so a box that was left in its open state begins the
// next use closed.
void TreasureBox::ResetAnimator() {
  eng::Animator* a = animator.TryGet();
  if (!a) return;
  a->Rebind();
  a->Advance(0.0);
  if (a->HasState(IDLE_STATE)) a->Play(IDLE_STATE, 0.0);
}

// ---- Filling

void TreasureBox::Initialize(const LargeNumber& coinAmount, int count) {
  // Refused during an opening because the spill reads these same fields between its waits. A call
  // during the rise is accepted, and cancels that rise before starting a new one.
  if (isOpening) {
    eng::Log::Warning("[TreasureBox] Initialize called while already opening, ignoring.");
    return;
  }
  // The relay may have been set after the box woke (a box built in code).
  RegisterOpenCallback();
  CancelRise();
  spawnCancellationTokenSource.emplace();
  totalCoinAmount = coinAmount;
  coinCount = count;
  eventItemsToDrop.clear();
  diceCount = 0;
  // Three cases: no shield until the FirstShield_Ready step is done, a certain shield until
  // FirstShield_Complete is done, and after that a chance, with 0.1, about one box in ten, as the
  // fallback rate.
  if (!Tutorial::IsCompleted(E_TutorialStep::FirstShield_Ready))
    shouldDropShield = false;
  else if (!Tutorial::IsCompleted(E_TutorialStep::FirstShield_Complete))
    shouldDropShield = true;
  else
    shouldDropShield = eng::Random::Value() <=
                       GameData::ConfigHelper::TryGetValueAsFloat(GameData::ConfigKey::Default_Shield_Drop_Rate, 0.1f);
  ResetAnimator();
  GetTransform().SetEulerAngles(eng::Vector3(0.f));
  SpawnFromGround(spawnCancellationTokenSource->Token()).Forget();
}

// Equal keys are not merged: each entry is spilled as a fan of its own. Entries with a count below
// 1 are stored but passed over later.
void TreasureBox::AddEventItem(const std::string& eventKey, int count) {
  eventItemsToDrop.emplace_back(eventKey, count);
}

// Sets the number and does not add to it: 3 followed by 2 leaves 2 dice.
void TreasureBox::AddDice(int count) { diceCount = count; }

// ---- The rise

eng::Task<void> TreasureBox::SpawnFromGround(eng::CancellationToken token) {
  try {
    eng::Transform& t = GetTransform();
    // Hides the box during the half second before it rises.
    t.SetLocalScale(eng::Vector3(0.f));
    co_await eng::Delay(0.5, token);
    {
      std::vector<eng::Tween> rise;
      rise.push_back(eng::Tweens::Move(t, t.Position() + eng::Vector3{0.f, RISE_HEIGHT, 0.f}, 0.35f)
                         .SetEase(eng::Ease::OutBack)
                         .SetLink(GetGameObject()));
      // Grows past the final size on purpose; the bounce below then settles it. For an original
      // scale of 1 the steps are 0, 1.3, 0.9, 1.05 and 1.
      rise.push_back(
          eng::Tweens::Scale(t, originalScale * 1.3f, 0.35f).SetEase(eng::Ease::OutBack).SetLink(GetGameObject()));
      // A full turn ends in the orientation it began with, so a shortest-way rotation would not
      // move at all; this mode makes the box really spin.
      rise.push_back(eng::Tweens::Rotate(t, eng::Vector3{0.f, 360.f, 0.f}, 0.5f, eng::RotateMode::FastBeyond360)
                         .SetEase(eng::Ease::OutQuad)
                         .SetLink(GetGameObject()));
      co_await AwaitAll(std::move(rise));
    }
    // Tweens and the pool request do not take the token, so a cancellation during them is noticed
    // only by checks like this one after each wait.
    if (token.IsCancellationRequested()) throw eng::OperationCanceled();
    if (PoolManager* pool = PoolManager::Instance()) {
      eng::GameObject* effect = co_await pool->GetAsync(EFFECT_KEY, nullptr);
      if (effect) {
        effect->GetTransform().SetPosition(t.Position() + eng::Vector3{0.f, 0.f, -0.5f});
        effect->GetTransform().SetLocalScale(eng::Vector3(0.04f));
        effect->SetActive(true);
        if (auto* ps = effect->GetComponent<eng::ParticleSystem>()) {
          ps->Clear();
          ps->Play();
          // Not awaited: the effect plays out its two seconds while the box goes on to bounce and
          // open.
          ReturnEffectToPool(eng::Ref<eng::GameObject>(effect), 2.0).Forget();
        }
      }
    }
    if (token.IsCancellationRequested()) throw eng::OperationCanceled();
    eng::Sequence bounce = eng::Tweens::NewSequence();
    bounce.Append(eng::Tweens::Scale(t, originalScale * 0.9f, 0.1f));
    bounce.Append(eng::Tweens::Scale(t, originalScale * 1.05f, 0.1f));
    bounce.Append(eng::Tweens::Scale(t, originalScale, 0.1f));
    bounce.SetLink(GetGameObject());
    co_await bounce.AwaitCompletion();
    if (token.IsCancellationRequested()) throw eng::OperationCanceled();
    co_await eng::Delay(0.15, token);
    if (token.IsCancellationRequested()) throw eng::OperationCanceled();
    // Reached only by a rise that was not cancelled, so a box that was switched off or filled
    // again meanwhile does not open from the old run.
    OpenAndDropCoins();
  } catch (const eng::OperationCanceled&) {
    eng::Log::Info("[TreasureBox] SpawnFromGround cancelled");
  } catch (...) {
    eng::LogFailure("[TreasureBox] SpawnFromGround Error: ");
  }
}

// Returning means switching the object off. The Ref covers an effect that is destroyed during the
// delay, for example with its scene.
eng::Task<void> TreasureBox::ReturnEffectToPool(eng::Ref<eng::GameObject> effectObj, double delay) {
  co_await eng::Delay(delay);
  if (eng::GameObject* effect = effectObj.TryGet()) effect->SetActive(false);
}

// ---- The opening

void TreasureBox::OpenAndDropCoins() {
  if (isOpening) {
    eng::Log::Warning("[TreasureBox] OpenAndDropCoins called while already opening, ignoring.");
    return;
  }
  try {
    // The state is set before the clip is played, since OnOpen ignores an event that finds
    // isOpening false.
    isOpening = true;
    spillStarted = false;
    // Numbers the opening so that a watchdog left from an earlier one can tell it is out of date.
    ++openRun;
    if (eng::Animator* a = animator.TryGet()) a->Play(OPEN_STATE);
    OpenEventWatchdog(openRun).Forget();
  } catch (...) {
    eng::LogFailure("[TreasureBox] OpenAndDropCoins Error: ");
    isOpening = false;
  }
}

eng::Task<void> TreasureBox::OpenEventWatchdog(int run) {
  co_await eng::Delay(OPEN_EVENT_TIMEOUT);
  // Does nothing if the spill has begun, the opening has ended or a newer one is running: the
  // watchdog of opening 1 that wakes during opening 2 compares 1 with 2 and leaves.
  if (run != openRun || !isOpening || spillStarted) co_return;
  eng::Log::Warning("[TreasureBox] OnOpen did not arrive, spilling anyway.");
  StartSpill();
}

void TreasureBox::OnOpen() {
  if (!isOpening) {
    eng::Log::Warning("[TreasureBox] OnOpen called but isOpening is false, ignoring.");
    return;
  }
  // The event and the watchdog both lead to StartSpill; whichever comes first wins, and without
  // this test a late event would pay the contents out twice.
  if (spillStarted) return;
  StartSpill();
}

void TreasureBox::StartSpill() {
  spillStarted = true;
  DropAndDeactivate().Forget();
}

// The steps run one after another, and each handles its own failures, so a coin that cannot be
// created does not hold back the dice or the shield, and the box still disappears.
eng::Task<void> TreasureBox::DropAndDeactivate() {
  try {
    co_await DropCoinsLikeFountain();
    co_await DropEventItems();
    co_await DropDice();
    co_await DropShield();
    co_await FadeOutAndDisappear();
  } catch (...) {
    eng::LogFailure("[TreasureBox] DropAndDeactivate Error: ");
  }
  // Also reached after a failure; otherwise Initialize would go on refusing this box.
  isOpening = false;
}

eng::Task<void> TreasureBox::FadeOutAndDisappear() {
  try {
    eng::Transform& t = GetTransform();
    std::vector<eng::Tween> fade;
    fade.push_back(eng::Tweens::Scale(t, eng::Vector3(0.f), 0.5f).SetEase(eng::Ease::InBack).SetLink(GetGameObject()));
    fade.push_back(
        eng::Tweens::MoveY(t, t.Position().y - 0.5f, 0.5f).SetEase(eng::Ease::InQuad).SetLink(GetGameObject()));
    co_await AwaitAll(std::move(fade));
  } catch (...) {
    eng::LogFailure("[TreasureBox] FadeOutAndDisappear Error: ");
  }
  // Stands outside the try so that the box is switched off even when the tweens fail.
  GetGameObject().SetActive(false);
}

// ---- The spill

eng::Task<void> TreasureBox::ShortPause() { co_await eng::Delay(eng::Random::Range(10, 16) / 1000.0); }

// The arguments are taken by value because the coroutine may be suspended while the pickup is
// made, longer than a caller's temporaries or references need to live. A pickup that could not be
// made gives nullptr and the spill goes on; a missing DropManager throws, which ends the calling
// step.
eng::Task<eng::GameObject*> TreasureBox::Throw(std::string key, eng::Vector3 point, LargeNumber value,
                                               eng::Ref<eng::GameObject> target, eng::Vector3 velocity) {
  DropManager* drops = DropManager::Instance();
  if (!drops) throw std::runtime_error("the scene has no DropManager");
  IDroppable* pickup = co_await drops->DropAsync(std::move(key), point, std::move(value), std::move(target));
  if (!pickup) co_return nullptr;
  eng::GameObject& go = pickup->SceneObject();
  if (auto* body = go.GetComponent<eng::Rigidbody>()) body->SetVelocity(velocity);
  co_return &go;
}

eng::Vector2 TreasureBox::CalculateSafeHorizontalSpread(float preferredAngle,
                                                        std::optional<eng::Vector3> dropPosition) const {
  const float a = preferredAngle * 3.14159265358979f / 180.f;
  GroundManager* ground = GroundManager::Instance();
  eng::Transform* top = ground ? ground->GetTopGround() : nullptr;
  const auto footprint = top ? BaseDroppable::GroundFootprint(*top) : std::nullopt;
  if (!footprint) return {std::cos(a) * 0.6f, std::sin(a) * 0.6f};
  const eng::Vector3 p = top->InverseTransformPoint(dropPosition ? *dropPosition : GetTransform().Position());
  const auto range = BaseDroppable::SafeSpreadRange(*footprint, p, 0.3f);
  // With no room to either side the pickup goes straight up.
  if (!range) return {0.f, 0.f};
  const float lx = std::clamp(std::cos(a) * 0.3f, range->minX, range->maxX);
  const float lz = std::clamp(std::sin(a) * 0.3f, range->minZ, range->maxZ);
  // Turns the clamped push back from the block's axes to the world's, as the velocity is a world
  // vector.
  const eng::Vector3 world = top->Rotation() * eng::Vector3{lx, 0.f, lz};
  return {world.x, world.z};
}

eng::Task<void> TreasureBox::DropCoinsLikeFountain() {
  try {
    // Each coin carries an equal share: 100 over 5 coins makes 20 apiece. An amount of zero ends
    // the step before a coin is thrown.
    const LargeNumber per = totalCoinAmount / static_cast<double>(coinCount);
    if (per.ToDouble() <= 0.0) co_return;
    IStageHud* hud = Hud();
    eng::Ref<eng::GameObject> target(hud ? hud->GetCoinText() : nullptr);
    const eng::Vector3 centre = GetTransform().Position() + eng::Vector3{0.f, 0.5f, 0.f};
    for (int i = 0; i < coinCount; ++i) {
      // For 5 coins the angles are 180, 225, 270, 315 and 360 degrees, a half circle on the
      // negative z side, where the stage camera stands. A single coin gets 180.
      const eng::Vector2 xz = CalculateSafeHorizontalSpread(FanAngle(i, coinCount), centre);
      const float up = eng::Random::Range(0.6f, 0.9f);
      const eng::Vector3 push(xz.x, up, xz.y);
      co_await Throw(DropPrefabs::COIN_KEY, centre, per, target, push);
      co_await ShortPause();
    }
  } catch (...) {
    eng::LogFailure("[TreasureBox] DropCoinsLikeFountain Error: ");
  }
}

eng::Task<void> TreasureBox::DropEventItems() {
  try {
    if (eventItemsToDrop.empty()) co_return;
    const eng::Vector3 centre = GetTransform().Position() + eng::Vector3{0.f, 0.5f, 0.f};
    // Works on a copy, because AddEventItem can append to the member while this loop is suspended,
    // which would invalidate its iterators.
    const auto entries = eventItemsToDrop;
    for (const auto& [eventKey, count] : entries) {
      // Also protects the division below, where a count of 0 would make pickups 0.
      if (count < 1) continue;
      IStageHud* hud = Hud();
      eng::Ref<eng::GameObject> target(hud ? hud->GetEventHud(eventKey) : nullptr);
      const int pickups = std::min(count, MAX_SPILL_GROUPS);
      // Splits the count without losing any. With a cap of 10, 23 items would become 10 pickups
      // with base 2 and remainder 3: three worth 3 and seven worth 2, 23 in total.
      const int base = std::max(count / pickups, 1);
      const int remainder = count - pickups * base;
      for (int i = 0; i < pickups; ++i) {
        const eng::Vector2 xz = CalculateSafeHorizontalSpread(FanAngle(i, pickups), centre);
        const float up = eng::Random::Range(0.6f, 0.9f);
        const int value = i < remainder ? base + 1 : base;
        const eng::Vector3 push(xz.x, up, xz.y);
        co_await Throw(eventKey + DropPrefabs::EVENT_SUFFIX, centre, LargeNumber(value), target, push);
        co_await ShortPause();
      }
    }
  } catch (...) {
    eng::LogFailure("[TreasureBox] DropEventItems Error: ");
  }
}

// Unlike event items, each die is a pickup of its own worth 1. The groups only share a direction:
// with a cap of 10, 12 dice would fly in two groups of 2 and eight of 1.
eng::Task<void> TreasureBox::DropDice() {
  try {
    if (diceCount < 1) co_return;
    const eng::Vector3 centre = GetTransform().Position() + eng::Vector3{0.f, 0.5f, 0.f};
    eng::Ref<eng::GameObject> target(DiceButtonObject());
    const int groups = std::min(diceCount, MAX_SPILL_GROUPS);
    const int base = std::max(diceCount / groups, 1);
    const int remainder = diceCount - groups * base;
    for (int i = 0; i < groups; ++i) {
      const eng::Vector2 xz = CalculateSafeHorizontalSpread(FanAngle(i, groups), centre);
      const float up = eng::Random::Range(0.6f, 0.9f);
      const int n = i < remainder ? base + 1 : base;
      for (int j = 0; j < n; ++j) {
        const float x = eng::Random::Range(-0.1f, 0.1f);
        const float y = eng::Random::Range(0.f, 0.1f);
        const float z = eng::Random::Range(-0.1f, 0.1f);
        // Dice of one group get the same push, so a small random offset keeps them from starting
        // at the same point.
        const eng::Vector3 from = centre + eng::Vector3(x, y, z);
        const eng::Vector3 push(xz.x, up, xz.y);
        co_await Throw(DropPrefabs::DICE_KEY, from, LargeNumber(1), target, push);
        if (j + 1 < n) co_await ShortPause();
      }
      if (i + 1 < groups) co_await ShortPause();
    }
  } catch (...) {
    eng::LogFailure("[TreasureBox] DropDice Error: ");
  }
}

eng::Task<void> TreasureBox::DropShield() {
  try {
    if (!shouldDropShield) {
      eng::Log::Info("[TreasureBox] Shield should not drop (probability check failed or already completed tutorial)");
      co_return;
    }
    eng::Log::Info("[TreasureBox] Dropping shield...");
    const eng::Vector3 centre = GetTransform().Position() + eng::Vector3{0.f, 0.5f, 0.f};
    // Between 180 and 270 degrees the shield flies to the negative x and z side, half of the fan
    // the other pickups use.
    const float angle = eng::Random::Range(180.f, 270.f);
    const eng::Vector2 xz = CalculateSafeHorizontalSpread(angle, centre);
    const float up = eng::Random::Range(0.6f, 0.75f);
    IStageHud* hud = Hud();
    eng::GameObject* target = hud ? hud->GetShieldMoveTarget() : nullptr;
    eng::Log::Info("[TreasureBox] Shield target: {0}, position: {1}", target ? target->Name() : std::string(),
                   fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", centre.x, centre.y, centre.z));
    DropManager* drops = DropManager::Instance();
    if (!drops) throw std::runtime_error("the scene has no DropManager");
    // Calls the drop manager itself because Throw passes over a missing pickup or body without a
    // word, while here each is logged as an error.
    IDroppable* pickup =
        co_await drops->DropAsync(DropPrefabs::SHIELD_KEY, centre, LargeNumber(1), eng::Ref<eng::GameObject>(target));
    if (!pickup) {
      eng::Log::Error("[TreasureBox] Failed to create shield droppable!");
      co_return;
    }
    eng::GameObject& go = pickup->SceneObject();
    eng::Log::Info("[TreasureBox] Shield created: " + go.Name());
    if (auto* body = go.GetComponent<eng::Rigidbody>()) {
      const eng::Vector3 v{xz.x, up, xz.y};
      body->SetVelocity(v);
      eng::Log::Info("[TreasureBox] Shield velocity set to: {0}",
                     fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", v.x, v.y, v.z));
    } else {
      eng::Log::Error("[TreasureBox] Shield Rigidbody not found!");
    }
  } catch (...) {
    eng::LogFailure("[TreasureBox] DropShield Error: ");
  }
}
