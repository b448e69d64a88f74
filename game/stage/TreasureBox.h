#pragma once
// The treasure box a broken block leaves: filled by the block (coins in 10 pickups, event items
// and dice of gold blocks, a shield by chance or by the first-shield tutorial), it rises out of
// the ground with a spin and a puff, bounces, plays "Open", and at the opening's animation event
// "OnOpen" spills its content as pickups in a fixed order (coins in a fountain, event items, dice,
// the shield); then it shrinks into the ground and deactivates itself, which returns it to the
// scene's pool. The rise is cancelled by disabling the box or by a new Initialize; the spill is
// not cancellable. A box whose "OnOpen" has not come 2 s after "Open" started spills anyway, once.
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/LargeNumber.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Animator;
class BoxCollider;
class GameObject;
class Transform;
}  // namespace eng

class AnimEvent;

class TreasureBox : public eng::Component {
 public:
  static constexpr const char* KEY = "Stage_TreasureBox";
  static constexpr const char* IDLE_STATE = "Idle";
  static constexpr const char* OPEN_STATE = "Open";
  static constexpr const char* OPEN_EVENT = "OnOpen";
  static constexpr const char* EFFECT_KEY = "Fx_ItemMerge_ingame";
  static constexpr float RISE_HEIGHT = 3.3f;
  static constexpr double OPEN_EVENT_TIMEOUT = 2.0;
  static constexpr double OPEN_EVENT_TIME = 0.3;
  static constexpr int MAX_SPILL_GROUPS = 5;

  // ---- Editor values of the box asset
  eng::Ref<eng::Animator> animator;
  eng::Ref<AnimEvent> animEvent;
  eng::Ref<eng::BoxCollider> boxCollider;

  // The box asset: animator ("Idle", "Open" raising "OnOpen"), the event relay, a trigger box
  // collider and the model.
  static eng::GameObject& Build(eng::Transform* parent);

  void Initialize(const LargeNumber& coinAmount, int count);
  void AddEventItem(const std::string& eventKey, int count);
  void AddDice(int count);
  // The opening's animation event.
  void OnOpen();

  // The spill direction (x, z) towards `preferredAngle` degrees: in the top block's frame, scaled
  // to 0.3 and clamped into its safe area ((0, 0) outside it); (cos, sin) x 0.6 without ground.
  eng::Vector2 CalculateSafeHorizontalSpread(float preferredAngle, std::optional<eng::Vector3> dropPosition) const;

  const LargeNumber& TotalCoinAmount() const { return totalCoinAmount; }
  int CoinCount() const { return coinCount; }
  int DiceCount() const { return diceCount; }
  bool ShouldDropShield() const { return shouldDropShield; }
  bool IsOpening() const { return isOpening; }
  const std::vector<std::pair<std::string, int>>& EventItemsToDrop() const { return eventItemsToDrop; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Task<void> SpawnFromGround(eng::CancellationToken cancellationToken);
  eng::Task<void> ReturnEffectToPool(eng::Ref<eng::GameObject> effectObj, double delay);
  void OpenAndDropCoins();
  eng::Task<void> OpenEventWatchdog(int openRun);
  void StartSpill();
  eng::Task<void> DropAndDeactivate();
  eng::Task<void> FadeOutAndDisappear();
  eng::Task<void> DropCoinsLikeFountain();
  eng::Task<void> DropEventItems();
  eng::Task<void> DropDice();
  eng::Task<void> DropShield();
  // Throws one pickup and sets its velocity; the pickup, or none.
  eng::Task<eng::GameObject*> Throw(std::string key, eng::Vector3 point, LargeNumber value,
                                    eng::Ref<eng::GameObject> target, eng::Vector3 velocity);
  void ResetAnimator();
  void RegisterOpenCallback();
  void CancelRise();
  static eng::Task<void> ShortPause();

  LargeNumber totalCoinAmount = LargeNumber::Zero();
  int coinCount = 10;
  eng::Vector3 originalScale{1.f};
  std::vector<std::pair<std::string, int>> eventItemsToDrop;
  int diceCount = 0;
  bool shouldDropShield = false;
  bool isOpening = false;
  std::optional<eng::CancellationTokenSource> spawnCancellationTokenSource;
  // The current opening: its number and whether its spill has started.
  int openRun = 0;
  bool spillStarted = false;
  // The relay that holds this box's "OnOpen" callback.
  eng::Ref<AnimEvent> openCallbackRelay;
};
