#pragma once
// Rules over the bot rivals. Here: the player tag that a new player's name starts as.
#include <string>

class BotHelper {
 public:
  // "#" + country + "_" + 6 random characters: the country is drawn from "KR", "JP", "US", "UK",
  // "VN", "TW", "CN" with randomLocale, else the ad service's country code in upper case.
  static std::string GenerateUserTag(bool randomLocale);
};
