#pragma once
// The card pack opening behind PopupManager::ShowCardPackPopup. For a list of packs (one entry
// per pack, in the order shown):
//   1. the first delivery (UserData::HasReceivedFirstCardPack false when the flow starts) gives
//      every pack of the list the preset: the two highest-index cards of group 1, highest first,
//      then group 5's highest, and sets the flag; later packs draw 1, 2 or 3 cards
//      (CardCountFor(r) of r = eng::Random::Range(0, 100): below 20, below 80, else) from the
//      pack's rarity rates;
//   2. each pack is saved before the next is drawn (a card of an earlier pack is a duplicate);
//   3. the completed groups' rewards are granted and marked paid (a row with a reward index that
//      has no RewardData row is logged and stays unpaid);
//   4. the record is saved with the file, before any popup opens;
//   5. one pack-opening popup per pack ("Popup_CardGacha"), each awaited until it closes;
//   6. one completion popup per paid group ("Popup_Event_CollectionReward");
//   7. card packs among the paid group rewards are opened by the same flow (groups pay once, so
//      this ends).
// A failing step is logged naming it and the flow goes on with the rest; the caller always goes
// on. Main thread only; callers run it one at a time.
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"
#include "game/ui/ICardPackOpener.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace GameData {
class CollectionEventData;
class CollectionRewardData;
}  // namespace GameData

class CardPackFlow : public ICardPackOpener {
 public:
  using Card = std::shared_ptr<GameData::CollectionEventData>;
  using Pack = std::pair<E_ItemType, std::deque<Card>>;
  using Reward = std::shared_ptr<GameData::CollectionRewardData>;

  eng::Task<void> ShowCardPackPopup(std::vector<E_ItemType> packList) override;
  static eng::Task<void> ShowCardGachaSequenceAsync(std::vector<Pack> result, bool isFirstCardPack);
  static eng::Task<void> ShowCollectionCompleteRewardsAsync(std::vector<Reward> collectionCompleteRewards);

  static int CardCountFor(float r);
  // The first delivery's cards.
  static std::vector<Card> PresetCards();
};
