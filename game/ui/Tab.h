#pragma once
// One tab of a row of tabs: a background, an optional icon and text that take the on or off
// colour, and a button whose click reports the tab's index. A TabGroup makes a row of them one
// selector.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

#include <functional>

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class Tab : public eng::Component {
 public:
  ENG_CLONEABLE(Tab)
  Tab() = default;
  Tab(const Tab&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // Set on the asset.
  eng::Ref<eng::Image> tabBg;
  bool hasIcon = false;
  eng::Ref<eng::Image> tabIcon;
  bool hasRedDot = false;
  eng::Ref<eng::GameObject> redDot;
  bool hasText = false;
  eng::Ref<eng::Text> tabText;
  eng::Ref<eng::Button> btn;
  eng::Color onColor = eng::Color::White();
  eng::Color offColor = eng::Color::White();
  bool useBgSprite = false;
  eng::SpritePtr onBgSprite;
  eng::SpritePtr offBgSprite;
  eng::Color onBgColor = eng::Color::White();
  eng::Color offBgColor = eng::Color::White();
  int index = 0;
  std::function<void(int)> onClick;

  void SetIndex(int idx, std::function<void(int)> action);
  void SetColor(const eng::Color& on, const eng::Color& off);
  void SetBgSprite(eng::SpritePtr on, eng::SpritePtr off);
  void SetBgColor(const eng::Color& on, const eng::Color& off);
  // Shows the on or the off look.
  void SetEnable(bool isEnable);
  // The tab's object is active itself and its button is interactable.
  bool IsInteractable() const;
  // Reports the index to `onClick`.
  void OnClick();
  void ShowRedDot(bool isShow);

  eng::Text* GetTabText() const { return tabText.TryGet(); }
  eng::Image* GetTabIcon() const { return tabIcon.TryGet(); }
  int GetIndex() const { return index; }
  eng::Button* GetButton() const { return btn.TryGet(); }

 protected:
  void Awake() override;
};
