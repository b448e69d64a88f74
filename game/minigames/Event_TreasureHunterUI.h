#pragma once
// The treasure hunter scene's HUD: the player's count of the event item, the cycle's progress bar
// (a quarter per reward paid, the full bar while the bonus shows) with its four reward icons and
// check marks, the level text "Level <color=#5f4229>{n}/4</color>", the time left of the instance
// (every second) and the exit button, which puts the stage's music back and leaves the scene.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"

#include <memory>
#include <vector>

namespace eng {
class Button;
class Slider;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class EventData;
}
class Item_Article;

class Event_TreasureHunterUI : public eng::Component {
 public:
  ENG_CLONEABLE(Event_TreasureHunterUI)
  static constexpr const char* NAME = "Event_TreasureHunterUI";
  static constexpr int MAX_PROGRESS = 4;
  static constexpr float BAR_SECONDS = 0.6f;

  Event_TreasureHunterUI() = default;
  Event_TreasureHunterUI(const Event_TreasureHunterUI& other) : eng::Component(other) {}
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::Text> myItemCountText;
  eng::Ref<eng::Text> rewardCountText;
  eng::Ref<eng::Text> leftTimeText;
  eng::Ref<eng::Slider> progressSlider;
  std::vector<eng::Ref<eng::GameObject>> rewardContainerList;
  std::vector<eng::Ref<Item_Article>> rewardIconList;
  std::vector<eng::Ref<eng::GameObject>> checkIconList;
  eng::Ref<eng::Button> exitButton;

  void UpdateProgressImmediate(int progressCount);
  eng::Task<void> UpdateProgressAsync(int progressCount);
  void SetupRewardIcons();
  void SetupRewardIconPositions();
  void UpdateRewardCountText();
  void UpdateCheckIcons(int progressCount, bool withAnimation);
  void UpdateLeftTime(const GameData::EventData& eventData);
  static eng::Task<void> AnimateRewardIconScale(eng::Transform& icon);
  void AnimateCheckIconAppear(eng::Transform& check);
  void OnClickExit();
  void ResetProgress();
  int GetCurrentProgress() const { return currentProgressCount; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static eng::Task<void> PlayProgress(eng::Ref<Event_TreasureHunterUI> self, int progress);

  int currentProgressCount = 0;
  eng::Subscription countSubscription_;
  eng::Subscription timer_;
};
