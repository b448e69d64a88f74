#pragma once
// One row of the rank list ("RankRow_{i}"): avatar, the running cycle's item icon, name, rank,
// score, the rewards of the rank at the player's grade, and the medal background of ranks 1 to 3
// (another rank, or fewer than three medal backgrounds, shows the plain one). The rank is the
// first position of the row's name in a freshly read list; a name not in it shows "-".
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/events/RankUser.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class RewardData;
}
class Item_Article;

class Event_RankItem : public eng::Component {
 public:
  ENG_CLONEABLE(Event_RankItem)
  Event_RankItem() = default;
  Event_RankItem(const Event_RankItem&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::Image> profileImage;
  eng::Ref<eng::Image> eventItemIcon;
  eng::Ref<eng::Text> nameText;
  std::vector<eng::Ref<eng::GameObject>> rankBgList;
  eng::Ref<eng::GameObject> defaultRankBg;
  eng::Ref<eng::Text> rankText;
  eng::Ref<eng::Text> currentCoinText;
  std::vector<eng::Ref<Item_Article>> rewardList;
  std::optional<RankUser> rankUser;
  bool isPreviousRank = false;

  void SetRankUser(const std::optional<RankUser>& user, bool isPrevious);
  void UpdateUI();

  // Widget i shows rewards[i] (hidden past the list's end or for an empty reward).
  static void ShowRewards(const std::vector<eng::Ref<Item_Article>>& widgets,
                          const std::vector<GameData::RewardData>& rewards);

  // A row named `name` under `parent`: "Avatar", "ItemIcon", "NameText", "RankText",
  // "ScoreText", "Rewards" (four widgets), "RankBg_1".."RankBg_3" and "DefaultBg".
  static Event_RankItem& Build(eng::Transform& parent, const std::string& name);

  // The row's width (the rank list's view is a little wider) and its rewards' icon and amount.
  static constexpr float ROW_WIDTH = 750.f;
  static constexpr float REWARD_ICON_SIZE = 56.f;
  static constexpr float REWARD_FONT_SIZE = 24.f;
};
