/*
 * Draws one user of the rank race as a row with rank, avatar, name, score and rewards. Build
 * creates the widgets and stores references to them. SetRankUser then keeps the user and the
 * previous-rank flag and calls UpdateUI, which writes them into the widgets. UpdateUI reads only
 * the stored user and flag plus shared game data, so it can be called again to redraw the row.
 */
#include "game/events/Event_RankItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/data/RewardData.h"
#include "game/events/EventWidgets.h"
#include "game/events/Event_RankUtils.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/E_AtlasType.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

#include <exception>

// Passes the widget references of the row to the remap, the lists entry by entry. A new reference
// field needs a line here too, or the remap will not reach it.
void Event_RankItem::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(profileImage);
  remap.Remap(eventItemIcon);
  remap.Remap(nameText);
  for (auto& ref : rankBgList) remap.Remap(ref);
  remap.Remap(defaultRankBg);
  remap.Remap(rankText);
  remap.Remap(currentCoinText);
  for (auto& ref : rewardList) remap.Remap(ref);
}

// Both fields are stored before the redraw, because UpdateUI reads them from the row. An empty
// user is logged there, and the widgets keep what they showed.
void Event_RankItem::SetRankUser(const std::optional<RankUser>& user, bool isPrevious) {
  rankUser = user;
  isPreviousRank = isPrevious;
  UpdateUI();
}

namespace {

// Does nothing if the reference is unset or its object is gone, so a row that lacks a widget can
// still draw the others.
void SetText(eng::Ref<eng::Text>& ref, const std::string& text) {
  if (eng::Text* label = ref.TryGet()) label->SetText(text);
}

void SetActive(eng::Ref<eng::GameObject>& ref, bool active) {
  if (eng::GameObject* go = ref.TryGet()) go->SetActive(active);
}

}  // namespace

void Event_RankItem::UpdateUI() {
  if (!rankUser) {
    eng::Log::Error("[Event_RankItem] rankUser is null!");
    return;
  }
  const RankUser& user = *rankUser;
  AtlasManager* atlases = AtlasManager::GetInstance();
  if (eng::Image* icon = eventItemIcon.TryGet())
    if (atlases) icon->SetSprite(atlases->GetItemSprite(Event_RankUtils::GetCurrentItemType(), {}));
  if (eng::Image* avatarImage = profileImage.TryGet()) {
    int avatar = user.AvatarIdx;
    // The player's own row prefers the avatar in the live user data over the one in the rank
    // entry. If that data is not there, the entry's index is used as it is, without the nickname
    // fallback that other users get.
    if (user.IsMe) {
      if (const UserDataSystem* uds = UserDataSystem::TryCurrent(); uds && uds->userData)
        avatar = uds->userData->AvatarIdx;
    } else if (avatar <= 0) {
      // Other users without a positive avatar index get one worked out from their nickname.
      avatar = Event_RankUtils::CalculateAvatarFromNickname(user.Nickname);
    }
    const std::string sprite = fmt::format("Avatar_{0}", avatar);
    // If there is no atlas manager or the atlas lacks the sprite, the image gets the sprite's key
    // instead of a sprite.
    if (eng::SpritePtr found = atlases ? atlases->GetSprite(E_AtlasType::Avatar, sprite) : nullptr)
      avatarImage->SetSprite(found);
    else
      avatarImage->SetSpriteKey(sprite);
  }
  SetText(nameText, user.Nickname);
  // The rank is not taken from the user entry but looked up by nickname, with the flag for the
  // previous ranking passed along.
  const int rank = Event_RankUtils::GetRankByNickname(user.Nickname, isPreviousRank);
  const std::string score = eng::FormatNumber(user.Score, "##,##0");
  if (rank <= 0) {
    eng::Log::Error("[Event_RankItem] Invalid rank: {0} for user: {1}", rank, user.Nickname);
    SetText(rankText, "-");
    SetText(currentCoinText, score);
    return;
  }
  // A medal background needs a rank from 1 to 3 and all three backgrounds, which keeps the index
  // rank - 1 inside the list. Rank 2 lights entry 1; rank 4 uses the default background.
  const bool medal = rank <= 3 && rankBgList.size() >= 3;
  // All medals are switched off first, so a row drawn again for another user does not keep its old
  // medal.
  for (auto& bg : rankBgList) SetActive(bg, false);
  SetActive(defaultRankBg, !medal);
  if (medal) SetActive(rankBgList[static_cast<std::size_t>(rank - 1)], true);
  // The rank and score first: a reward row missing from the table does not blank them.
  SetText(rankText, std::to_string(rank));
  SetText(currentCoinText, score);
  try {
    ShowRewards(rewardList, Event_RankUtils::GetRankRewards(rank, 0));
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Event_RankItem] Rewards not shown: ") + e.what());
    return;
  }
}

// Pairs widgets and rewards by position. With four widgets and two rewards, the last two widgets
// are hidden; rewards beyond the last widget are not shown. A reward of type None hides the widget
// at its own position, and the later ones do not move up.
void Event_RankItem::ShowRewards(const std::vector<eng::Ref<Item_Article>>& widgets,
                                 const std::vector<GameData::RewardData>& rewards) {
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    Item_Article* widget = widgets[i].TryGet();
    if (!widget) continue;
    const bool shown = i < rewards.size() && rewards[i].type != E_ItemType::None;
    widget->GetGameObject().SetActive(shown);
    if (shown) widget->SetItem(rewards[i]);
  }
}

Event_RankItem& Event_RankItem::Build(eng::Transform& parent, const std::string& name) {
  eng::RectTransform& root = eng::RectTransform::Create(name, &parent);
  root.SetSizeDelta({ROW_WIDTH, 120.f});
  eng::Image& plain = PopupPrefabs::AddImage(root, "DefaultBg", {0.f, 0.f}, {ROW_WIDTH, 120.f});
  plain.SetColor(eng::Color(0.93f, 0.9f, 0.82f, 1.f));
  // Gold, silver and bronze, light enough for the row's dark texts.
  const eng::Color medals[] = {eng::Color(1.f, 0.84f, 0.35f, 1.f), eng::Color(0.84f, 0.86f, 0.9f, 1.f),
                               eng::Color(0.95f, 0.74f, 0.55f, 1.f)};
  auto& row = root.GetGameObject().AddComponent<Event_RankItem>();
  // Entry i is the background of rank i + 1, the order UpdateUI relies on. The medals start
  // hidden, so an undrawn row shows the plain background.
  for (int i = 0; i < 3; ++i) {
    eng::Image& bg = PopupPrefabs::AddImage(root, "RankBg_" + std::to_string(i + 1), {0.f, 0.f}, {ROW_WIDTH, 120.f});
    bg.SetColor(medals[i]);
    bg.GetGameObject().SetActive(false);
    row.rankBgList.emplace_back(&bg.GetGameObject());
  }
  row.defaultRankBg = &plain.GetGameObject();
  // From the left: the rank, the avatar, the name over the score, then the rank's rewards, each
  // in a cell of its own wide enough for an amount such as "13.16K".
  const float left = -ROW_WIDTH * 0.5f;
  eng::Text& rank = PopupPrefabs::AddText(root, "RankText", {left + 34.f, 0.f}, {60.f, 80.f});
  rank.SetAlignment(eng::TextAnchor::MiddleCenter);
  rank.SetFontSize(40.f);
  rank.SetWordWrap(false);
  row.rankText = &rank;
  row.profileImage = &PopupPrefabs::AddImage(root, "Avatar", {left + 114.f, 0.f}, {88.f, 88.f});
  // The avatar is 88 wide around left + 114 and ends at left + 158, which leaves a gap of 10
  // before the texts.
  const float textLeft = left + 168.f;
  const float textWidth = 236.f;
  eng::Text& nickname = PopupPrefabs::AddText(root, "NameText", {textLeft + textWidth * 0.5f, 24.f}, {textWidth, 44.f});
  nickname.SetAlignment(eng::TextAnchor::MiddleLeft);
  nickname.SetFontSize(28.f);
  nickname.SetWordWrap(false);
  row.nameText = &nickname;
  eng::Image& item = PopupPrefabs::AddImage(root, "ItemIcon", {textLeft + 17.f, -26.f}, {34.f, 34.f});
  item.SetPreserveAspect(true);
  row.eventItemIcon = &item;
  // The icon takes the first 34 units of the text column, and 8 more separate it from the score.
  const float scoreLeft = textLeft + 42.f;
  const float scoreWidth = textWidth - 42.f;
  eng::Text& score = PopupPrefabs::AddText(root, "ScoreText", {scoreLeft + scoreWidth * 0.5f, -26.f}, {scoreWidth, 40.f});
  score.SetAlignment(eng::TextAnchor::MiddleLeft);
  score.SetFontSize(28.f);
  score.SetWordWrap(false);
  row.currentCoinText = &score;
  const float rewardsLeft = textLeft + textWidth + 6.f;
  // What remains of the row after the text column, less a margin of 6 on each side. The column and
  // its margin end at left + 410, so the width is ROW_WIDTH - 416, and a narrower row shrinks the
  // reward cells first.
  const float rewardsWidth = ROW_WIDTH * 0.5f - 6.f - rewardsLeft;
  const float cell = rewardsWidth / 4.f;
  eng::RectTransform& rewards = eng::RectTransform::Create("Rewards", &root);
  rewards.SetSizeDelta({rewardsWidth, 110.f});
  rewards.SetAnchoredPosition({rewardsLeft + rewardsWidth * 0.5f, 0.f});
  // Positions are measured from the centre of the container, so the four cells are centred at
  // -1.5, -0.5, 0.5 and 1.5 cell widths.
  for (int i = 0; i < 4; ++i)
    row.rewardList.emplace_back(&EventWidgets::AddArticle(
        rewards, "Reward_" + std::to_string(i), {-rewardsWidth * 0.5f + cell * (static_cast<float>(i) + 0.5f), 0.f},
        REWARD_ICON_SIZE, REWARD_FONT_SIZE));
  return row;
}
