/*
 * Stores a tab's on and off looks and applies one of them when SetEnable is called. The colour and
 * background setters just keep their values, so a change shows at the next SetEnable. A click goes
 * through the button's listener to OnClick, which passes the index to the callback given to
 * SetIndex.
 */
#include "game/ui/Tab.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void Tab::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(tabBg);
  remap.Remap(tabIcon);
  remap.Remap(redDot);
  remap.Remap(tabText);
  remap.Remap(btn);
}

void Tab::Awake() {
  btn = GetComponent<eng::Button>();
  if (eng::Button* button = btn.TryGet()) {
    // The Ref is checked at click time, so the listener does not call into a destroyed tab.
    eng::Ref<Tab> self(this);
    button->onClick.AddListener([self] {
      if (Tab* tab = self.TryGet()) tab->OnClick();
    });
  }
}

void Tab::SetIndex(int idx, std::function<void(int)> action) {
  index = idx;
  onClick = std::move(action);
}

void Tab::SetColor(const eng::Color& on, const eng::Color& off) {
  onColor = on;
  offColor = off;
}

void Tab::SetBgSprite(eng::SpritePtr on, eng::SpritePtr off) {
  onBgSprite = std::move(on);
  offBgSprite = std::move(off);
  useBgSprite = true;
}

void Tab::SetBgColor(const eng::Color& on, const eng::Color& off) {
  onBgColor = on;
  offBgColor = off;
  // Whichever of SetBgSprite and SetBgColor ran last decides which kind of background SetEnable
  // changes.
  useBgSprite = false;
}

void Tab::SetEnable(bool isEnable) {
  const eng::Color& color = isEnable ? onColor : offColor;
  if (eng::Image* icon = tabIcon.TryGet()) icon->SetColor(color);
  if (eng::Text* text = tabText.TryGet()) text->SetColor(color);
  if (eng::Image* bg = tabBg.TryGet()) {
    if (useBgSprite)
      bg->SetSprite(isEnable ? onBgSprite : offBgSprite);
    else
      bg->SetColor(isEnable ? onBgColor : offBgColor);
  }
}

bool Tab::IsInteractable() const {
  const eng::Button* button = btn.TryGet();
  return GetGameObject().ActiveSelf() && button && button->Interactable();
}

void Tab::OnClick() {
  if (onClick) onClick(index);
}

void Tab::ShowRedDot(bool isShow) {
  if (eng::GameObject* dot = redDot.TryGet()) dot->SetActive(isShow);
}
