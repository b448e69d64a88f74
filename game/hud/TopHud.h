#pragma once
// The stage screen's top bar: the coin amount (whole with separators below 100 billion, the
// magnitude-letter form from there), the options button and the avatar button. The avatar button
// opens the profile only once the first attack of the onboarding is done.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class TopHud : public eng::Component {
 public:
  static constexpr const char* OPTION_POPUP_KEY = "PopupOption";
  static constexpr const char* PROFILE_POPUP_KEY = "PopupProfileModify";

  eng::Ref<eng::Text> coinText;

  void OnClickOption();
  void OnClickAvatar();

 protected:
  void Start() override;
};
