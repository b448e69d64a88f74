/*
 * Item types become concrete here with the help of two optional collaborators, the event service
 * and the player rules, which are looked up again on each call, so nothing is cached. ResolveItem
 * runs Resolve first and tests the result, so an event whose item is a card pack or a coin
 * multiplier is converted as well. When a collaborator is not connected the type stays abstract,
 * the collection counts as open, or the multiplier itself becomes the coin amount.
 */
#include "game/core/ItemTypeExtensions.h"

#include "engine/core/Log.h"
#include "game/core/CoreLinks.h"
#include "game/core/IEventService.h"
#include "game/core/IPlayerRules.h"

#include <filesystem>

namespace {

// The event key is read as the name of an E_ItemType enumerator. A missing service and an empty
// key take the same path, so callers can get the abstract type back.
E_ItemType ResolveSlot(E_ItemType abstract, E_EventType slot) {
  const std::string name(EnumName(abstract));
  IEventService* events = IEventService::Current();
  const std::string eventKey = events ? events->GetCurrentEventKey(slot, true) : std::string();
  if (eventKey.empty()) {
    eng::Log::Warning("[ItemTypeExtensions] Failed to resolve " + name + ": no active event found. Returning " + name +
                      ".");
    return abstract;
  }
  if (std::optional<E_ItemType> item = EnumTryParse<E_ItemType>(eventKey)) return *item;
  eng::Log::Warning("[ItemTypeExtensions] Failed to parse event_key '" + eventKey + "' to E_ItemType. Returning " +
                    name + ".");
  return abstract;
}

// Null both when there are no links yet and when the links hold no rules, so callers test the
// result.
IPlayerRules* Rules() {
  CoreLinks* links = CoreLinks::TryGet();
  return links ? links->rules.get() : nullptr;
}

// The star track opens the card collection; open while no rules are connected.
bool IsCollectionUnlocked() {
  IPlayerRules* rules = Rules();
  return !rules || rules->IsCollectionUnlocked();
}

LargeNumber CoinAmountFromMultiplier(const LargeNumber& multiplier) {
  if (IPlayerRules* rules = Rules()) return rules->CoinAmountFromMultiplier(multiplier);
  eng::Log::Warning("[ItemTypeExtensions] No balancing is connected: a coin multiplier of " + multiplier.ToString() +
                    " gives as many coins");
  return multiplier;
}

}  // namespace

E_ItemType ItemTypeExtensions::Resolve(E_ItemType itemType) {
  switch (itemType) {
    case E_ItemType::Event_MiniGame:
      return ResolveSlot(itemType, E_EventType::Event_MiniGame);
    case E_ItemType::Event_Harvest:
      return ResolveSlot(itemType, E_EventType::Event_Harvest);
    // The service gives the rank item directly, without a key to parse; None stands for a missing
    // service as well.
    case E_ItemType::Event_Rank: {
      IEventService* events = IEventService::Current();
      const E_ItemType item = events ? events->GetCurrentRankItemType() : E_ItemType::None;
      if (item != E_ItemType::None) return item;
      eng::Log::Warning("[ItemTypeExtensions] Failed to resolve Event_Rank to actual item type. Returning Event_Rank.");
      return itemType;
    }
    default:
      return itemType;
  }
}

// Must name the same types as the special cases of Resolve; a new abstract type goes into both.
bool ItemTypeExtensions::IsAbstractType(E_ItemType itemType) {
  return itemType == E_ItemType::Event_MiniGame || itemType == E_ItemType::Event_Harvest ||
         itemType == E_ItemType::Event_Rank;
}

// Only logs: the caller goes on with the abstract type.
void ItemTypeExtensions::ValidateNotAbstract(E_ItemType itemType, const std::string& callerMethod,
                                             const std::string& callerFile, int callerLine) {
  if (!IsAbstractType(itemType)) return;
  const std::string file = callerFile.empty() ? "Unknown" : std::filesystem::path(callerFile).filename().string();
  eng::Log::Error("[ItemTypeExtensions] ⚠️ Abstract item type '" + EnumToString(itemType) +
                  "' used without Resolve()!\nLocation: " + file + ":" + std::to_string(callerLine) + "\nMethod: " +
                  callerMethod + "\nAdd 'itemType = itemType.Resolve();' at the beginning of the method.");
}

int ItemTypeExtensions::CardPackDice(E_ItemType pack) {
  switch (pack) {
    case E_ItemType::CardPack_B:
    case E_ItemType::CardPack_C:
    case E_ItemType::CardPack_D:
      // Ties the dice to the enumerator values: 302 gives 200, 303 gives 1 * 400 + 200 = 600, 304
      // gives 1000. Renumbering the packs changes the rewards.
      return (static_cast<int>(pack) - 302) * 400 + 200;
    default:
      return 50;
  }
}

ResolvedItemInfo ItemTypeExtensions::ResolveItem(E_ItemType type, const LargeNumber& rawAmount) {
  const E_ItemType resolved = Resolve(type);
  E_ItemType actual = resolved;
  LargeNumber amount = rawAmount;
  const int value = static_cast<int>(resolved);
  if (resolved == E_ItemType::Coin_A_Multyply) {
    amount = CoinAmountFromMultiplier(rawAmount);
    actual = E_ItemType::Coin_A;
  } else if (value > static_cast<int>(E_ItemType::CardPack_Start) &&
             value < static_cast<int>(E_ItemType::CardPack_End) && !IsCollectionUnlocked()) {
    // The fraction of the pack count is dropped before multiplying: 2.5 packs of 600 dice give
    // 1200.
    amount = LargeNumber(rawAmount.ToInt64() * static_cast<std::int64_t>(CardPackDice(resolved)));
    actual = E_ItemType::Dice;
  }
  return ResolvedItemInfo(actual, amount, actual, amount, "");
}
