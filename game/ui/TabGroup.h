#pragma once
// Makes a row of tabs one selector: a click on a tab other than the current one selects it,
// gives every tab its on or off look and reports the index; an optional delay (real time) after
// an accepted click ignores further clicks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <vector>

class Tab;

class TabGroup : public eng::Component {
 public:
  ENG_CLONEABLE(TabGroup)
  TabGroup() = default;
  TabGroup(const TabGroup& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // Set on the asset: the tabs in display order and the looks handed to every tab.
  std::vector<eng::Ref<Tab>> tabs;
  eng::Color onColor = eng::Color::White();
  eng::Color offColor = eng::Color::White();
  bool useSprite = true;
  eng::SpritePtr onSprite;
  eng::SpritePtr offSprite;
  eng::Color onBgColor = eng::Color::White();
  eng::Color offBgColor = eng::Color::White();
  std::function<void(int)> onClickTab;
  int currentTabIndex = 0;
  // Milliseconds of real time after an accepted click during which clicks are ignored; 0: none.
  int clickDelay = 0;
  bool isWaitDealy = false;
  bool isInit = false;

  // Once: wires every tab to the group and hands it the group's looks (no look is shown yet).
  void Init();
  void SetClickDelay(int delay) { clickDelay = delay; }
  void SetOnClickTabListener(std::function<void(int)> action) { onClickTab = std::move(action); }
  // Selects the tab (see the class comment). Throws std::out_of_range for an index outside the list.
  void OnClickTab(int index);
  // Sets the index without any change of look.
  void SetCurrentTabIndex(int index) { currentTabIndex = index; }
  int GetCurrentTabIndex() const { return currentTabIndex; }
  const std::vector<eng::Ref<Tab>>& GetTabs() const { return tabs; }
  // Throws std::out_of_range for an index outside the list.
  Tab* GetTab(int index) const;

 protected:
  void Start() override;

 private:
  eng::Task<void> WaitClickDelay(int milliseconds);
};
