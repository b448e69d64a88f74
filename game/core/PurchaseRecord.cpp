/*
 * Keeps the count and last time of one item's purchases and converts them to and from JSON. Writer
 * and reader must use the same member names, or saved values are silently left unread.
 */
#include "game/core/PurchaseRecord.h"

#include "game/core/RecordJson.h"

void PurchaseRecord::Init(int pIdx, int pCount, eng::DateTime pTime) {
  Index = pIdx;
  PurchaseCount = pCount;
  PurchaseTime = pTime;
}

void PurchaseRecord::IncPurchaseCount() {
  ++PurchaseCount;
  PurchaseTime = eng::DateTime::UtcNowFromSystem();
}

void to_json(nlohmann::json& j, const PurchaseRecord& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "Index", r.Index);
  record_json::WriteField(j, "PurchaseCount", r.PurchaseCount);
  record_json::WriteField(j, "PurchaseTime", r.PurchaseTime);
}

void from_json(const nlohmann::json& j, PurchaseRecord& r) {
  record_json::RequireObject(j, "PurchaseRecord");
  // Reading {"Index": 7} into a new record gives Index 7, count 0 and the default time.
  record_json::ReadField(j, "Index", r.Index);
  record_json::ReadField(j, "PurchaseCount", r.PurchaseCount);
  record_json::ReadField(j, "PurchaseTime", r.PurchaseTime);
}
