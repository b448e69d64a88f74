/*
 * Ties a list of tabs to one selected index. Init gives each live tab its list position and a
 * handler that leads back into OnClickTab, which checks the click, stores the index, passes the on
 * or off state to the tabs and then calls the listener. Init runs from Start or from an earlier
 * click, and isInit keeps it to one pass.
 */
#include "game/ui/TabGroup.h"

#include "engine/core/Scheduler.h"
#include "game/ui/Tab.h"

#include <stdexcept>
#include <string>

// isInit and isWaitDealy are not copied, so a copy still wires its own tabs and begins with no
// delay running.
TabGroup::TabGroup(const TabGroup& other)
    : eng::Component(other),
      tabs(other.tabs),
      onColor(other.onColor),
      offColor(other.offColor),
      useSprite(other.useSprite),
      onSprite(other.onSprite),
      offSprite(other.offSprite),
      onBgColor(other.onBgColor),
      offBgColor(other.offBgColor),
      onClickTab(other.onClickTab),
      currentTabIndex(other.currentTabIndex),
      clickDelay(other.clickDelay) {}

void TabGroup::RemapReferences(const eng::ObjectRemap& remap) {
  for (auto& tab : tabs) remap.Remap(tab);
}

void TabGroup::Start() { Init(); }

void TabGroup::Init() {
  if (isInit) return;
  eng::Ref<TabGroup> self(this);
  for (size_t i = 0; i < tabs.size(); ++i) {
    Tab* tab = tabs[i].TryGet();
    if (!tab) continue;
    tab->SetIndex(static_cast<int>(i), [self](int index) {
      if (TabGroup* group = self.TryGet()) group->OnClickTab(index);
    });
    tab->SetColor(onColor, offColor);
    if (useSprite)
      tab->SetBgSprite(onSprite, offSprite);
    else
      tab->SetBgColor(onBgColor, offBgColor);
  }
  isInit = true;
}

Tab* TabGroup::GetTab(int index) const {
  if (index < 0 || index >= static_cast<int>(tabs.size()))
    throw std::out_of_range("[TabGroup] Tab index " + std::to_string(index) + " is outside the " +
                            std::to_string(tabs.size()) + " tabs of " + GetGameObject().Name());
  return tabs[static_cast<size_t>(index)].TryGet();
}

void TabGroup::OnClickTab(int index) {
  if (!isInit) Init();
  // A bad index throws here, even while clicks are being ignored.
  Tab* clicked = GetTab(index);
  if (isWaitDealy || index == currentTabIndex || !clicked || !clicked->GetGameObject().ActiveSelf() ||
      !clicked->IsInteractable())
    return;
  currentTabIndex = index;
  for (auto& ref : tabs)
    if (Tab* tab = ref.TryGet()) tab->SetEnable(tab->GetIndex() == index);
  // Called after the index and looks have changed, so the listener sees the new selection.
  if (onClickTab) onClickTab(index);
  if (clickDelay > 0) WaitClickDelay(clickDelay).Forget();
}

eng::Task<void> TabGroup::WaitClickDelay(int milliseconds) {
  isWaitDealy = true;
  try {
    // Milliseconds become seconds here: 250 waits 0.25.
    co_await eng::Delay(milliseconds / 1000.0, eng::TimeKind::Realtime, DestroyToken());
  } catch (const eng::OperationCanceled&) {
    co_return;
  }
  isWaitDealy = false;
}
