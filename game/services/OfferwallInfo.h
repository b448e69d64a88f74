#pragma once
// The cloud settings document settings/offerwall: the offerwall event with its country filter
// and period. Members are named as the document's fields.
#include "engine/time/DateTime.h"

#include <optional>
#include <string>
#include <vector>

struct EventOfferwallTarget {
  // The entries' text forms (a text as it stands, a number in decimal, a boolean "True" or
  // "False"); none when the document has no list.
  std::optional<std::vector<std::string>> _1_includeList;
  std::optional<std::vector<std::string>> _2_excludeList;
  bool _3_enable_target = false;
};

struct EventOfferwallPeriod {
  // Instants in UTC; none when missing or not yet set by the server.
  std::optional<eng::DateTime> _1_date_start;
  std::optional<eng::DateTime> _2_date_end;
  bool _3_enable_period = false;
};

struct EventOfferwall {
  bool enable_event = false;
  float bonus_ratio = 0.f;
  EventOfferwallTarget target;
  EventOfferwallPeriod period;
};

struct OfferwallInfo {
  bool event_rank_enable = false;
  EventOfferwall event_offerwall;
};
