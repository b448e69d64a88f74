#pragma once
// The cloud settings document settings/contents: content switches, unlock thresholds and the
// crystal event. Members are named as the document's fields.
#include <cstdint>
#include <map>
#include <string>

struct AdventureOpenInfo {
  std::int64_t open_level = 0;
  std::int64_t open_stage = 0;
  std::int64_t pre_open_level = 0;
  std::int64_t pre_open_stage = 0;
};

struct CrystalEvent {
  std::int64_t max_mining_count = 0;
  std::int64_t max_ad_pick_count = 0;
  std::int64_t need_pick_count = 0;
  std::int64_t reward_pick_count = 0;
  bool enable_event = false;
  std::map<std::string, float> target_country;
};

struct ContentsInfo {
  bool enable_interstitial_ads = false;
  AdventureOpenInfo adventure;
  CrystalEvent crystal_event;
};
