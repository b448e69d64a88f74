/*
 * Opens a list of card packs, from the draw to the last popup. ShowCardPackPopup first does
 * everything that changes the player's record, without waiting: it draws and stores cards, pays
 * completed groups and saves. Only then do the two sequence coroutines show the results one popup
 * at a time, with WaitForClose holding back the next. The vectors result, paid and rewardPacks
 * carry the outcome from the first half to the second.
 */
#include "game/minigames/CardPackFlow.h"

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Random.h"
#include "game/core/UserDataSystem.h"
#include "game/data/CollectionEventData.h"
#include "game/data/CollectionRewardData.h"
#include "game/data/RewardData.h"
#include "game/minigames/CardGachaPopup.h"
#include "game/minigames/Event_CollectionCompleteCategory.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardPopup.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Looked up again for each popup, since the layer can go away during an await. The throw ends the
// running sequence and is logged by ShowCardPackPopup.
PopupManager& Layer() {
  PopupManager* layer = PopupManager::GetInstance();
  if (!layer) throw std::runtime_error("the popup layer is gone");
  return *layer;
}

std::shared_ptr<GameData::RewardData> FindReward(int index) {
  const auto& rows = GameData::RewardData::RewardDataMap;
  if (!rows) return nullptr;
  auto it = rows->find(index);
  return it == rows->end() ? nullptr : it->second;
}

// Sorts its own copy by descending index, then cuts it: indexes 3, 9, 7 with count 2 give 9, 7. A
// smaller group gives all it has.
std::vector<CardPackFlow::Card> Highest(int group, size_t count) {
  auto cards = Event_CollectionUtils::GetAllGroupCards(group);
  std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a->index > b->index; });
  if (cards.size() > count) cards.resize(count);
  return cards;
}

// Waits until the popup starts to close (a popup destroyed without closing ends the wait too).
eng::Task<void> WaitForClose(PopupRoot& popup) {
  eng::CompletionSource<void> closed;
  eng::Task<void> closedTask = closed.GetTask();
  popup.SetOnWillCloseListener([closed]() mutable { closed.TrySetResult(); });
  eng::Ref<PopupRoot> ref(&popup);
  // Tests two conditions, because a popup destroyed without closing never completes closedTask;
  // awaiting that task alone would hold up the flow for good.
  std::function<bool()> ended = [closedTask, ref] { return closedTask.IsCompleted() || !ref; };
  co_await eng::WaitUntil(std::move(ended));
}

}  // namespace

// The bounds belong to the higher count: 19.9 gives 1, 20 gives 2, 80 gives 3. An even draw over 0
// to 100 thus splits 20%, 60%, 20%.
int CardPackFlow::CardCountFor(float r) { return r < 20.f ? 1 : r < 80.f ? 2 : 3; }

std::vector<CardPackFlow::Card> CardPackFlow::PresetCards() {
  std::vector<Card> cards = Highest(1, 2);
  for (const Card& card : Highest(5, 1)) cards.push_back(card);
  return cards;
}

eng::Task<void> CardPackFlow::ShowCardPackPopup(std::vector<E_ItemType> packList) {
  if (packList.empty()) co_return;
  UserDataSystem& data = UserDataSystem::Current();
  // Read once before the loop, because the first pack sets the flag; read per pack, the second
  // pack of a first delivery would get random cards instead of the preset.
  const bool openedBefore = data.GetUD().HasReceivedFirstCardPack;
  std::vector<Pack> result;
  for (E_ItemType packType : packList) {
    std::vector<Card> cards;
    try {
      if (openedBefore) {
        cards = Event_CollectionUtils::GetRandomCards(packType, CardCountFor(eng::Random::Range(0.f, 100.f)));
      } else {
        cards = PresetCards();
        const int group1 =
            static_cast<int>(std::count_if(cards.begin(), cards.end(), [](auto& c) { return c->group == 1; }));
        eng::Log::Info("[PopupManager] First card pack opened with {0} preset cards (Group 1: {1}, Group 5: {2})",
                       cards.size(), group1, static_cast<int>(cards.size()) - group1);
        data.GetUD().HasReceivedFirstCardPack = true;
      }
      Event_CollectionUtils::SaveCards(cards);
    } catch (...) {
      eng::LogFailure(fmt::format("[PopupManager] Drawing the {} pack failed: ", EnumToString(packType)));
    }
    // Runs after a failure too: a draw that threw leaves cards empty, and such a pack's popup
    // closes at once.
    result.emplace_back(packType, std::deque<Card>(cards.begin(), cards.end()));
  }

  std::vector<Reward> paid;
  std::vector<E_ItemType> rewardPacks;
  try {
    for (const Reward& row : Event_CollectionUtils::CheckCollectionRewards()) {
      // The whole list is checked before anything is granted, so a missing entry cannot leave a
      // row half paid, and the loop below can use FindReward's result without a null test.
      const auto missing = std::find_if(row->reward_list.begin(), row->reward_list.end(),
                                        [](int index) { return FindReward(index) == nullptr; });
      if (missing != row->reward_list.end()) {
        eng::Log::Error(
            "[PopupManager] The reward of group {0} names reward {1}, which has no RewardData row; it stays unpaid",
            row->group, *missing);
        continue;
      }
      try {
        for (int index : row->reward_list) {
          data.AddItem(index);
          const auto reward = FindReward(index);
          const int type = static_cast<int>(reward->type);
          // Both markers are excluded. Each unit counts as a pack of its own: an amount of 2 adds
          // two entries and so opens two popups.
          if (type > static_cast<int>(E_ItemType::CardPack_Start) && type < static_cast<int>(E_ItemType::CardPack_End))
            for (int i = 0; i < reward->amount; ++i) rewardPacks.push_back(reward->type);
        }
        Event_CollectionUtils::SaveCollectionReward(*row);
        paid.push_back(row);
      } catch (...) {
        eng::LogFailure(fmt::format("[PopupManager] Granting the reward of group {} failed: ", row->group));
      }
    }
  } catch (...) {
    eng::LogFailure("[PopupManager] Checking the completed groups failed: ");
  }

  try {
    // Written at once (the draws' in-memory saves took this frame's save): nothing is lost when
    // the app goes away during the popups.
    if (!data.SaveNow()) data.Save(true);
  } catch (...) {
    eng::LogFailure("[PopupManager] Saving the opened card packs failed: ");
  }

  try {
    // An exception here also skips the popups of the remaining packs, but the group popups and the
    // reward packs still follow.
    co_await ShowCardGachaSequenceAsync(std::move(result), !openedBefore);
  } catch (...) {
    eng::LogFailure("[PopupManager] The card pack popups failed: ");
  }
  if (!paid.empty()) {
    try {
      co_await ShowCollectionCompleteRewardsAsync(paid);
    } catch (...) {
      eng::LogFailure("[PopupManager] The group completion popups failed: ");
    }
  }
  if (!rewardPacks.empty()) {
    eng::Log::Info("[PopupManager] Opening {0} card packs from group rewards", rewardPacks.size());
    co_await ShowCardPackPopup(std::move(rewardPacks));
  }
}

eng::Task<void> CardPackFlow::ShowCardGachaSequenceAsync(std::vector<Pack> result, bool isFirstCardPack) {
  for (Pack& pack : result) {
    PopupManager& layer = Layer();
    CardGachaPopup* popup = co_await layer.Add<CardGachaPopup>(CardGachaPopup::KEY, E_PopupType::DoNotClose);
    if (!popup) throw std::runtime_error("the asset Popup_CardGacha has no CardGachaPopup");
    // The wait is set up before SetPackList, since a pack without cards closes at once and that
    // close would otherwise be missed.
    eng::Task<void> closed = WaitForClose(*popup);
    popup->SetPackList(std::move(pack), isFirstCardPack);
    co_await closed;
  }
}

eng::Task<void> CardPackFlow::ShowCollectionCompleteRewardsAsync(std::vector<Reward> collectionCompleteRewards) {
  for (const Reward& row : collectionCompleteRewards) {
    PopupManager& layer = Layer();
    RewardPopup* popup =
        co_await layer.Add<RewardPopup>(Event_CollectionCompleteCategory::POPUP_KEY, E_PopupType::DoNotClose);
    if (!popup) throw std::runtime_error("the asset Popup_Event_CollectionReward has no RewardPopup");
    if (auto* category = popup->GetGameObject().GetComponentInChildren<Event_CollectionCompleteCategory>(true))
      category->SetData(*row);
    // This only displays the rewards; ShowCardPackPopup has granted them already.
    for (int index : row->reward_list)
      if (auto reward = FindReward(index)) popup->AddReward(*reward);
    eng::Task<void> closed = WaitForClose(*popup);
    popup->ShowRewards();
    co_await closed;
  }
}
