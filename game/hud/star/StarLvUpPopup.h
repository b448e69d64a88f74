#pragma once
// The star level-up popup ("PopupStarLvUp"): a big star that, once the caller asks, flies into its
// slot on the star reward track, spinning twice and shrinking to nothing in 0.75 s. Its "Show"
// animation raises "OnShowEnd" through the popup's AnimEvent; the order of what follows belongs
// to the caller (the upgrade popup). Over a slowly turning glow it shows a title, the new star
// count on the star (it flies with it), "Level N" and the bonus this level reaches.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/ui/PopupRoot.h"

#include <functional>

namespace eng {
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

class StarLvUpPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupStarLvUp";
  static constexpr const char* SHOW_END_CALLBACK = "OnShowEnd";
  static constexpr float MOVE_SECONDS = 0.75f;
  static constexpr double SHOW_SECONDS = 1.0;
  static constexpr const char* STAR_ART = "star_levelup";
  static constexpr const char* BURST_ART = "star_levelup_burst";
  static constexpr const char* TITLE_TERM = "Popup/Popup_StarLvUp_Title";
  static constexpr const char* LEVEL_TERM = "Popup/Popup_StarLvUp_Level";

  eng::Ref<eng::GameObject> starObj;
  eng::Ref<eng::Canvas> particleCanvas;
  // The texts and the reached bonus, filled when the popup starts.
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Text> levelDescText;
  eng::Ref<eng::GameObject> rewardObj;
  eng::Ref<eng::Image> rewardImage;
  eng::Ref<eng::Text> rewardText;

  // Flies starObj to the world position; runs onMoveFinish (when given) once it has arrived.
  void MoveStar(eng::Vector3 targetPos, std::function<void()> onMoveFinish = {});

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  void ShowLevel();

  eng::Sequence moveSequence;
};
