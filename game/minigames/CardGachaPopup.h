#pragma once
// The pack-opening popup ("Popup_CardGacha"), one per pack. The pack flow hands it the pack's
// drawn cards (already saved, so every card shows as owned). Its animator drives the reveal: the
// "Show" state turns the next card face up at REVEAL_SECONDS (event "SetCardInfo": the card on the
// large view and in the next result slot) and goes on at its end (event "OpenNextCard": the next
// reveal, or "End" and the flight). The skip button (not in the first delivery) shows every
// waiting card at once. The flight moves the revealed result cards into the album icon one after
// another and then closes the popup. A pack without cards closes at once; a failed flight is
// logged and closes the popup too, so the pack flow never waits for good.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "game/core/E_ItemType.h"
#include "game/ui/PopupRoot.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Image;
class LayoutGroup;
class Transform;
}  // namespace eng
namespace GameData {
class CollectionEventData;
}
class Event_CollectionCard;

class CardGachaPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "Popup_CardGacha";
  // The drawn back of the next card and the album icon the cards fly into.
  static constexpr const char* CARD_BACK_KEY = "Card_Back";
  static constexpr const char* ALBUM_ICON_KEY = "Album_Icon";
  static constexpr const char* SHOW = "Show";
  static constexpr const char* END = "End";
  static constexpr double REVEAL_SECONDS = 0.6;
  static constexpr double SHOW_STATE_SECONDS = 1.2;
  static constexpr double FLIGHT_WAIT_MS = 500, FLIGHT_WAIT_SKIP_MS = 250, BOOK_POP_SECONDS = 0.3,
                          BEFORE_CARDS_MS = 250, CARD_FLIGHT_SECONDS = 0.5, AFTER_CARD_MS = 100, BEFORE_CLOSE_MS = 500;
  using Card = std::shared_ptr<GameData::CollectionEventData>;
  using Pack = std::pair<E_ItemType, std::deque<Card>>;

  eng::Ref<eng::GameObject> nextCardBack;
  eng::Ref<eng::Button> skipBtn;
  eng::Ref<Event_CollectionCard> card;
  std::vector<eng::Ref<Event_CollectionCard>> packResult;
  std::vector<eng::Ref<eng::LayoutGroup>> fitters;
  eng::Ref<eng::Image> packHeadImage;
  eng::Ref<eng::Image> packBodyImage;
  std::vector<eng::SpritePtr> packHeadImages;
  std::vector<eng::SpritePtr> packBodyImages;
  eng::Ref<eng::GameObject> bookObj;
  int currentCardIndex = 0;
  bool isSkipping = false;
  bool isAnimatingToBook = false;
  bool isFirstCardPack = false;
  Pack pack;

  void SetPackList(Pack targetPack, bool isFirstPack);
  void SetCardInfo();
  void OpenNextCard();
  void OnClickSkip();
  eng::Task<void> AnimateCardsToBook();

  void OnAnimationEvent(const eng::AnimationEvent& event) override;

  // "PackHead", "PackBody", "Card", "NextCardBack", "Results/Slot_{0..2}", "Book", "SkipButton".
  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  eng::Task<void> Flight();
};
