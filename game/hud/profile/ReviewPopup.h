#pragma once
// The review popup ("PopupReview"), opened by the roll button at the first dice shortage. One
// second of game time after it opens, the review reward (the max dice) is paid once per record
// through the reward popup, whether or not the player rates and even when the popup has closed.
// The rate button asks the store for its in-app review; when that fails, the store's page for
// the app opens instead (an https address only).
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/ui/PopupRoot.h"

#include <vector>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

class ReviewPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupReview";
  static constexpr double REWARD_DELAY_SECONDS = 1.0;

  std::vector<eng::Ref<eng::Text>> maxDiceText;

  // Waits 1 s of game time, then pays the reward unless the record has it (not bound to the
  // popup).
  static eng::Task<void> CheckAddDice();
  void OnClickRate();

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;
};
