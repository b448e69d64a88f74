// Sections:
//   Set-up; Choice of the event; The throw; Shows; Fade, parking and look; Haptics.

#include "game/stage/DiceManager.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/Const.h"
#include "game/core/E_BoostType.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/drops/UIParticleManager.h"
#include "game/services/GameServices.h"
#include "game/stage/Dice.h"
#include "game/stage/DiceGraphic.h"
#include "game/stage/IStageHud.h"
#include "game/stage/ProjectionSceneManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRules.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/ui/IItemParticleSpawner.h"
#include "game/ui/PlatformHapticPlayer.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

using Valtrune::Dice;

namespace {

// Chances are counted in ten-thousandths, so an entry with a chance of 250 is hit by 2.5% of the
// draws.
constexpr int kDrawRange = 10000;
constexpr float kBoostFactor = 1.5f;
// The haptic cooldown compares game times read from a clock of steps: a gap a hair below the
// cooldown by rounding still counts as the cooldown.
constexpr double kHapticSlack = 1e-6;

bool LuckyRollActive() { return StageRules::Current().IsBoosterActive(E_BoostType::Boost_LuckyRoll); }

// Rounds toward zero: a chance of 333 gives 499.5 and becomes 499.
int Boosted(int chance) { return static_cast<int>(static_cast<float>(chance) * kBoostFactor); }

DiceManager::FixedDice& Fixed() { return eng::Engine::Get().Service<DiceManager::FixedDice>(); }

eng::Vector3 ProjectOnPlane(const eng::Vector3& v, const eng::Vector3& normal) {
  // Dividing by the squared length lets the normal have any length. A normal of almost zero length
  // defines no plane, so v comes back unchanged instead of being divided by nearly nothing.
  const float n2 = glm::dot(normal, normal);
  if (n2 < 1e-12f) return v;
  return v - normal * (glm::dot(v, normal) / n2);
}

eng::Vector3 NormalizedOrZero(const eng::Vector3& v) {
  // A vector too short to have a direction gives zero rather than NaN, so callers can pass the
  // result on to dot and cross products.
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : eng::Vector3(0.f);
}

// The shortest rotation that turns direction `from` into direction `to` (both normalised).
eng::Quaternion FromToRotation(const eng::Vector3& from, const eng::Vector3& to) {
  const float d = glm::dot(from, to);
  if (d >= 1.f - 1e-6f) return eng::Quaternion(1, 0, 0, 0);
  // For opposite directions the cross product below vanishes and gives no axis. Any axis
  // perpendicular to `from` serves for a half turn; the Y axis replaces X when `from` lies along
  // X.
  if (d <= -1.f + 1e-6f) {
    eng::Vector3 axis = glm::cross(eng::Vector3(1, 0, 0), from);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(eng::Vector3(0, 1, 0), from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const eng::Vector3 axis = glm::cross(from, to);
  // Normalising (1 + cos, axis * sin) yields the half-angle quaternion without trigonometry. For a
  // quarter turn d is 0 and the axis has length 1, so the result is (0.707, 0.707 * axis), a turn
  // of 90 degrees. A zero input vector ends up as the identity.
  return glm::normalize(eng::Quaternion(1.f + d, axis.x, axis.y, axis.z));
}

}  // namespace

// ---- Set-up

eng::Task<void> DiceManager::InitDice(int count) {
  eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
  // The dice are created one after another and appended, so a die's place in diceList follows the
  // order of creation. RollDice uses that place to pick the die's face and side. If one die fails,
  // the exception leaves the earlier ones in the list.
  for (int i = 0; i < count; ++i) {
    eng::GameObject* go = co_await assets.InstantiateAsync(DICE_ASSET, &GetTransform());
    if (!go) throw std::runtime_error(fmt::format("[DiceManager] \"{0}\" gave no object", DICE_ASSET));
    Dice* dice = go->GetComponent<Dice>();
    if (!dice) throw std::runtime_error(fmt::format("[DiceManager] \"{0}\" has no Dice component", DICE_ASSET));
    dice->TeleportDice(PARK_POSITION, std::nullopt, true);
    // The listeners hold a Ref and ask it on each call, so an event from a die that outlasts the
    // manager does nothing.
    eng::Ref<DiceManager> self(this);
    dice->OnRollEnd.AddListener([self](int face) {
      if (DiceManager* m = self.TryGet()) m->OnSingleDiceRollEnd(face);
    });
    dice->OnFaceChanged.AddListener([self](int face) {
      if (DiceManager* m = self.TryGet()) m->OnDiceFaceChanged(face);
    });
    diceList.emplace_back(dice);
  }
}

void DiceManager::OnSingletonDestroy() { CancelDisappearAnimation(); }

// ---- Choice of the event

E_DiceEvent DiceManager::GetRandomDiceEvent() {
  // During the onboarding the pity count is neither read nor changed, so those rolls bring a
  // guaranteed Lucky no closer.
  const bool onboarding = OnboardingSequence::IsActive();
  if (!onboarding) {
    const int threshold = GetLuckyPityThreshold();
    // The comparison is strict. With a threshold of 10, the count reaches 11 after eleven draws
    // without a Lucky, and the twelfth call returns Lucky without drawing.
    if (luckyPityCount > threshold) {
      eng::Log::Info("[DiceManager] Pity system activated! Lucky guaranteed after {0} rolls (threshold: {1})",
                     luckyPityCount, threshold);
      luckyPityCount = 0;
      return E_DiceEvent::Lucky;
    }
  }
  const E_DiceEvent result = EventForDraw(eng::Random::Range(0, kDrawRange), LuckyRollActive());
  if (!onboarding) {
    if (result == E_DiceEvent::Lucky)
      luckyPityCount = 0;
    else
      ++luckyPityCount;
  }
  return result;
}

E_DiceEvent DiceManager::EventForDraw(int r, bool luckyRollBoost) {
  // Works on a copy, because the booster and the sort below change the entries while the constant
  // table has to stay as it is.
  std::vector<DiceEventChance> table(Const::DICE_CHANCES.begin(), Const::DICE_CHANCES.end());
  if (luckyRollBoost) {
    int raised = 0, all = 0;
    for (DiceEventChance& e : table) {
      if (e.eventType == E_DiceEvent::Double || e.eventType == E_DiceEvent::Lucky) {
        e.chance = Boosted(e.chance);
        raised += e.chance;
      }
      all += e.chance;
    }
    // Only when the boosted total no longer fits the range are the other entries shrunk to fill
    // what is left. Say Double 4000 and Lucky 1000 become 6000 and 1500, beside another entry of
    // 5000: raised is 7500, all is 12500, the factor is 2500 / 5000, and that entry drops to 2500.
    // Testing all against raised avoids a division by zero when there are no other entries.
    if (all > kDrawRange && !table.empty() && all != raised)
      for (DiceEventChance& e : table)
        if (e.eventType != E_DiceEvent::Double && e.eventType != E_DiceEvent::Lucky)
          e.chance = static_cast<int>(static_cast<float>(kDrawRange - raised) / static_cast<float>(all - raised) *
                                      static_cast<float>(e.chance));
  }
  // The sort decides which draws belong to which event, not how likely each one is. Being stable,
  // it keeps entries of equal chance in table order, so a given r always maps to the same event.
  std::stable_sort(table.begin(), table.end(),
                   [](const DiceEventChance& a, const DiceEventChance& b) { return a.chance < b.chance; });
  // Each entry owns the span of draws just below its running sum. With chances 1000, 3000 and
  // 6000, draws 0 to 999 hit the first, 1000 to 3999 the second and 4000 to 9999 the third.
  int sum = 0;
  for (const DiceEventChance& e : table) {
    sum += e.chance;
    if (r < sum) return e.eventType;
  }
  // Draws beyond the total land here, for instance the few that truncating the scaled chances
  // leaves uncovered.
  return E_DiceEvent::None;
}

int DiceManager::GetLuckyPityThreshold() const {
  int c = 0;
  for (const DiceEventChance& e : Const::DICE_CHANCES)
    if (e.eventType == E_DiceEvent::Lucky) {
      c = e.chance;
      break;
    }
  // Without a usable Lucky chance the division below would have no meaning, so a fixed threshold
  // stands in.
  if (c < 1) return 10;
  if (LuckyRollActive()) c = Boosted(c);
  // The threshold is the average number of draws per Lucky, rounded. A chance of 1000 gives 10;
  // with Lucky Roll it becomes 1500, 10000 / 1500 is 6.67 and the threshold is 7, so the booster
  // also brings the guarantee forward.
  const float q = 1.f / (static_cast<float>(c) / static_cast<float>(kDrawRange));
  return std::max(1, static_cast<int>(std::nearbyint(q)));
}

std::vector<int> DiceManager::GenerateRandomDiceValues(E_DiceEvent diceEvent) const {
  const size_t n = diceList.size();
  std::vector<int> values(n, 0);
  if (diceEvent == E_DiceEvent::Double) {
    // The upper bound is exclusive, so this picks 2 to 6. A pair of ones is left out because
    // GetCurrentDiceEvent reads it as Lucky.
    const int v = eng::Random::Range(2, 7);
    std::fill(values.begin(), values.end(), v);
  } else if (diceEvent == E_DiceEvent::Lucky) {
    std::fill(values.begin(), values.end(), 1);
  } else {
    // Dealing from a shuffled pool instead of drawing each face separately keeps the first six
    // dice all different, so a plain roll of two dice cannot show a pair by chance. After every
    // sixth die the pool is shuffled again, and faces may repeat from there on.
    std::vector<int> pool{1, 2, 3, 4, 5, 6};
    Shuffle(pool);
    for (size_t i = 0; i < n; ++i) {
      values[i] = pool[i % 6];
      if ((i + 1) % 6 == 0) Shuffle(pool);
    }
  }
  return values;
}

std::vector<int> DiceManager::ChooseFaces(E_DiceEvent diceEvent) {
  // The sources are tried in order: onboarding, the tester's fixed pair, the test queue, then
  // faces generated for the event. The first three ignore diceEvent, which is why the end of the
  // roll reads the event from the dice and not from the draw. While the onboarding is active, the
  // fixed pair and the queue are left untouched.
  if (OnboardingSequence::IsActive()) {
    const auto [a, b] = OnboardingSequence::GetFixedDiceValues();
    if (a >= 1 && b >= 1) {
      OnboardingSequence::ConsumeDiceValues();
      eng::Log::Info("[DiceManager] Using onboarding dice values: [{0}, {1}]", a, b);
      return {a, b};
    }
    return GenerateRandomDiceValues(diceEvent);
  }
  const FixedDice& fixed = Fixed();
  // Zero means unset and both values are needed: a stored pair of 0 and 4 has no effect.
  if (fixed.fixedDice1Value >= 1 && fixed.fixedDice2Value >= 1) {
    eng::Log::Info("[DiceManager] Using cheat dice values: [{0}, {1}]", fixed.fixedDice1Value, fixed.fixedDice2Value);
    return {fixed.fixedDice1Value, fixed.fixedDice2Value};
  }
  if (!testDiceSums.empty()) {
    const auto [a, b] = testDiceSums.front();
    testDiceSums.pop_front();
    return {a, b};
  }
  return GenerateRandomDiceValues(diceEvent);
}

void DiceManager::SetFixedDiceValues(int dice1, int dice2) {
  FixedDice& fixed = Fixed();
  // Out-of-range input is pulled to the nearest limit, so -1 is stored as 0 and 9 as 6. A zero on
  // either die switches the whole pair off in ChooseFaces.
  fixed.fixedDice1Value = std::clamp(dice1, 0, 6);
  fixed.fixedDice2Value = std::clamp(dice2, 0, 6);
  if (dice1 <= 0 || dice2 <= 0)
    eng::Log::Info("[DiceManager] Dice unfixed");
  else
    eng::Log::Info("[DiceManager] Dice fixed: {0}, {1}", fixed.fixedDice1Value, fixed.fixedDice2Value);
}

std::pair<int, int> DiceManager::GetFixedDiceValues() const {
  const FixedDice& fixed = Fixed();
  return {fixed.fixedDice1Value, fixed.fixedDice2Value};
}

int DiceManager::GetDiceValueSum() const {
  // Reads the faces as the dice lie at this moment. It has to run before ResetDice, which gives
  // the dice random rotations.
  int sum = 0;
  for (const auto& ref : _rolledDice)
    if (Dice* d = ref.TryGet()) sum += d->FaceLookingUp();
  return sum;
}

E_DiceEvent DiceManager::GetCurrentDiceEvent() const {
  std::map<int, int> counts;
  for (const auto& ref : _rolledDice)
    if (Dice* d = ref.TryGet()) ++counts[d->FaceLookingUp()];
  // Lucky is tested first, since two ones would also pass as a Double. Both tests want exactly two
  // equal faces: 1 and 1 is Lucky, 4 and 4 is Double, 4 and 5 is None, and three equal faces are
  // None as well.
  if (counts.count(1) && counts[1] == 2) return E_DiceEvent::Lucky;
  for (const auto& [face, n] : counts)
    if (n == 2) return E_DiceEvent::Double;
  return E_DiceEvent::None;
}

// ---- The throw

void DiceManager::MakeReady(Dice& dice) {
  eng::GameObject& go = dice.GetGameObject();
  // Undoes what a fade or a show leaves on the die, such as a scale of 0 or 0.5, so that it can be
  // thrown again.
  if (!go.ActiveInHierarchy()) go.SetActive(true);
  if (!dice.Enabled()) dice.SetEnabled(true);
  go.GetTransform().SetLocalScale(eng::Vector3(DICE_SCALE));
}

eng::Quaternion DiceManager::RandomRotation() {
  const float a = eng::Random::Range(-15.f, 15.f);
  const float b = eng::Random::Range(0.f, 360.f);
  const float c = eng::Random::Range(-15.f, 15.f);
  return eng::math::Euler(a, b, c);
}

void DiceManager::RollDice(EndCallback endCb, Callback luckySlotShowCb, Callback luckySlotRunCb) {
  // Comes before anything else so that a fade still running from the last roll is stopped and
  // cannot shrink or move the dice during the new throw.
  ResetDice();
  rollEndCount = 0;
  diceValueList.clear();
  _rolledDice.clear();
  // Each callback runs at most once per roll.
  auto reported = std::make_shared<bool>(false);
  // The flag belongs to this roll alone. HandleRollEndAsync keeps its own copy of the pointer and
  // compares it with this member to notice that a newer roll has begun.
  _reported = reported;
  onDiceRollEnd = [endCb = std::move(endCb), reported](int sum, E_DiceEvent e) {
    if (*reported) return;
    *reported = true;
    if (endCb) endCb(sum, e);
  };
  // Gives each slot callback its own flag, so the normal show and ReportAfterFailure can both call
  // it without starting the slot twice.
  auto once = [](Callback cb) -> Callback {
    auto done = std::make_shared<bool>(false);
    return [cb = std::move(cb), done] {
      if (*done) return;
      *done = true;
      if (cb) cb();
    };
  };
  onLuckySlotShow = once(std::move(luckySlotShowCb));
  onLuckySlotRun = once(std::move(luckySlotRunCb));

  E_DiceEvent diceEvent;
  // A queued test event bypasses the draw, so it does not raise the pity count; a queued Lucky
  // still clears it just below.
  if (!testDiceEvents.empty()) {
    diceEvent = testDiceEvents.front();
    testDiceEvents.pop_front();
  } else {
    diceEvent = GetRandomDiceEvent();
  }
  if (!OnboardingSequence::IsActive() && diceEvent == E_DiceEvent::Lucky) luckyPityCount = 0;
  const std::vector<int> faces = ChooseFaces(diceEvent);

  const float floorY = floorWall ? floorWall->GetTransform().Position().y : 0.f;
  std::vector<Dice*> thrown;
  for (size_t i = 0; i < diceList.size(); ++i) {
    Dice* dice = diceList[i].TryGet();
    if (!dice) continue;
    const bool even = i % 2 == 0;
    MakeReady(*dice);
    // Even and odd dice start on opposite sides of the middle, and the x part of the force below
    // drives them further apart while z carries them forward.
    const eng::Vector3 start(even ? -0.35f : 0.35f, floorY + 2.f, -12.f);
    dice->TeleportDice(start, RandomRotation(), true);
    MakeReady(*dice);
    eng::GameObject& go = dice->GetGameObject();
    // This is the length of the whole scale vector: at the normal 1.35 per axis it is about 2.34,
    // so the limit of 0.1 only catches a die that has collapsed to almost nothing.
    const float scale = glm::length(go.GetTransform().LocalScale());
    if (dice->Enabled() && go.ActiveInHierarchy() && scale > 0.1f) {
      Valtrune::RollData data;
      // The face is looked up by the die's place in diceList, so a skipped die does not shift the
      // faces of the others. A die beyond the chosen faces, such as a third one with a fixed pair,
      // gets a random face.
      data.faceValue = i < faces.size() ? faces[i] : Valtrune::RollData::RandomFace;
      data.force = {even ? -1.f : 1.f, 0.f, 7.f};
      data.torque = {0.5f, even ? 0.01f : -0.01f, 0.05f};
      dice->RollDiceWithOutCome(data);
      thrown.push_back(dice);
    } else {
      eng::Log::Warning("[DiceManager] Dice {0} is not ready (active: {1}, enabled: {2}, scale: {3}), skipping roll", i,
                        go.ActiveInHierarchy(), dice->Enabled(), scale);
    }
  }
  // One simulation covers all the dice, so it has to come after the last RollDiceWithOutCome and
  // before the first PlaySimulation.
  if (Valtrune::ProjectionSceneManager* prediction = Valtrune::ProjectionSceneManager::Instance())
    prediction->Simulate();
  else
    eng::Log::Error("[DiceManager] No ProjectionSceneManager: the dice are not simulated");
  for (Dice* dice : thrown) {
    if (!dice->IsAlive() || !dice->Enabled() || !dice->GetGameObject().ActiveInHierarchy()) continue;
    dice->PlaySimulation();
    // Only dice that really started to roll are counted. HandleRollEndAsync waits for as many end
    // events as this list has entries, so a die that never rolls would keep the roll from ending.
    if (dice->IsRolling()) _rolledDice.emplace_back(dice);
  }
  // With no die rolling, no end event will come, so the report has to be made from here.
  if (_rolledDice.empty()) {
    eng::Log::Error("[DiceManager] No dice could be thrown: the roll reports 0, None");
    onDiceRollEnd(0, E_DiceEvent::None);
  }
}

void DiceManager::OnSingleDiceRollEnd(int faceValue) { HandleRollEndAsync(faceValue).Forget(); }

eng::Task<void> DiceManager::HandleRollEndAsync(int faceValue) {
  // Runs once per die, but only the call that completes the count goes on: with two dice the first
  // stops at 1/2 and the second handles the result.
  ++rollEndCount;
  diceValueList.push_back(faceValue);
  const int expected = static_cast<int>(_rolledDice.size());
  eng::Log::Info("[ActionQueueTest] OnSingleDiceRollEnd - faceValue: {0}, rollEndCount: {1}/{2}", faceValue,
                 rollEndCount, expected);
  if (rollEndCount != expected) co_return;

  // Taken before the first await, because a new RollDice during the show replaces the member.
  const std::shared_ptr<bool> reported = _reported;
  int sum = 0;
  E_DiceEvent diceEvent = E_DiceEvent::None;
  bool failed = false;
  try {
    sum = GetDiceValueSum();
    diceEvent = GetCurrentDiceEvent();
    eng::Log::Info("[ActionQueueTest] All dice rolled - sum: {0}, event: {1}", sum, EnumToString(diceEvent));
    _currentDiceEvent = diceEvent;
    // Repeated here because the faces may have been fixed: the dice can show two ones although the
    // drawn event was not Lucky.
    if (!OnboardingSequence::IsActive() && diceEvent == E_DiceEvent::Lucky) luckyPityCount = 0;
    co_await GrantDiceMatchAsync();
    switch (diceEvent) {
      case E_DiceEvent::Double:
        eng::Log::Info("[ActionQueueTest] Handling Double event");
        co_await HandleDoubleEvent(sum);
        break;
      case E_DiceEvent::Lucky:
        eng::Log::Info("[ActionQueueTest] Handling Lucky event");
        co_await HandleLuckyEvent();
        break;
      default:
        eng::Log::Info("[ActionQueueTest] Calling onDiceRollEnd directly for None event");
        onDiceRollEnd(sum, E_DiceEvent::None);
        // Started without waiting, since the result has already been reported and the fade need
        // not hold up the rest of the handling.
        StartDiceDisappearAnimation().Forget();
        break;
    }
  } catch (...) {
    failed = true;
    eng::LogFailure("[DiceManager] Error handling the end of the roll: ");
  }
  // A report that did not happen (a failure, or a show that ended early) happens now, once.
  if (reported && !*reported && reported == _reported) ReportAfterFailure(sum, diceEvent);
  if (failed) co_return;
  diceValueList.clear();
  if (OnboardingSequence::IsActive() && OnboardingSequence::IsWaitingForUserAction() &&
      diceEvent != E_DiceEvent::Lucky) {
    eng::Log::Info("[DiceManager] Onboarding: Calling Next()");
    OnboardingSequence::Next();
  }
}

void DiceManager::ReportAfterFailure(int sum, E_DiceEvent diceEvent) {
  // Keeps the order of HandleLuckyEvent: show the slot, run it, then report. Steps that already
  // ran before the failure are skipped by their own flags.
  if (diceEvent == E_DiceEvent::Lucky) {
    if (onLuckySlotShow) onLuckySlotShow();
    if (onLuckySlotRun) onLuckySlotRun();
  }
  if (onDiceRollEnd) onDiceRollEnd(sum, diceEvent);
  diceValueList.clear();
}

eng::Task<void> DiceManager::GrantDiceMatchAsync() {
  // The bonus needs at least one 3 and one 5, in either order, among the faces the dice reported
  // for this roll.
  const bool three = std::find(diceValueList.begin(), diceValueList.end(), 3) != diceValueList.end();
  const bool five = std::find(diceValueList.begin(), diceValueList.end(), 5) != diceValueList.end();
  if (!three || !five || !StageRules::Current().IsBoosterActive(E_BoostType::Boost_DiceMatch)) co_return;
  UserDataSystem& uds = GameServices::UDS();
  // Two dice per unit of the multiplier: a multiplier of 3 grants 6. They are added before the
  // icons fly, so a failure in the flight does not cost the player the bonus.
  const int n = 2 * uds.SavedDiceResultMultiplier;
  uds.AddItem(E_ItemType::Dice, n);
  eng::RectTransform* from = nullptr;
  if (StageManager* sm = StageManager::Instance())
    if (IStageHud* hud = sm->GetUI())
      if (eng::GameObject* button = hud->GetBoostHud(E_BoostType::Boost_DiceMatch))
        from = button->GetComponent<eng::RectTransform>();
  IItemParticleSpawner* spawner = dynamic_cast<IItemParticleSpawner*>(itemParticles.TryGet());
  if (!spawner) spawner = UIParticleManager::Instance();
  co_await spawner->SpawnItemParticle(E_ItemType::Dice, n, from);
}

// ---- Shows

eng::Task<void> DiceManager::HandleDoubleEvent(int diceValueSum) {
  eng::Log::Info("[ActionQueueTest] HandleDoubleEvent started - sum: {0}", diceValueSum);
  co_await eng::Delay(DOUBLE_EVENT_DELAY_MS / 1000.0);
  // An empty function tells the show to insert no hide callback.
  const std::function<void()> noDiceHide;
  co_await ShowChanceAnimation(doubleParticle, doubleEffect, noDiceHide, true);
  eng::Log::Info("[ActionQueueTest] HandleDoubleEvent calling onDiceRollEnd");
  // Reached even if the show failed, because ShowChanceAnimation catches and logs its own
  // exceptions.
  onDiceRollEnd(diceValueSum, E_DiceEvent::Double);
}

eng::Task<void> DiceManager::HandleLuckyEvent() {
  eng::Log::Info("[ActionQueueTest] HandleLuckyEvent started");
  // The sum is taken now because the show ends with ResetDice, after which the faces no longer
  // show the result.
  const int sum = GetDiceValueSum();
  eng::Log::Info("[ActionQueueTest] HandleLuckyEvent - diceValueSum: {0}", sum);
  // The show inserts the callback into every die's sequence. The shared flag lets the first die to
  // reach it open the slot and makes the later calls, including the one after the show, do
  // nothing.
  auto shown = std::make_shared<bool>(false);
  eng::Ref<DiceManager> self(this);
  auto hide = [self, shown] {
    if (*shown) return;
    *shown = true;
    DiceManager* m = self.TryGet();
    if (!m) return;
    eng::Log::Info("[ActionQueueTest] Calling onLuckySlotShow");
    if (m->onLuckySlotShow) m->onLuckySlotShow();
  };
  // Passing false leaves the dimmed object active when the show ends, unlike for a Double.
  co_await ShowChanceAnimation(luckyParticle, luckyEffect, hide, false);
  // A show that ended before the dice shrank still shows the slot.
  hide();
  co_await eng::Delay(LUCKY_SLOT_DELAY_MS / 1000.0);
  eng::Log::Info("[ActionQueueTest] Calling onLuckySlotRun");
  if (onLuckySlotRun) onLuckySlotRun();
  eng::Log::Info("[ActionQueueTest] HandleLuckyEvent calling onDiceRollEnd with sum: {0}", sum);
  onDiceRollEnd(sum, E_DiceEvent::Lucky);
}

eng::Task<void> DiceManager::ShowChanceAnimation(eng::Ref<eng::GameObject> particle, eng::Ref<eng::GameObject> effect,
                                                 std::function<void()> onDiceHideCb, bool autoHideDimmed) {
  try {
    co_await MoveToCenter(particle, effect);
    co_await eng::Delay(0.35);
    eng::Vector3 back(0, 0, -1);
    // The axis points from the scene toward the viewer, so the tilt below looks like a lean within
    // the picture. Without a camera, the default assumes a view along +z.
    if (eng::Camera* cam = diceCamera.TryGet()) back = -cam->GetTransform().Forward();
    std::vector<eng::Task<void>> waits;
    int i = 0;
    for (const auto& ref : _rolledDice) {
      Dice* dice = ref.TryGet();
      if (!dice) continue;
      eng::Transform& t = dice->GetTransform();
      const eng::Vector3 p = t.Position();
      const eng::Quaternion r = t.Rotation();
      const float s = p.x < 0.f ? -1.f : 1.f;
      const eng::Quaternion tilted = glm::angleAxis(glm::radians(15.f * s), glm::normalize(back)) * r;
      // Staggers the dice: the first starts after 0.2 s, the second after 0.28 s, the third after
      // 0.36 s.
      const float interval = 0.2f + 0.08f * static_cast<float>(i);
      // Counted from the interval, the punch and tilt start at 0, the die turns back and slides
      // outward from 0.3, and the slide ends at 0.6, where the hide callback and the shrink begin.
      // The first die therefore calls back at 0.8 s and finishes at 1.2 s.
      eng::Sequence seq = eng::Tweens::NewSequence();
      seq.AppendInterval(interval);
      seq.Append(eng::Tweens::PunchScale(t, eng::Vector3(0.3f), 0.3f, 5, 0.5f));
      seq.Join(eng::Tweens::RotateQuaternion(t, tilted, 0.15f).SetEase(eng::Ease::OutQuad));
      seq.Append(eng::Tweens::RotateQuaternion(t, r, 0.15f).SetEase(eng::Ease::InQuad));
      seq.Join(eng::Tweens::Move(t, {p.x + 6.f * s, p.y, p.z}, 0.3f).SetEase(eng::Ease::OutBack, 1.5f));
      if (onDiceHideCb) seq.InsertCallback(interval + 0.6f, onDiceHideCb);
      seq.Insert(interval + 0.6f, eng::Tweens::Scale(t, eng::Vector3(0.5f), 0.4f).SetEase(eng::Ease::InBack));
      seq.SetTarget(t);
      waits.push_back(seq.AwaitCompletion());
      ++i;
    }
    if (autoHideDimmed && dimmed)
      if (auto* sprite = dimmed->GetComponent<eng::SpriteRenderer>()) {
        // The tween reads and writes through a Ref, so a sprite destroyed during the fade is
        // skipped.
        eng::Ref<eng::SpriteRenderer> sr(sprite);
        waits.push_back(eng::Tweens::Fade([sr] { return sr ? sr->GetColor() : eng::Color::Clear(); },
                                          [sr](eng::Color c) {
                                            if (sr) sr->SetColor(c);
                                          },
                                          0.f, 0.8f)
                            .SetDelay(0.2f)
                            .SetEase(eng::Ease::InQuad)
                            .SetTarget(*sprite)
                            .AwaitCompletion());
      }
    for (const auto& object : {particle, effect})
      if (eng::GameObject* go = object.TryGet())
        if (auto* sprite = go->GetComponent<eng::SpriteRenderer>()) {
          eng::Ref<eng::SpriteRenderer> sr(sprite);
          waits.push_back(eng::Tweens::Fade([sr] { return sr ? sr->GetColor() : eng::Color::Clear(); },
                                            [sr](eng::Color c) {
                                              if (sr) sr->SetColor(c);
                                            },
                                            0.f, 0.6f)
                              .SetDelay(0.3f)
                              .SetTarget(*sprite)
                              .AwaitCompletion());
        }
    // The dice and the fades run side by side and the show lasts as long as the slowest. With two
    // dice that is the second die, at 1.28 s.
    co_await eng::WhenAll(std::move(waits));
    if (eng::GameObject* go = effect.TryGet())
      if (auto* animator = go->GetComponent<eng::Animator>()) animator->Play("Hide");
    if (eng::GameObject* go = particle.TryGet()) go->SetActive(false);
    if (autoHideDimmed && dimmed) dimmed->SetActive(false);
    // Parks the dice and brings them back from the shrunken 0.5 to their normal scale.
    ResetDice();
  } catch (...) {
    eng::LogFailure("[DiceManager] Error in ShowChanceAnimation: ");
  }
}

eng::Task<void> DiceManager::MoveToCenter(eng::Ref<eng::GameObject> particle, eng::Ref<eng::GameObject> effect) {
  std::vector<Dice*> dice;
  for (const auto& ref : _rolledDice)
    if (Dice* d = ref.TryGet()) dice.push_back(d);
  const size_t n = dice.size();
  if (n == 0) co_return;
  std::vector<eng::Task<void>> moves;
  for (size_t i = 0; i < n; ++i) {
    eng::Transform& t = dice[i]->GetTransform();
    // Lays the dice in a row centred on x = 0 with 2.5 between neighbours: two dice stand at -1.25
    // and 1.25, three at -2.5, 0 and 2.5.
    const float x = static_cast<float>(i) * 2.5f - static_cast<float>(n - 1) * 2.5f * 0.5f;
    moves.push_back(eng::Tweens::Move(t, {x, 10.f, 0.f}, 0.35f).SetEase(eng::Ease::OutQuad).AwaitCompletion());
    const eng::Quaternion face =
        GetRotation_FaceTopTowardCamera(dice[i], diceCamera.TryGet(), InPlaneAxis::CameraUp, 90.f, {});
    moves.push_back(eng::Tweens::RotateQuaternion(t, face, 0.35f).SetEase(eng::Ease::OutQuad).AwaitCompletion());
  }
  if (eng::GameObject* backdrop = dimmed.TryGet()) {
    backdrop->SetActive(true);
    if (auto* sprite = backdrop->GetComponent<eng::SpriteRenderer>()) {
      sprite->SetColor(eng::Color(0.f, 0.f, 0.f, 0.f));
      eng::Ref<eng::SpriteRenderer> sr(sprite);
      // This fade is not added to moves: it takes 0.5 s against their 0.35 s and goes on while the
      // dice grow.
      eng::Tweens::Fade([sr] { return sr ? sr->GetColor() : eng::Color::Clear(); },
                        [sr](eng::Color c) {
                          if (sr) sr->SetColor(c);
                        },
                        0.8627451f, 0.5f)
          .SetTarget(*sprite);
    }
  }
  co_await eng::WhenAll(std::move(moves));
  if (eng::GameObject* go = particle.TryGet()) go->SetActive(true);
  if (eng::GameObject* go = effect.TryGet()) go->SetActive(true);
  std::vector<eng::Task<void>> grows;
  for (Dice* d : dice) {
    if (!d->IsAlive()) continue;
    eng::Transform& t = d->GetTransform();
    eng::Sequence seq = eng::Tweens::NewSequence();
    // Grows past the final size to 2.5 and settles at 2.
    seq.Append(eng::Tweens::Scale(t, eng::Vector3(2.5f), 0.2f).SetEase(eng::Ease::OutQuad));
    seq.Append(eng::Tweens::Scale(t, eng::Vector3(2.f), 0.15f).SetEase(eng::Ease::InOutQuad));
    seq.SetTarget(t);
    grows.push_back(seq.AwaitCompletion());
  }
  co_await eng::WhenAll(std::move(grows));
}

eng::Quaternion DiceManager::GetRotation_FaceTopTowardCamera(const Dice* dice, const eng::Camera* cam, InPlaneAxis axis,
                                                             float globalOffsetDeg,
                                                             const std::function<float(int)>& perFaceOffsetDeg) {
  const eng::Quaternion identity(1, 0, 0, 0);
  // The result is a world rotation for the die that turns its upper face to the camera and then
  // rolls it about the view axis to a fixed angle. Without a die, camera, graphic or faces it is
  // the identity.
  if (!dice || !cam) return identity;
  const Valtrune::DiceGraphic* graphic = dice->GetDiceGraphic();
  if (!graphic || dice->faceMap.Faces().empty()) return identity;
  const eng::Transform& gt = graphic->GetTransform();
  const int f = dice->faceMap.FaceLookingUp(gt.LocalToWorldMatrix());
  const eng::Vector3 d = NormalizedOrZero(dice->faceMap.GetFace(f).faceDirection);
  const eng::Quaternion rd = dice->GetTransform().Rotation();
  const eng::Quaternion rg = gt.LocalRotation();
  // The face direction is given in the graphic's space, so it passes through the graphic's local
  // rotation and then the die's. Only the die's rotation is changed later, which is why rd and rg
  // are kept apart.
  const eng::Vector3 w = (rd * rg) * d;
  const eng::Transform& ct = cam->GetTransform();
  const eng::Vector3 forward = ct.Forward();
  const eng::Vector3 c = -forward;
  const eng::Quaternion q1 = FromToRotation(NormalizedOrZero(w), c);

  eng::Vector3 r = ProjectOnPlane(axis == InPlaneAxis::CameraRight ? ct.Right() : ct.Up(), forward);
  // If the chosen camera axis has nothing left in the view plane, the world's up direction takes
  // its place.
  if (glm::dot(r, r) < 0.000001f) r = ProjectOnPlane(eng::Vector3(0, 1, 0), forward);
  r = NormalizedOrZero(r);

  // A direction lying in the face serves as the mark whose angle is measured. For a face along Y
  // the first cross product vanishes, so X is used: d = (0, 1, 0) gives (0, 0, -1).
  eng::Vector3 t0 = glm::cross(d, eng::Vector3(0, 1, 0));
  if (glm::dot(t0, t0) < 0.0001f) t0 = glm::cross(d, eng::Vector3(1, 0, 0));
  t0 = NormalizedOrZero(t0);

  const eng::Quaternion r1 = q1 * rd;
  const eng::Vector3 t = NormalizedOrZero(ProjectOnPlane((r1 * rg) * t0, forward));
  // Rounding can push the dot product of two unit vectors slightly past 1, for which acos would
  // return NaN.
  const float cosine = std::clamp(glm::dot(t, r), -1.f, 1.f);
  float a = std::acos(cosine) * eng::math::kRad2Deg;
  // acos only yields 0 to 180 degrees; the cross product tells on which side of t the reference
  // lies, and so the direction of the turn.
  if (glm::dot(c, glm::cross(t, r)) < 0.f) a = -a;
  const float offset = a + globalOffsetDeg + (perFaceOffsetDeg ? perFaceOffsetDeg(f) : 0.f);
  // Turning about c leaves the face pointing at the camera, so this roll does not undo the first
  // rotation.
  return glm::angleAxis(glm::radians(offset), c) * r1;
}

// ---- Fade, parking and look

eng::Task<void> DiceManager::StartDiceDisappearAnimation() {
  // Ends an earlier fade first, so its sequences and this one's never share the list.
  CancelDisappearAnimation();
  auto cts = std::make_shared<eng::CancellationTokenSource>();
  _disappearAnimationCts = cts;
  const eng::CancellationToken token = cts->Token();
  try {
    co_await eng::Delay(DICE_DISAPPEAR_DELAY, token);
    std::vector<eng::Task<void>> fades;
    for (const auto& ref : diceList) {
      Dice* dice = ref.TryGet();
      if (!dice) continue;
      Valtrune::DiceGraphic* graphic = dice->GetDiceGraphic();
      auto* renderer = graphic ? graphic->GetGameObject().GetComponent<eng::MeshRenderer>() : nullptr;
      if (!renderer) continue;
      eng::MaterialPtr fade;
      try {
        const int key = dice->InstanceId();
        // The original is stored only the first time. A later fade could otherwise find a faded
        // copy on the renderer and record that as the original.
        if (!_originalMaterials.count(key) && renderer->SharedMaterial())
          _originalMaterials[key] = renderer->SharedMaterial();
        if (auto it = _originalMaterials.find(key); it != _originalMaterials.end() && it->second) {
          // Each die fades its own copy, so the alpha of the shared material, and of whatever else
          // uses it, stays unchanged.
          fade = std::make_shared<eng::Material>(*it->second);
          renderer->SetMaterial(fade);
        }
      } catch (...) {
        eng::WarnFailure("[DiceManager] Error in disappear animation setup: ");
        continue;
      }
      if (!fade) continue;
      eng::Transform& t = dice->GetTransform();
      eng::Color clear = fade->GetColor();
      clear.a = 0.f;
      eng::Sequence seq = eng::Tweens::NewSequence();
      seq.Append(eng::Tweens::To([fade] { return fade->GetColor(); }, [fade](eng::Color c) { fade->SetColor(c); },
                                 clear, DICE_DISAPPEAR_DURATION)
                     .SetEase(eng::Ease::InQuad));
      seq.Join(eng::Tweens::Scale(t, eng::Vector3(0.f), DICE_DISAPPEAR_DURATION).SetEase(eng::Ease::InBack));
      seq.Join(eng::Tweens::Move(t, t.Position() - eng::Vector3(0.f, 0.3f, 0.f), DICE_DISAPPEAR_DURATION)
                   .SetEase(eng::Ease::InQuad));
      seq.SetTarget(t);
      _activeDisappearSequences.push_back(seq);
      fades.push_back(seq.AwaitCompletion());
    }
    co_await eng::WhenAll(std::move(fades));
    // Killing the sequences may let the wait above finish normally. This check keeps a cancelled
    // fade from going on to reset dice that a new roll may already be using.
    token.ThrowIfCancellationRequested();
    _activeDisappearSequences.clear();
    ResetDice();
  } catch (const eng::OperationCanceled&) {
    // If a newer fade has stored its own source, the list holds that fade's sequences and must be
    // left alone.
    if (_disappearAnimationCts == cts || !_disappearAnimationCts) _activeDisappearSequences.clear();
  } catch (...) {
    eng::LogFailure("[DiceManager] Error in StartDiceDisappearAnimation: ");
  }
}

void DiceManager::CancelDisappearAnimation() {
  if (_disappearAnimationCts) {
    // The source is moved out of the member before Cancel, since cancelling may resume the waiting
    // fade at once, and that code looks at the member. The list of sequences is emptied before the
    // kills in the same way.
    std::shared_ptr<eng::CancellationTokenSource> cts = std::move(_disappearAnimationCts);
    _disappearAnimationCts.reset();
    cts->Cancel();
  }
  std::vector<eng::Sequence> running = std::move(_activeDisappearSequences);
  _activeDisappearSequences.clear();
  for (const eng::Sequence& seq : running)
    if (seq.IsActive()) seq.Kill();
  for (const auto& ref : diceList)
    if (Dice* dice = ref.TryGet()) {
      eng::Tweens::KillAll(dice->GetTransform());
      eng::Tweens::KillAll(dice->GetGameObject());
    }
}

void DiceManager::ResetDice() {
  CancelDisappearAnimation();
  for (const auto& ref : diceList) {
    Dice* dice = ref.TryGet();
    if (!dice) continue;
    // Tweens have to be dead before the die is scaled and parked, or they would go on writing to
    // its transform.
    eng::Tweens::KillAll(dice->GetTransform());
    MakeReady(*dice);
    dice->GetTransform().SetRotation(RandomRotation());
    dice->TeleportDice(PARK_POSITION, dice->GetTransform().Rotation(), true);
    MakeReady(*dice);
  }
  RestoreDiceState();
}

void DiceManager::RestoreDiceState() {
  for (const auto& ref : diceList) {
    Dice* dice = ref.TryGet();
    if (!dice) continue;
    try {
      Valtrune::DiceGraphic* graphic = dice->GetDiceGraphic();
      auto* renderer = graphic ? graphic->GetGameObject().GetComponent<eng::MeshRenderer>() : nullptr;
      if (!renderer) continue;
      // A die that has never faded has no entry and keeps the material it has.
      if (auto it = _originalMaterials.find(dice->InstanceId()); it != _originalMaterials.end() && it->second)
        renderer->SetSharedMaterial(it->second);
      dice->GetTransform().SetLocalScale(eng::Vector3(DICE_SCALE));
    } catch (...) {
      // The exception is caught per die, so one failure does not stop the others from being
      // restored.
      eng::WarnFailure("[DiceManager] Error restoring dice state: ");
    }
  }
}

// ---- Haptics

void DiceManager::OnDiceFaceChanged(int) {
  const double now = eng::Time::Scaled();
  // All dice share one cooldown. With 0.075 s, a face change at 1.00 s plays, one at 1.05 s is
  // dropped and one at 1.08 s plays again; a dropped change does not restart the wait.
  if (now - _lastHapticTime + kHapticSlack < HAPTIC_COOLDOWN) return;
  _lastHapticTime = now;
  PlayDiceCollisionHaptic();
}

void DiceManager::PlayDiceCollisionHaptic() { PlatformHapticPlayer::PlayHapticFile(HAPTIC_FILE, HAPTIC_INTENSITY); }
