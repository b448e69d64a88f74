#pragma once
// The stage scene's manager of the dice. It creates the dice when the stage is prepared and, for
// every roll, chooses the event and the faces (a weighted draw with a pity rule and the Lucky Roll
// booster, unless the onboarding, a tester or a test queue fixes the faces), throws the dice so
// that they land on them, waits for the dice it threw, reads the result from the faces shown and
// reports it: at once for a plain roll (the dice then fade away), after a show for a Double, and
// for a Lucky after a show during which the Lucky slot is shown, then started.
//
// Every throw reports exactly once: a die that cannot be made ready is skipped, a roll with no
// die thrown reports (0, None) at once, and a failure in the end handling or a show is logged and
// still reports (a Lucky roll shows and starts the slot first, each once).
#include "engine/core/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/render/Material.h"
#include "engine/tween/Sequence.h"
#include "game/core/E_DiceEvent.h"
#include "game/core/SceneSingleton.h"
#include "game/stage/IStageDice.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
class Camera;
class Engine;
class GameObject;
class Transform;
}  // namespace eng
namespace Valtrune {
class Dice;
}

class DiceManager : public SceneSingleton<DiceManager>, public IStageDice {
 public:
  static constexpr const char* NAME = "DiceManager";
  static constexpr const char* DICE_ASSET = "DefaultDice";
  static constexpr int DOUBLE_EVENT_DELAY_MS = 150;
  static constexpr int LUCKY_SLOT_DELAY_MS = 750;
  static constexpr float HAPTIC_COOLDOWN = 0.075f;
  static constexpr float DICE_DISAPPEAR_DELAY = 0.75f;
  static constexpr float DICE_DISAPPEAR_DURATION = 0.25f;
  static constexpr float DICE_SCALE = 1.35f;
  static constexpr const char* HAPTIC_FILE = "Dice/collision";
  static constexpr float HAPTIC_INTENSITY = 0.125f;
  static inline const eng::Vector3 PARK_POSITION{0.f, 0.f, -40.f};

  enum class InPlaneAxis { CameraUp = 0, CameraRight = 1 };

  // The tester's fixed faces: kept for the life of the engine, shared by every manager.
  struct FixedDice {
    explicit FixedDice(eng::Engine&) {}
    int fixedDice1Value = 0;
    int fixedDice2Value = 0;
  };

  // ---- Scene objects
  eng::Ref<eng::Camera> diceCamera;
  eng::Ref<eng::GameObject> dimmed;
  eng::Ref<eng::GameObject> doubleParticle, doubleEffect;
  eng::Ref<eng::GameObject> luckyParticle, luckyEffect;
  eng::Ref<eng::GameObject> leftWall, rightWall, backWall, frontWall;
  eng::Ref<eng::GameObject> floorWall;
  // Flies the DiceMatch bonus (an IItemParticleSpawner); the flying-icon service when unset.
  eng::Ref<eng::Component> itemParticles;

  // ---- Choice
  std::deque<std::pair<int, int>> testDiceSums;
  std::deque<E_DiceEvent> testDiceEvents;
  int rollEndCount = 0;
  std::vector<eng::Ref<Valtrune::Dice>> diceList;
  std::vector<int> diceValueList;
  int luckyPityCount = 0;

  // ---- IStageDice
  eng::Task<void> InitDice(int count) override;
  void RollDice(EndCallback endCb, Callback luckySlotShowCb, Callback luckySlotRunCb) override;

  // ---- Choice of the roll
  E_DiceEvent GetRandomDiceEvent();
  int GetLuckyPityThreshold() const;
  // The event that a draw r in 0..9999 hits in the working table (with or without Lucky Roll).
  static E_DiceEvent EventForDraw(int r, bool luckyRollBoost);
  std::vector<int> GenerateRandomDiceValues(E_DiceEvent diceEvent) const;
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
      const int j = eng::Random::Range(0, i + 1);
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }
  void SetFixedDiceValues(int dice1, int dice2);
  std::pair<int, int> GetFixedDiceValues() const;
  int GetDiceValueSum() const;
  E_DiceEvent GetCurrentDiceEvent() const;
  E_DiceEvent LastDiceEvent() const { return _currentDiceEvent; }

  // ---- Throw and presentation
  void ResetDice();
  void RestoreDiceState();
  eng::Task<void> StartDiceDisappearAnimation();
  void CancelDisappearAnimation();
  void OnSingleDiceRollEnd(int faceValue);
  void OnDiceFaceChanged(int newFaceValue);
  void PlayDiceCollisionHaptic();
  eng::Task<void> HandleDoubleEvent(int diceValueSum);
  eng::Task<void> HandleLuckyEvent();
  eng::Task<void> ShowChanceAnimation(eng::Ref<eng::GameObject> particle, eng::Ref<eng::GameObject> effect,
                                      std::function<void()> onDiceHideCb, bool autoHideDimmed);
  eng::Task<void> MoveToCenter(eng::Ref<eng::GameObject> particle, eng::Ref<eng::GameObject> effect);
  static eng::Quaternion GetRotation_FaceTopTowardCamera(const Valtrune::Dice* dice, const eng::Camera* cam,
                                                         InPlaneAxis axis, float globalOffsetDeg,
                                                         const std::function<float(int)>& perFaceOffsetDeg);
  eng::GameObject* GetDimmed() const { return dimmed.TryGet(); }
  // The dice thrown by the current roll.
  const std::vector<eng::Ref<Valtrune::Dice>>& RolledDice() const { return _rolledDice; }

 protected:
  void OnSingletonDestroy() override;

 private:
  static void MakeReady(Valtrune::Dice& dice);
  static eng::Quaternion RandomRotation();
  std::vector<int> ChooseFaces(E_DiceEvent diceEvent);
  eng::Task<void> HandleRollEndAsync(int faceValue);
  eng::Task<void> GrantDiceMatchAsync();
  // The end handling failed or ended without a report: report now, each callback once.
  void ReportAfterFailure(int sum, E_DiceEvent diceEvent);

  EndCallback onDiceRollEnd;
  Callback onLuckySlotShow, onLuckySlotRun;
  std::shared_ptr<bool> _reported;
  std::vector<eng::Ref<Valtrune::Dice>> _rolledDice;
  double _lastHapticTime = -1.0e9;
  E_DiceEvent _currentDiceEvent = E_DiceEvent::None;
  std::shared_ptr<eng::CancellationTokenSource> _disappearAnimationCts;
  std::map<int, eng::MaterialPtr> _originalMaterials;  // die id -> the graphic's own material
  std::vector<eng::Sequence> _activeDisappearSequences;
};
