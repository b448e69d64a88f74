/*
 * Fills the exchange popup when it starts: UpdateUI numbers the offers, gives each a callback that
 * closes the popup, and writes the player's points into the text line. Build creates the offers in
 * the order that this numbering relies on.
 */
#include "game/minigames/Event_CollectionChangePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/minigames/Event_CollectionChangeItem.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

void Event_CollectionChangePopup::Start() {
  PopupRoot::Start();
  UpdateUI();
}

void Event_CollectionChangePopup::UpdateUI() {
  eng::Ref<Event_CollectionChangePopup> self(this);
  // Offers count from 1, as their configuration keys do, while the list counts from 0:
  // rewardList[0] becomes offer 1.
  for (size_t n = 1; n <= rewardList.size(); ++n)
    if (Event_CollectionChangeItem* offer = rewardList[n - 1].TryGet())
      offer->SetIdx(static_cast<int>(n), [self] {
        if (auto* popup = self.TryGet()) popup->OnRewardChanged();
      });
  std::string line = ScriptLocalization::Popup::Popup_CardChange_Item();
  const std::string points = std::to_string(Event_CollectionUtils::GetDuplicatedCardCount());
  // The search goes on behind the inserted number, so replaced text is not scanned again. The 3 is
  // the length of "{0}"; with 12 points, "{0} / {0}" becomes "12 / 12".
  for (size_t at = line.find("{0}"); at != std::string::npos; at = line.find("{0}", at + points.size()))
    line.replace(at, 3, points);
  if (eng::Text* text = myDuplicateCardCountText.TryGet()) text->SetText(line);
}

eng::GameObject& Event_CollectionChangePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {820.f, 1000.f});
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 420.f}, {640.f, 90.f});
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetFontSize(48.f);
  title.SetText(ScriptLocalization::Popup::Popup_CardChange_Title());
  eng::Text& points = PopupPrefabs::AddText(panel, "PointsText", {0.f, 320.f}, {700.f, 70.f});
  points.SetAlignment(eng::TextAnchor::MiddleCenter);
  points.SetFontSize(38.f);
  auto& popup = root.AddComponent<Event_CollectionChangePopup>();
  popup.myDuplicateCardCountText = &points;
  // The offers' centres lie at 160, -70 and -300. Each is 200 high, so the step of 230 leaves a
  // gap of 30.
  for (int n = 1; n <= 3; ++n)
    popup.rewardList.emplace_back(&Event_CollectionChangeItem::Build(panel, fmt::format("Offer_{0}", n),
                                                                     {0.f, 160.f - static_cast<float>(n - 1) * 230.f}));
  PopupPrefabs::AddCloseButton(panel);
  return root;
}
