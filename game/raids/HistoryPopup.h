#pragma once
// The raid history ("PopupHistory"): the latest MAX_ROWS raids of bots on the player, newest
// first, one HistoryItem row each ("HistoryRow_0" is the newest), or the empty message when there
// is none. The rows are made when the popup starts and destroyed with it; nothing is saved here
// (the stage HUD stores the checked count once the popup has closed).
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class HistoryItem;

class HistoryPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupHistory";
  static constexpr int MAX_ROWS = 20;

  eng::Ref<eng::Transform> historyContainer;
  eng::Ref<HistoryItem> historyRowAsset;
  eng::Ref<eng::GameObject> emptyMessageObject;

  void LoadHistoryRecords();
  void ClearHistoryItems();
  void ShowEmptyMessage(bool show);
  const std::vector<eng::Ref<eng::GameObject>>& Rows() const { return _historyItemObjects; }

  // "Panel" with "CloseButton" (tag "P_CloseBtn"), "Scroll/Content" and "EmptyMessage"; the row
  // template sits inactive in the panel.
  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ClearRows(bool immediate);

  std::vector<eng::Ref<eng::GameObject>> _historyItemObjects;
};
