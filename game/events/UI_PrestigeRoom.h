#pragma once
// The prestige room's HUD (scene "Event_PrestigeRoomScene", object "RoomCanvas/UI_PrestigeRoom"):
// the medal count, the time left of the rank event, the next grade's cost, first place's rewards
// at the next grade and the backdrop of the player's grade. A grade-up shows the old grade's
// backdrop, and 1.5 s later the "GradeUp" state, whose event "OnUpgradeBg" brings in the new one.
// The exit button pops the scene stack.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
class Image;
class Scene;
class Text;
}  // namespace eng
class Item_Article;

class UI_PrestigeRoom : public eng::Component {
 public:
  static constexpr const char* SCENE_NAME = "Event_PrestigeRoomScene";
  static constexpr const char* GRADE_UP_STATE = "GradeUp";
  static constexpr const char* UPGRADE_BG_EVENT = "OnUpgradeBg";
  static constexpr double GRADE_UP_DELAY_SECONDS = 1.5;
  static constexpr double GRADE_UP_SECONDS = 1.2;
  static constexpr int GRADE_BACKGROUNDS = 6;
  // The room wears the badge of the shipped rank race.
  static constexpr const char* BADGE_EVENT_KEY = "Event_PrestigeClub";

  eng::Ref<eng::Text> coinCountText;
  eng::Ref<eng::Text> leftTimeText;
  eng::Ref<eng::Text> nextDescText;
  std::vector<eng::SpritePtr> bgList;
  eng::Ref<eng::Image> bgImage;
  std::vector<eng::Ref<Item_Article>> rewardList;
  eng::Ref<eng::Animator> animator;
  int upgradeOldGrade = -1;

  void UpdateUI();
  void UpdateLeftTime();
  void SetLeftTimeText(const std::string& text);
  // Returns at once; the grade-up runs on.
  void PlayGradeUpAnimation(int oldGrade);
  void OnUpgradeBg();
  void OnClickExit();

  // The room scene: a camera, "RoomCanvas" with "UI_PrestigeRoom" and its widgets.
  static void BuildScene(eng::Scene& scene);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowBackground(int grade);

  eng::Subscription timer_;
  int animationListener_ = -1;
};
