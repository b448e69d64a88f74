#pragma once
// A group tab of the album, also the header of each album page. As a tab it shows the group's
// progress ("{owned}/{total}" and a slider) and calls back with its page index when tapped; as a
// header it shows the group's name ("Name/Card_Set_s{season}_g{group}"). Both show the picture of
// the group's last card. Page i shows group i + 1.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace eng

class Event_CollectionCategoryButton : public eng::Component {
 public:
  static constexpr float UNSELECTED_ALPHA = 0.5f;
  static constexpr float UNSELECTED_SCALE = 0.8f;
  static constexpr float INITIAL_ALPHA = 0.8f;

  eng::Ref<eng::Image> cardSetImage;
  eng::Ref<eng::Button> button;
  eng::Ref<eng::Slider> collectProgress;
  eng::Ref<eng::GameObject> collectCountContainer;
  eng::Ref<eng::Text> collectCountText;
  std::vector<eng::Ref<eng::Text>> cardSetTexts;
  int pageIndex = 0;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  std::function<void(int)> onClickCallback;
  eng::Sequence alphaTweener;

  void Init(int pageIdx, bool isButton, std::function<void(int)> callback);
  void SetCardImage(int groupNumber);
  void SetSelected(bool isSelected, float duration);
  void SetInteractable(bool interactable);
  void OnButtonClick();
  int GetPageIndex() const { return pageIndex; }
  int GetGroupNumber() const { return pageIndex + 1; }
  static int PageIndexToGroupNumber(int index) { return index + 1; }

  // A tab (a button with its count, slider and picture) or a page header (picture and name).
  static Event_CollectionCategoryButton& Build(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                               eng::Vector2 size, bool asTab);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int clickListener_ = 0;
};
