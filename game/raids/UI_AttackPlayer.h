#pragma once
// The attack raid's HUD: the target bot's avatar and nickname. Without a stored target it picks
// an archenemy and stores it; with no bot at all it stays empty and the raid plays on. At its
// start a running onboarding is told that its scene has come.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class UI_AttackPlayer : public eng::Component {
 public:
  static constexpr const char* NAME = "UI_AttackPlayer";

  eng::Ref<eng::Image> profileImage;
  eng::Ref<eng::Text> nameText;

  // Fire-and-forget.
  void Load();

 protected:
  void Awake() override;
  void Start() override;

 private:
  eng::Task<void> LoadAsync();
};
