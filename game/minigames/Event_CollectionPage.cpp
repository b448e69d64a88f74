/*
 * Builds the front and back of an album paper and fills the front from the collection tables.
 * Build lays out empty widgets and stores references to them on the component; SetPageIndex then
 * turns the page index into a group number and pushes that group's cards, name, rewards and
 * claimed mark into them. Refresh repeats the fill with the stored index, so it has an effect only
 * after a first fill. Widgets whose reference is empty are skipped.
 */
#include "game/minigames/Event_CollectionPage.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/CollectionEventData.h"
#include "game/data/CollectionRewardData.h"
#include "game/data/RewardData.h"
#include "game/events/EventWidgets.h"
#include "game/minigames/Event_CollectionCard.h"
#include "game/minigames/Event_CollectionCategoryButton.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

namespace {

// The length of the line break starting at i (0 when there is none).
size_t BreakLength(const std::string& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // Each of these is one byte in UTF-8. CR LF counts as two breaks of length 1, which OneLine
  // folds together.
  if (c == '\r' || c == '\n' || c == '\v' || c == '\f') return 1;
  // U+0085 is the byte pair C2 85. The size check comes first so that a text ending in C2 is not
  // read past its end.
  if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) return 2;
  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9. Other characters starting with E2 80, such as the
  // dash U+2014 (E2 80 94), must fall through to 0.
  if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
      (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))
    return 3;
  return 0;
}

}  // namespace

std::string Event_CollectionPage::OneLine(const std::string& text) {
  std::string out;
  bool inBreak = false;
  for (size_t i = 0; i < text.size();) {
    const size_t n = BreakLength(text, i);
    if (n > 0) {
      // Only the first break of a run writes a space, so "A\r\n\nB" becomes "A B". Spaces already
      // beside a break are kept: "A \nB" ends up with two.
      if (!inBreak) out += ' ';
      inBreak = true;
      i += n;
    } else {
      out += text[i++];
      inBreak = false;
    }
  }
  return out;
}

void Event_CollectionPage::SetPageIndex(int pageIdx) {
  pageIndex = pageIdx;
  const int group = PageIndexToGroupNumber(pageIdx);
  if (Event_CollectionCategoryButton* header = category.TryGet()) header->Init(pageIdx, false, {});
  SetupCards(Event_CollectionUtils::GetAllGroupCards(group));
  SetupCardSetText(group);
  std::vector<int> rewards;
  if (auto row = Event_CollectionUtils::GetGroupReward(group)) rewards = row->reward_list;
  const auto& rewardRows = GameData::RewardData::RewardDataMap;
  // Looping over the slots rather than the rewards also hides slots left over from an earlier
  // fill: with two reward ids and three slots, slot 2 is switched off. An id missing from the
  // table hides its slot too.
  for (size_t i = 0; i < rewardList.size(); ++i) {
    Item_Article* slot = rewardList[i].TryGet();
    if (!slot) continue;
    std::shared_ptr<GameData::RewardData> reward;
    if (i < rewards.size() && rewardRows) {
      auto it = rewardRows->find(rewards[i]);
      if (it != rewardRows->end()) reward = it->second;
    }
    slot->GetGameObject().SetActive(reward != nullptr);
    if (reward) slot->SetItem(*reward);
  }
  if (eng::GameObject* mark = collectionRewardClaimedObj.TryGet())
    mark->SetActive(Event_CollectionUtils::IsGroupRewardClaimed(group));
  isInitialized = true;
}

void Event_CollectionPage::Refresh() {
  if (isInitialized) SetPageIndex(pageIndex);
}

void Event_CollectionPage::SetupCards(const std::vector<std::shared_ptr<GameData::CollectionEventData>>& list) {
  // With seven cards and nine slots, slots 7 and 8 are hidden; cards beyond the last slot are not
  // shown.
  for (size_t i = 0; i < cards.size(); ++i) {
    Event_CollectionCard* slot = cards[i].TryGet();
    if (!slot) continue;
    const bool shown = i < list.size();
    slot->GetGameObject().SetActive(shown);
    if (shown) slot->SetData(list[i]);
  }
}

void Event_CollectionPage::SetupCardSetText(int group) {
  eng::Text* text = cardSetText.TryGet();
  if (!text) return;
  // Season 2 and group 3 give the key "Name/Card_Set_s2_g3".
  const std::string name = eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(
      fmt::format("Name/Card_Set_s{0}_g{1}", Event_CollectionUtils::GetCurrentSeason(), group));
  text->SetText(OneLine(name));
}

Event_CollectionPage& Event_CollectionPage::Build(eng::Transform* parent, const std::string& name) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, parent);
  rt.SetSizeDelta(PAGE_SIZE);
  auto& paper = rt.GetGameObject().AddComponent<eng::Image>();
  paper.SetColor(eng::Color(0.98f, 0.95f, 0.86f, 1.f));
  ArtKeys::Dress(paper, PAGE_KEY);
  eng::RectTransform& content = eng::RectTransform::Create("Content", &rt);
  content.Stretch();
  const float top = PAGE_SIZE.y * 0.5f;
  // The head: the group's picture, then its name once.
  Event_CollectionCategoryButton& header =
      Event_CollectionCategoryButton::Build(content, "Category", {-150.f, top - 62.f}, {80.f, 80.f}, false);
  eng::Text& title = PopupPrefabs::AddText(content, "CardSetText", {40.f, top - 62.f}, {300.f, 60.f});
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetFontSize(36.f);
  title.SetWordWrap(false);
  auto& page = rt.GetGameObject().AddComponent<Event_CollectionPage>();
  page.cardSetText = &title;
  page.category = &header;
  // Three rows of three slots.
  for (int i = 0; i < CARD_SLOTS; ++i) {
    // Slot 5 is column 2 of row 1, so x = 140 and y = 420 - 200 - 210 = 10. The steps of 140 and
    // 210 leave gaps of 8 and 4 between cards.
    const float x = (static_cast<float>(i % 3) - 1.f) * 140.f;
    const float y = top - 200.f - static_cast<float>(i / 3) * 210.f;
    page.cards.emplace_back(&Event_CollectionCard::Build(content, fmt::format("Card_{0}", i), {x, y}, CARD_SIZE, true));
  }
  // The foot: the group's reward, and the mark once it was paid.
  const float foot = -top + 48.f;
  for (int i = 0; i < REWARD_SLOTS; ++i)
    page.rewardList.emplace_back(&EventWidgets::AddArticle(
        content, fmt::format("Reward_{0}", i), {-20.f + static_cast<float>(i) * 96.f, foot}, 54.f, 22.f));
  eng::Image& mark = PopupPrefabs::AddImage(content, "RewardClaimed", {-140.f, foot}, {64.f, 64.f});
  mark.SetColor(eng::Color(0.3f, 0.7f, 0.3f, 1.f));
  ArtKeys::Dress(mark, CLAIMED_KEY);
  // Hidden until SetPageIndex decides whether the group was paid.
  mark.GetGameObject().SetActive(false);
  page.collectionRewardClaimedObj = &mark.GetGameObject();
  return page;
}

eng::GameObject& Event_CollectionPage::BuildBack(eng::Transform* parent, const std::string& name) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, parent);
  rt.SetSizeDelta(PAGE_SIZE);
  auto& paper = rt.GetGameObject().AddComponent<eng::Image>();
  paper.SetColor(eng::Color(0.95f, 0.91f, 0.8f, 1.f));
  ArtKeys::Dress(paper, PAGE_BACK_KEY);
  return rt.GetGameObject();
}
