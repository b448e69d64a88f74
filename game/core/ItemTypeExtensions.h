#pragma once
// Item resolution: the abstract event currencies stand for the item of the event of their kind
// that runs now, a coin multiplier for coins scaled to the stage, and a card pack for dice while
// the card collection is locked. Every code path that receives an item type resolves it first.
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/core/ResolvedItemInfo.h"

#include <source_location>
#include <string>

class ItemTypeExtensions {
 public:
  // The concrete item of Event_MiniGame, Event_Harvest or Event_Rank (the type itself, with a
  // warning, when no event of the kind runs); every other type unchanged.
  static E_ItemType Resolve(E_ItemType itemType);
  static bool IsAbstractType(E_ItemType itemType);
  static bool IsMultiplierType(E_ItemType type) { return type == E_ItemType::Coin_A_Multyply; }
  // Development aid: an abstract type logs an error naming the caller.
  static void ValidateNotAbstract(E_ItemType itemType, const std::string& callerMethod, const std::string& callerFile,
                                  int callerLine);
  static void ValidateNotAbstract(E_ItemType itemType,
                                  const std::source_location& caller = std::source_location::current()) {
    ValidateNotAbstract(itemType, caller.function_name(), caller.file_name(), static_cast<int>(caller.line()));
  }
  // The item and amount that are granted and shown (display = actual, no custom data).
  static ResolvedItemInfo ResolveItem(E_ItemType type, const LargeNumber& rawAmount);
  // Dice per pack while the collection is locked (CardPack_A 50, B 200, C 600, D 1000, others 50).
  static int CardPackDice(E_ItemType pack);
};
