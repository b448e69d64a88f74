#pragma once
// The new-content popup ("PopupContentsOpen"): shows the icon of content that the star progression
// has just unlocked and flies it to the HUD object the content lives in. The move target name is
// "TargetName#Move" (the target gets a short punch) or "TargetName#MoveAndShow" (the target is
// hidden while the popup is up and pops in when the icon arrives). The opener sets the icon and
// the name before the popup's first frame; the popup's show animation starts the flight, which
// runs as one entry of the action queue, and the popup closes itself after it (also after a
// failed one, which shows a hidden target again). A target name with "Btn_Spin" queues the
// auto-roll guide after the flight.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "game/ui/PopupRoot.h"

#include <string>
#include <utility>

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace eng

class ContentsOpenPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupContentsOpen";
  static constexpr const char* POPUP_CANVAS_PATH = "PopupManager/BasePoupCanvas(Clone)";

  eng::Ref<eng::RectTransform> contentsObj;
  eng::Ref<eng::Image> contentsImage;
  std::string moveTargetName;

  ContentsOpenPopup() { captureScreen = true; }

  void SetIcon(eng::SpritePtr icon);
  void SetMoveTargetName(std::string targetName) { moveTargetName = std::move(targetName); }
  // Hides a MoveAndShow target.
  void MovePrepare();
  // (target name, action); (fullName, "Move") with a warning for a text without exactly one "#".
  static std::pair<std::string, std::string> ParseMoveTargetName(const std::string& fullName);
  // In the popup canvas first, then anywhere (inactive objects included).
  eng::GameObject* FindTargetByName(const std::string& targetName) const;
  static eng::GameObject* FindChildRecursive(eng::Transform& parent, const std::string& targetName);
  static std::string GetFullPath(const eng::Transform& tr);
  // Queues the flight on the action queue (touches blocked); the show animation's "MoveStart".
  void MoveStart();
  eng::Task<void> MoveToAsync(std::string fullTargetName);
  void OnMoveEnd();

  bool IsMoveDone() const { return moveDone; }

  void OnAnimationEvent(const eng::AnimationEvent& event) override;
  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  eng::Task<void> RunMove();
  bool moveStarted = false;
  bool moveDone = false;
  // The MoveAndShow target hidden at the start, and its scale then.
  eng::Ref<eng::GameObject> hiddenTarget;
  eng::Vector3 hiddenTargetScale{1.f};
};
