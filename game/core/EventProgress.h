/*
 * Holds plain values that start as an uncompleted slot with zero counts, and declares the JSON
 * conversions that nlohmann finds by argument-dependent lookup.
 */
#pragma once
// Rotation progress of one event slot (UserData::EventProgressMap).
#include "engine/time/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

class EventProgress {
 public:
  std::string EventKey;
  int CompletedOrder = 0;
  bool IsCompleted = false;
  eng::DateTime CompletedDate;
  int LoopCount = 0;
};

void to_json(nlohmann::json& j, const EventProgress& r);
void from_json(const nlohmann::json& j, EventProgress& r);
