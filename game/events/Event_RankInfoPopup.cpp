#include "game/events/Event_RankInfoPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/Balancing.h"
#include "game/events/Event_RankPopup.h"
#include "game/events/Event_RankUtils.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

void Event_RankInfoPopup::Start() {
  PopupRoot::Start();
  const E_ItemType item = Event_RankUtils::GetCurrentItemType();
  if (item == E_ItemType::None) {
    eng::Log::Warning("[Event_RankInfoPopup] Current item type is None");
    return;
  }
  const std::string name(EnumToString(item));
  auto line = [&name](int amount) { return fmt::format("<sprite name=Item_{0}> +{1}", name, amount); };
  if (!shutDownRewardTextList.empty()) {
    if (eng::Text* first = shutDownRewardTextList.front().TryGet())
      first->SetText(line(Balancing::GetAttackEventItemCount(false)));
    if (eng::Text* last = shutDownRewardTextList.back().TryGet())
      last->SetText(line(Balancing::GetAttackEventItemCount(true)));
  }
  for (std::size_t i = 0; i < stealRewardTextList.size(); ++i)
    if (eng::Text* text = stealRewardTextList[i].TryGet())
      text->SetText(line(Balancing::GetStealEventItemCount(static_cast<int>(i))));
}

eng::GameObject& Event_RankInfoPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(Event_RankPopup::INFO_KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {800.f, 900.f});
  PopupPrefabs::AddText(panel, "Title", {0.f, 370.f}, {700.f, 90.f})
      .SetText(ScriptLocalization::Event::Popup_Event_Club_Info_Title());
  PopupPrefabs::AddText(panel, "Desc", {0.f, 270.f}, {700.f, 90.f})
      .SetText(ScriptLocalization::Event::Popup_Event_Club_Desc());
  auto& popup = root.AddComponent<Event_RankInfoPopup>();
  for (int i = 0; i < 2; ++i)
    popup.shutDownRewardTextList.emplace_back(&PopupPrefabs::AddText(
        panel, "ShutDownText_" + std::to_string(i), {-200.f + 400.f * static_cast<float>(i), 120.f}, {360.f, 70.f}));
  for (int i = 0; i < 3; ++i)
    popup.stealRewardTextList.emplace_back(&PopupPrefabs::AddText(
        panel, "StealText_" + std::to_string(i), {-250.f + 250.f * static_cast<float>(i), -60.f}, {240.f, 70.f}));
  PopupPrefabs::AddCloseButton(panel);
  return root;
}
