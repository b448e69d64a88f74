#pragma once
// The rank race popups: "Popup_Event_PrestigeClub" (the running cycle) and, with isPrevious,
// "Popup_Event_PrestigeClub_Result" (the ended cycle's final list with the claim button, no close
// button). When one opens it brings the race up to date (cycle check, the owed bot group, one live
// score update), builds a row per entry under "Panel/List/Content" ("RankRow_1" ...), the player's
// row "Panel/MyRank", the reward track's next stage and the room entry ("Panel/RoomButton" from
// Event_PrestigeClub_Enter_Lv stars, else the bubble "Panel/RankEnterInfo"). Only the time to the
// running cycle's reset refreshes while it stays open. "Panel/InfoButton" opens the help popup.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "game/ui/PopupRoot.h"

#include <string>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace eng
class Event_RankItem;
class Item_Article;

class Event_RankPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "Popup_Event_PrestigeClub";
  static constexpr const char* RESULT_KEY = "Popup_Event_PrestigeClub_Result";
  static constexpr const char* INFO_KEY = "Popup_Event_PrestigeClub_Info";
  static constexpr const char* ROW_PREFIX = "RankRow_";

  bool isPrevious = false;
  eng::Ref<eng::GameObject> rankItemAsset;
  eng::Ref<eng::Transform> rankItemParent;
  eng::Ref<eng::Image> coinIcon;
  eng::Ref<Item_Article> reward;
  eng::Ref<eng::Slider> coinProgress;
  eng::Ref<eng::Text> coinCountText;
  eng::Ref<eng::Text> leftTimeText;
  eng::Ref<Event_RankItem> myRankItem;
  eng::Ref<eng::GameObject> rankEnterInfo;
  eng::Ref<eng::Text> rankEnterInfoText;
  eng::Ref<eng::Button> roomEnterBtn;
  std::vector<eng::Ref<Event_RankItem>> rankItems;

  eng::Task<void> InitializeRankList();
  void StartTimeUpdate();
  void UpdateLeftTime();
  void UpdateUI();
  // Builds the rows again (the earlier rows are removed first).
  void RefreshRankList();
  // The claim: the ended cycle's rewards granted once, the popup closed, the rewards shown. A
  // claim that fails (a reward row missing) grants nothing, leaves the result claimable, closes
  // the popup all the same and shows the failure alert.
  void OnClickGetReward();
  bool IsListBuilt() const { return listBuilt_; }

  static eng::GameObject& Build(const std::string& key, bool isPrevious, eng::Transform* parent);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Subscription timer_;
  bool listBuilt_ = false;
  bool claimed_ = false;
};
