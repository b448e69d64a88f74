#pragma once
// The common reward popup ("PopupReward", also "PopupReward_Clear", "PopupReward_GoldRush" and
// "Popup_Event_CollectionReward"): one Item_Article row per reward, in the order added. The
// popup grants nothing: callers add the items to the inventory and only show them here.
//
// ShowRewards runs the show sequence once the rows are added: the rows pop one after another
// (0.25 s apart, each to 1.5 times its size, ease OutBack); then each row's item flies from the
// row to its HUD counter through the popup layer's item particle spawner, one flight at a time
// (a failed flight is logged and the next row flies); then 500 ms of game time pass; then the
// card packs among the rows are collected into cardPackList; then the close button pops in
// (0.2 s, OutBack). Close requests (close button, backdrop, back key) are ignored until the close
// button shows.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/ui/PopupRoot.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace GameData {
class RewardData;
}
class Item_Article;

class RewardPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupReward";
  static constexpr float ROW_SECONDS = 0.25f;
  static constexpr float ROW_SCALE = 1.5f;
  static constexpr double AFTER_FLIGHT_SECONDS = 0.5;
  static constexpr float CLOSE_BUTTON_SECONDS = 0.2f;

  // A new hidden row with its fanfare on, showing the reward (resolved).
  void AddReward(const GameData::RewardData& data);
  void AddReward(E_ItemType itemType, LargeNumber amount);
  void AddReward(E_ItemType itemType, int amount) { AddReward(itemType, LargeNumber(amount)); }
  // Starts the show sequence (call once, after adding every row).
  void ShowRewards();
  // One entry per card pack among the rows (ceil(amount) entries per row of a type from 301 to
  // 399), in row order; empty until the show sequence has collected them.
  const std::vector<E_ItemType>& GetCardPackList() const { return cardPackList; }
  // Goes to the base close once the close button shows; ignored before.
  void OnClickClose() override;

  bool IsCloseButtonShown() const;
  int RowCount() const { return static_cast<int>(rewards.size()); }
  const std::vector<eng::Ref<Item_Article>>& Rows() const { return rewards; }

  // Parent of the rows (its grid layout places them).
  eng::Ref<eng::Transform> rewardContainer;
  // The row template (inactive), cloned for every row.
  eng::Ref<Item_Article> itemPrefab;
  eng::Ref<eng::GameObject> closeBtn;
  std::vector<E_ItemType> cardPackList;

  // Titled "Reward"; the stage clear's is titled with the stage-clear term.
  static eng::GameObject& Build(eng::Transform* parent);
  static eng::GameObject& BuildStageClear(eng::Transform* parent);
  static eng::GameObject& BuildTitled(eng::Transform* parent, const std::string& title);

 protected:
  // The base start step, then the close button hidden.
  void Start() override;

 private:
  Item_Article& NewRow();
  eng::Task<void> ShowParticles();
  void CollectCardPacks();
  void ShowCloseButton();

  std::vector<eng::Ref<Item_Article>> rewards;
};
