/*
 * Runs the shield from hidden, through its pop-in, to a heap of loose pieces. Awake must come
 * first, since it stores the scale that Activate grows back to from zero. Deactivate only starts
 * the shatter coroutine, which swaps the models and frees the pieces one at a time. BrokeShield is
 * separate and only switches the collider off.
 */
#include "game/raids/Shield.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Draws points in the cube around the sphere until one falls inside, which keeps the spread even.
// (0.5, 0.5, 0.5) has a squared length of 0.75 and is kept; (0.9, 0.9, 0) has 1.62 and is drawn
// again.
eng::Vector3 InsideUnitSphere() {
  for (;;) {
    const eng::Vector3 p(eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

// The height of the centre of the piece's collider bounds, when it has a collider.
std::optional<float> PieceHeight(const eng::Ref<eng::Rigidbody>& piece) {
  const eng::Rigidbody* body = piece.TryGet();
  const auto* collider = body ? body->GetGameObject().GetComponent<eng::Collider>() : nullptr;
  if (!collider) return std::nullopt;
  return collider->GetBounds().center.y;
}

}  // namespace

void Shield::Awake() {
  col = GetGameObject().GetComponent<eng::Collider>();
  originalScale = GetTransform().LocalScale();
  GetGameObject().SetActive(false);
}

void Shield::Activate() {
  GetGameObject().SetActive(true);
  GetTransform().SetLocalScale(eng::Vector3(0.f));
  eng::Tweens::Scale(GetTransform(), originalScale, POP_SECONDS).SetEase(eng::Ease::OutBack);
}

void Shield::Deactivate() { ShatterAsync().Forget(); }

void Shield::BrokeShield() {
  if (eng::Collider* c = col.TryGet()) c->SetEnabled(false);
}

eng::Task<void> Shield::ShatterAsync() {
  eng::Ref<Shield> self(this);
  try {
    co_await eng::Delay(SHATTER_DELAY_SECONDS);
    // The shield may have been destroyed during the delay.
    if (!self.TryGet()) co_return;
    if (eng::GameObject* model = shieldModel.TryGet()) model->SetActive(false);
    if (eng::GameObject* broken = brokenModel.TryGet()) broken->SetActive(true);
    std::vector<eng::Ref<eng::Rigidbody>> pieces = pieceList;
    // A piece without a collider compares equal to any other, so the order is only partly
    // given: the pieces with colliders go lowest first, each other piece keeps its place.
    std::vector<std::pair<float, std::size_t>> keyed;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (const std::optional<float> y = PieceHeight(pieces[i])) keyed.emplace_back(*y, i);
    std::vector<std::size_t> slots;
    // The slots are noted before the sort changes the order. With heights 2, none and 1, the slots
    // are 0 and 2; piece 2 goes to slot 0, piece 0 to slot 2, and piece 1 stays.
    for (const auto& [y, i] : keyed) slots.push_back(i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<eng::Ref<eng::Rigidbody>> sorted = pieces;
    for (std::size_t k = 0; k < slots.size(); ++k) sorted[slots[k]] = pieces[keyed[k].second];
    for (const eng::Ref<eng::Rigidbody>& ref : sorted) {
      if (!self.TryGet()) co_return;
      eng::Rigidbody* piece = ref.TryGet();
      if (!piece) continue;
      // Has to come before the push, because a kinematic body does not react to forces.
      piece->SetIsKinematic(false);
      // The random part tilts the push by less than 15 degrees from straight down. Dividing by the
      // length then gives each piece the same strength.
      eng::Vector3 d = eng::Vector3(0.f, -1.f, 0.f) + InsideUnitSphere() * 0.25f;
      const float length = glm::length(d);
      d = length > 0.00001f ? d / length : eng::Vector3(0.f);
      piece->AddForce(d * PIECE_IMPULSE, eng::ForceMode::Impulse);
      piece->AddTorque(InsideUnitSphere() * PIECE_TORQUE, eng::ForceMode::Impulse);
      co_await eng::Delay(eng::Random::Range(25, 50) / 1000.0);
    }
  } catch (...) {
    // The task is not awaited, so an exception is logged here instead of reaching a caller.
    eng::LogFailure("[Shield] Shatter failed: ");
  }
}
