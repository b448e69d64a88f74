#pragma once
// The egg drop's popup "Popup_Event_EggDrop": nine chickens in a small 3D farm that the panel's
// "FarmImage" renders through its own camera. A tap on a chicken not yet tapped in this flock
// costs one Event_EggDrop item (through the item store's subtraction; a refused spend ignores the
// tap, none left opens the lack-item popup): the chicken hops and walks off, and 120 ms later an
// egg (rainbow with chance 0.7, else the chicken's colour) pops out where it stood, flies to its
// colour's view and is counted by Event_EggDropUtils, which pays a colour's reward at its need.
// While a tap that completes a reward plays out (until 3 s after its egg is counted) taps are
// ignored. When the ninth chicken has left, the flock comes back and the tapped list is cleared.
// An egg whose flight fails (a view or the popup gone) is still counted. Without an egg-drop
// record taps are ignored.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "game/minigames/Event_EggDropUtils.h"
#include "game/ui/PopupRoot.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class RectTransform;
class Text;
class Transform;
}  // namespace eng
class Event_EggDropChickenClickDetector;
class Event_EggDropRainbowRewardView;
class Event_EggDropRewardView;
class Event_EggDropRewardViewRoot;

class Event_EggDropPopup : public PopupRoot {
 public:
  ENG_CLONEABLE(Event_EggDropPopup)
  static constexpr int TOTAL_CHICKEN_COUNT = 9;
  static constexpr float RAINBOW_CHANCE = 0.7f;
  static constexpr double EGG_DELAY_SECONDS = 0.12;
  static constexpr double REWARD_LOCK_SECONDS = 3.0;
  static constexpr const char* CONTAINER_PREFIX = "ChickenContainer";
  static constexpr const char* MUSIC = "bgm_event_eggfarm";
  // Where the farm (the parent of `chickenGroup`) stands in the world, at scale 1, whatever the
  // popup's canvas does: far from every other camera's view.
  static constexpr eng::Vector3 FARM_ORIGIN{0.f, -5000.f, 0.f};

  struct TransformState {
    eng::Vector3 localPosition{0.f};
    eng::Quaternion localRotation{1.f, 0.f, 0.f, 0.f};
    eng::Vector3 localScale{1.f};
  };
  struct ChickenContainerState {
    TransformState containerTransform;
    std::optional<TransformState> chickenTransform;
    std::optional<TransformState> shadowTransform;
    bool arrowActive = false;
  };

  Event_EggDropPopup() = default;
  Event_EggDropPopup(const Event_EggDropPopup& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::Text> leftTimeText;
  eng::Ref<Event_EggDropRewardView> redEggView, blueEggView, purpleEggView;
  eng::Ref<Event_EggDropRainbowRewardView> rainbowEggView;
  eng::Ref<Event_EggDropChickenClickDetector> chickenClickDetector;
  eng::Ref<eng::GameObject> eggRed, eggBlue, eggPurple, eggRainbow;
  eng::Ref<eng::Transform> chickenGroup;
  eng::Ref<eng::Text> myItemCountText;

  void OnClickChicken(eng::GameObject& chickenObj);
  // The target's world position as a local point of the source's parent rectangle, through the
  // popup canvas's camera; (0, 0) when that fails.
  eng::Vector2 ConvertWorldToLocalPosition(const eng::RectTransform& sourceRect,
                                           const eng::RectTransform& targetRect) const;

  bool IsResetting() const { return isResetting; }
  bool IsProcessingReward() const { return isProcessingReward; }
  int PendingAnimationCount() const { return pendingAnimationCount; }
  // Eggs of a pool (template first).
  const std::vector<eng::Ref<eng::GameObject>>& Pool(E_EggType type) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void PlaceFarm();
  std::vector<eng::Ref<eng::GameObject>>& PoolOf(E_EggType type);
  eng::GameObject* TakeEgg(E_EggType pool);
  static E_EggType ColourOfName(const std::string& name);
  Event_EggDropRewardViewRoot* ViewOf(E_EggType colour) const;
  void ReturnAllEggs();
  void UpdateLeftTime();
  void OnWalkEnded();
  eng::Task<void> ResetFlockAsync();
  // The egg's flight; a free flow over references, so that the egg is counted even when the popup
  // goes away meanwhile.
  static eng::Task<void> PlayEggAsync(eng::Ref<Event_EggDropPopup> popup, eng::Ref<eng::GameObject> egg,
                                      eng::Vector3 chickenPosition, E_EggType colour);

  std::vector<eng::Ref<eng::GameObject>> eggRedPool, eggBluePool, eggPurplePool, eggRainbowPool;
  std::map<int, eng::Vector3> eggOriginalScales;  // by instance id
  std::map<std::string, ChickenContainerState> chickenInitialStates;
  bool isResetting = false;
  int pendingAnimationCount = 0;
  bool isProcessingReward = false;
  eng::Subscription countSubscription_;
  eng::Subscription timer_;
};
