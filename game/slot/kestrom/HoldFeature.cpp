/*
 * Each hold button's click runs ClickEvenHandler, which keeps the list of latched buttons in
 * pressing order. The multiplier, the labels and the event all follow from that list's length,
 * while the reel flags are read from the buttons themselves. Start creates the list and
 * subscribes; OnDestroy removes the same subscriptions by their stored ids.
 */
#include "game/slot/kestrom/HoldFeature.h"

#include <algorithm>
#include <string>

namespace Kestrom {

void HoldFeature::Start() {
  const eng::Ref<HoldFeature> self(this);
  for (const auto& ref : holdButtons) {
    SceneButton* button = ref.TryGet();
    if (!button) continue;
    // The handler holds references and resolves both at each click, so a click that arrives after
    // either object is gone does nothing.
    const int id = button->clickEvent.Add([self, ref] {
      HoldFeature* h = self.TryGet();
      SceneButton* b = ref.TryGet();
      if (h && b) h->ClickEvenHandler(*b);
    });
    clickIds_.emplace_back(ref, id);
  }
  pressed.emplace();
  holdReels.assign(holdButtons.size(), false);
  RefreshLabels();
}

void HoldFeature::OnDestroy() {
  for (auto& [ref, id] : clickIds_)
    if (SceneButton* b = ref.TryGet()) b->clickEvent.Remove(id);
  clickIds_.clear();
}

int HoldFeature::GetMultiplier() const {
  const size_t held = pressed ? pressed->size() : 0;
  int m = 1;
  if (held == 1)
    m = betMultiplier_1;
  else if (held == 2)
    m = betMultiplier_2;
  else if (held == 3)
    m = betMultiplier_3;
  else if (held > 3)
    m = betMultiplier_4;
  // A configured multiplier of 0 or less counts as 1, so the bet is never multiplied away.
  return std::max(m, 1);
}

std::vector<bool> HoldFeature::GetHoldReels() const {
  std::vector<bool> held;
  held.reserve(holdButtons.size());
  for (const auto& b : holdButtons) {
    const SceneButton* button = b.TryGet();
    // A missing button yields false instead of being skipped, which keeps the flag index equal to
    // the button index.
    held.push_back(button && button->Pressed);
  }
  return held;
}

void HoldFeature::ClickEvenHandler(SceneButton& button) {
  if (!pressed) pressed.emplace();
  auto& list = *pressed;
  const eng::Ref<SceneButton> ref(&button);
  const auto listed = std::find(list.begin(), list.end(), ref);
  if (button.Pressed) {
    if (listed == list.end()) {
      if (static_cast<int>(list.size()) < maxHold) {
        list.push_back(ref);
      } else if (!list.empty()) {
        // With maxHold 2 and A, B held, pressing C releases A and leaves B, C. The entry is erased
        // even if its button no longer exists.
        if (SceneButton* oldest = list.front().TryGet()) oldest->Release();
        list.erase(list.begin());
        list.push_back(ref);
      } else {
        // No reel may be held at all: the press does not latch.
        button.Release();
      }
    }
  } else if (listed != list.end()) {
    list.erase(listed);
  }

  multiplier = GetMultiplier();
  RefreshLabels();
  if (!ChangeBetMultiplierEvent.Empty()) ChangeBetMultiplierEvent.Invoke(multiplier);
  holdReels = GetHoldReels();
}

void HoldFeature::RefreshLabels() {
  const std::string text = std::to_string(GetMultiplier());
  for (const auto& label : multiplierText)
    if (eng::WorldText* t = label.TryGet()) t->SetText(text);
}

}  // namespace Kestrom
