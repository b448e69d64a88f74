/*
 * Shows how many of the current event's items each raid outcome pays. Build lays out the panel
 * with its headings and leaves the amount texts unfilled, but registers them in two lists. Start
 * later fills them from Balancing, relying on the order in which Build added them.
 */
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
  // Without a current item there is no icon name to write, so the amount texts stay as Build made
  // them.
  if (item == E_ItemType::None) {
    eng::Log::Warning("[Event_RankInfoPopup] Current item type is None");
    return;
  }
  const std::string name(EnumToString(item));
  // Each line is a rich text sprite tag followed by the amount, such as "+5". The lambda holds
  // name by reference, so it must not outlive Start.
  auto line = [&name](int amount) { return fmt::format("<sprite name=Item_{0}> +{1}", name, amount); };
  // Only the ends of the list are used: the first text takes the false outcome and the last the
  // true one. The emptiness check is needed because front and back require an element.
  if (!shutDownRewardTextList.empty()) {
    if (eng::Text* first = shutDownRewardTextList.front().TryGet())
      first->SetText(line(Balancing::GetAttackEventItemCount(false)));
    if (eng::Text* last = shutDownRewardTextList.back().TryGet())
      last->SetText(line(Balancing::GetAttackEventItemCount(true)));
  }
  // The i-th steal text is a steal with i + 1 right floors.
  for (std::size_t i = 0; i < stealRewardTextList.size(); ++i)
    if (eng::Text* text = stealRewardTextList[i].TryGet())
      text->SetText(line(Balancing::GetStealEventItemCount(static_cast<int>(i) + 1)));
}

eng::GameObject& Event_RankInfoPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(Event_RankPopup::INFO_KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {800.f, 900.f});
  auto centred = [&panel](const std::string& name, eng::Vector2 pos, eng::Vector2 size, float fontSize) -> eng::Text& {
    eng::Text& text = PopupPrefabs::AddText(panel, name, pos, size);
    text.SetAlignment(eng::TextAnchor::MiddleCenter);
    text.SetFontSize(fontSize);
    return text;
  };
  centred("Title", {0.f, 350.f}, {600.f, 90.f}, 48.f).SetText(ScriptLocalization::Event::Popup_Event_Club_Info_Title());
  centred("Desc", {0.f, 235.f}, {700.f, 120.f}, 32.f).SetText(ScriptLocalization::Event::Popup_Event_Club_Desc());
  // The points of a raid: an attack's two outcomes, then a steal's three.
  centred("AttackHeading", {0.f, 115.f}, {600.f, 60.f}, 36.f).SetText(ScriptLocalization::Popup::Popup_Attack_Title());
  auto& popup = root.AddComponent<Event_RankInfoPopup>();
  // The list order matters to Start: index 0 sits at x = -160 and index 1 at x = 160.
  for (int i = 0; i < 2; ++i)
    popup.shutDownRewardTextList.emplace_back(
        &centred("ShutDownText_" + std::to_string(i), {-160.f + 320.f * static_cast<float>(i), 40.f}, {280.f, 70.f}, 40.f));
  centred("StealHeading", {0.f, -90.f}, {600.f, 60.f}, 36.f).SetText(ScriptLocalization::Popup::Popup_Steal_Title());
  // Three texts centred at x = -230, 0 and 230, added in the order in which Start counts them.
  for (int i = 0; i < 3; ++i)
    popup.stealRewardTextList.emplace_back(
        &centred("StealText_" + std::to_string(i), {-230.f + 230.f * static_cast<float>(i), -165.f}, {210.f, 70.f}, 40.f));
  PopupPrefabs::AddCloseButton(panel);
  return root;
}
