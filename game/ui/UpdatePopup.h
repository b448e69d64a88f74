#pragma once
// The app-update notice ("PopupUpdate"): shows the update reward (reward row 90001) and opens the
// store page. The close button is hidden while an update is forced. The store address and whether
// the update is forced come from the cloud settings through two providers that the cloud backend
// sets; without them the update is not forced and there is no address.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <functional>
#include <string>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

class UpdatePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupUpdate";

  static void SetForceUpdateProvider(std::function<bool()> provider);
  static void SetUpdateUrlProvider(std::function<std::string()> provider);
  // What opens an address (the platform's opener); a test can watch it.
  static void SetUrlOpener(std::function<void(const std::string&)> opener);
  static bool IsSafeUpdateUrl(const std::string& url);

  // The update button: opens the store page, only an https address.
  void OnClickUpdate();

  eng::Ref<eng::GameObject> closeBtn;
  eng::Ref<eng::Text> updateRewardAmountText;

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;
};
