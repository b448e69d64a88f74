#pragma once
// The small profile widget: the player's avatar and star count, wherever it is placed. The star
// count refreshes once a second (scaled game time) for the widget's life. A tappable widget opens
// the avatar picker; the top bar's widget has no tap of its own.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace eng {
class Image;
class Text;
class Transform;
}  // namespace eng

class MyProfileView : public eng::Component {
 public:
  static constexpr const char* NAME = "MyProfileView";
  static constexpr double REFRESH_SECONDS = 1.0;

  ENG_CLONEABLE(MyProfileView)
  MyProfileView() = default;
  MyProfileView(const MyProfileView& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::Image> profileImage;
  eng::Ref<eng::Text> starText;
  bool autoUpdateStar = true;

  // The star count as a plain number, then again every second while autoUpdateStar is set.
  eng::Task<void> CheckStarCount();
  // The avatar sprite "Avatar_{0}" of the record's AvatarIdx.
  void SetMyAvatar();
  // Opens the avatar picker.
  void OnClick();

  // Builds the widget "MyProfileView" (avatar image "ProfileImage", star text "StarText") under
  // `parent`; with `tappable` it is a button that opens the avatar picker.
  static MyProfileView& Build(eng::Transform& parent, bool tappable);
  // Adds the widget to an existing object (the top bar's avatar button), without a tap.
  static MyProfileView& Attach(eng::GameObject& go);

 protected:
  void Start() override;
};
