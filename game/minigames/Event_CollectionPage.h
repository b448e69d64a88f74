#pragma once
// One album page: group pageIndex + 1 of the current season with its card slots (table order;
// extra slots hidden), its name on one line ("Name/Card_Set_s{season}_g{group}", every run of line
// breaks as one space), its header, its group reward (the first reward row of the group; no slot
// without one) and the mark that the reward was paid. It shows the collection as it was when
// filled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class CollectionEventData;
}
class Event_CollectionCard;
class Event_CollectionCategoryButton;
class Item_Article;

class Event_CollectionPage : public eng::Component {
 public:
  // Slots for the largest group (nine cards) and the longest group reward.
  static constexpr int CARD_SLOTS = 9;
  static constexpr int REWARD_SLOTS = 3;
  static constexpr eng::Vector2 PAGE_SIZE{440.f, 840.f};
  static constexpr eng::Vector2 CARD_SIZE{132.f, 206.f};
  // The drawn paper of a page's front and back, and the mark of a paid group reward.
  static constexpr const char* PAGE_KEY = "Album_Page";
  static constexpr const char* PAGE_BACK_KEY = "Album_PageBack";
  static constexpr const char* CLAIMED_KEY = "Check_Mark";

  eng::Ref<eng::Text> cardSetText;
  std::vector<eng::Ref<Event_CollectionCard>> cards;
  eng::Ref<Event_CollectionCategoryButton> category;
  std::vector<eng::Ref<Item_Article>> rewardList;
  eng::Ref<eng::GameObject> collectionRewardClaimedObj;
  int pageIndex = 0;
  bool isInitialized = false;

  void SetPageIndex(int pageIdx);
  void SetGroup(int group) { SetPageIndex(group - 1); }
  void Refresh();
  void SetupCards(const std::vector<std::shared_ptr<GameData::CollectionEventData>>& list);
  void SetupCardSetText(int group);
  int GetPageIndex() const { return pageIndex; }
  int GetGroupNumber() const { return pageIndex + 1; }
  static int GroupNumberToPageIndex(int group) { return group - 1; }
  static int PageIndexToGroupNumber(int index) { return index + 1; }

  // Every run of line breaks (CR, LF, U+2028, U+2029, VT, FF, U+0085) as one space.
  static std::string OneLine(const std::string& text);

  // A right-hand album page (the front of a paper) named `name`.
  static Event_CollectionPage& Build(eng::Transform* parent, const std::string& name);
  // The back of a paper: a plain left-hand page.
  static eng::GameObject& BuildBack(eng::Transform* parent, const std::string& name);
};
