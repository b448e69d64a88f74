/*
 * Keeps a pay row at five entries, expands it into wild variants and computes how often it hits.
 * The constructor, CopyOf and ClampLine go through RebuildLine, which gives their rows a fixed
 * length. GetWildLines takes over the controller's first-position setting, asks
 * GetPositionsForWild which reels may change, and copies the row once per accepted combination.
 * GetProbability multiplies chances taken from the controller's reels. The JSON functions store
 * the row's plain fields.
 */
#include "game/slot/kestrom/PayLine.h"

#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace Kestrom {
namespace {

// False for -1, for an index beyond the icon table and for an empty icon slot, so callers may pass
// raw line entries.
bool AllowsWild(const SlotController& sC, int icon) {
  return icon >= 0 && icon < static_cast<int>(sC.slotIcons.size()) && sC.slotIcons[static_cast<size_t>(icon)] &&
         sC.slotIcons[static_cast<size_t>(icon)]->useWildSubstitute;
}

// A reel's hit probability of an icon; 0 for an index the reel does not know.
double Hit(const std::vector<double>& p, int icon) {
  return icon >= 0 && icon < static_cast<int>(p.size()) ? p[static_cast<size_t>(icon)] : 0.0;
}

}  // namespace

// The given line may have any length: {1,2,3} becomes {1,2,3,-1,-1}, and entries past the fifth
// are dropped.
PayLine::PayLine(std::vector<int> newLine, int pay_, int freeSpins_)
    : line(std::move(newLine)), pay(pay_), freeSpins(freeSpins_) {
  RebuildLine();
}

PayLine PayLine::CopyOf(const PayLine& pLine) {
  PayLine copy;
  copy.line = pLine.line;
  copy.RebuildLine();
  copy.pay = pLine.pay;
  copy.freeSpins = pLine.freeSpins;
  copy.payMult = pLine.payMult;
  // The pointer is copied, so a variant and its source row share one event and its listeners.
  copy.LineEvent = pLine.LineEvent;
  return copy;
}

void PayLine::RebuildLine() {
  std::vector<int> rebuilt(maxLength, -1);
  for (size_t i = 0; i < rebuilt.size() && i < line.size(); ++i) rebuilt[i] = line[i];
  line = std::move(rebuilt);
}

void PayLine::ClampLine(int workLength) {
  RebuildLine();
  // With workLength 3, entries 3 and 4 become -1. A negative length clears the whole row, and 5 or
  // more clears nothing.
  for (int i = std::max(0, workLength); i < maxLength; ++i) line[static_cast<size_t>(i)] = -1;
}

// Compares the whole line whatever workLength says; pay and the other fields do not count.
bool PayLine::IsEqual(const PayLine* pLine, int /*workLength*/) const { return pLine && pLine->line == line; }

bool PayLine::ContainEqualLine(const std::vector<PayLine>& pList, const PayLine* pLine, int workLength) {
  return std::any_of(pList.begin(), pList.end(), [&](const PayLine& p) { return p.IsEqual(pLine, workLength); });
}

std::vector<int> PayLine::GetPositionsForWild(int wild_id, const SlotController& sC) const {
  std::vector<int> positions;
  const size_t reels = std::min(line.size(), sC.slotGroupsBeh.size());
  bool first = true;
  for (size_t i = 0; i < reels; ++i) {
    const int entry = line[i];
    if (entry == -1 || entry == wild_id) continue;
    if (first) {
      first = false;
      // The first entry that is neither -1 nor the wild is held back unless the flag is set. It
      // need not be on reel 0: {-1,3,3,-1,-1} yields only reel 2, provided icon 3 allows
      // substitution.
      if (!useWildInFirstPosition) continue;
    }
    if (AllowsWild(sC, entry)) positions.push_back(static_cast<int>(i));
  }
  return positions;
}

std::vector<PayLine> PayLine::GetWildLines(const SlotController* sC) {
  std::vector<PayLine> variants;
  if (!sC || !sC->useWild) return variants;
  const int wild_id = sC->wild_id;
  // Must be set before the next call, because GetPositionsForWild reads this member.
  useWildInFirstPosition = sC->useWildInFirstPosition;
  const std::vector<int> positions = GetPositionsForWild(wild_id, *sC);
  const int count = static_cast<int>(positions.size());
  // When the first symbol may be replaced too, at least one position has to keep its symbol, so a
  // single position gives no variants.
  const int maxWilds = useWildInFirstPosition ? count - 1 : count;
  // The upper limit keeps the shifts below within the width of unsigned.
  if (count == 0 || count >= 31) return variants;
  // A counter with one digit per position, the last position being the lowest digit.
  const unsigned last = (1u << count) - 1;
  // For {2,2,2,-1,-1} with wild 7 and positions {1,2}, subsets 1, 2 and 3 give {2,2,7,-1,-1},
  // {2,7,2,-1,-1} and {2,7,7,-1,-1}.
  for (unsigned subset = 1; subset <= last; ++subset) {
    int chosen = 0;
    for (unsigned s = subset; s; s >>= 1) chosen += static_cast<int>(s & 1u);
    if (chosen < 1 || chosen > maxWilds) continue;
    PayLine variant = CopyOf(*this);
    for (int k = 0; k < count; ++k)
      if (subset & (1u << (count - 1 - k)))
        variant.line[static_cast<size_t>(positions[static_cast<size_t>(k)])] = wild_id;
    if (!variant.IsEqual(this, maxLength) && !ContainEqualLine(variants, &variant, maxLength))
      variants.push_back(std::move(variant));
  }
  return variants;
}

double PayLine::GetProbability(const SlotController* sC) const {
  if (!sC || line.empty()) return 0;
  const size_t reels = sC->slotGroupsBeh.size();
  if (reels == 0 || reels > line.size()) return 0;
  std::vector<std::vector<double>> p(reels);
  // A reel reference that yields nothing leaves its table empty, and Hit then returns 0 for every
  // icon on it.
  for (size_t r = 0; r < reels; ++r)
    if (const SlotGroupBehavior* reel = sC->slotGroupsBeh[r].TryGet())
      p[r] = reel->GetReelSymbHitPropabilities(&sC->slotIcons);

  const int f = line[0];
  double result = f == -1 ? 1.0 : Hit(p[0], f);
  // S means no wild can replace the first symbol. B is also true when that symbol is itself the
  // wild.
  const bool S = !(sC->useWild && AllowsWild(*sC, f));
  const bool B = f == sC->wild_id ? true : S;
  bool anySeen = false;
  for (size_t r = 1; r < reels; ++r) {
    const int entry = line[r];
    if (entry != -1) {
      result *= Hit(p[r], entry);
    } else if (!anySeen) {
      // Only the first -1 after reel 0 changes the result: it stands for the run of the first
      // symbol ending there. With three reels, line {3,3,-1,-1,-1}, a hit chance of 0.2 per reel
      // and no wilds, the result is 0.2 * 0.2 * 0.8 = 0.032. If a wild with chance 0.1 may
      // substitute, the last factor is 0.7 and the result 0.028.
      anySeen = true;
      if (B) {
        if (S) result *= 1 - Hit(p[r], f);
      } else {
        result *= 1 - Hit(p[r], f) - Hit(p[r], sC->wild_id);
      }
    }
  }
  return result;
}

std::optional<std::vector<std::string>> PayLine::Names(const SlotIconArray& sprites, int length) const {
  if (line.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (int i = 0; i < length && i < static_cast<int>(line.size()); ++i) {
    const int entry = line[static_cast<size_t>(i)];
    if (entry == -1) {
      names.emplace_back("any");
    } else if (entry >= 0 && entry < static_cast<int>(sprites.size()) && sprites[static_cast<size_t>(entry)] &&
               sprites[static_cast<size_t>(entry)]->iconSprite) {
      names.push_back(sprites[static_cast<size_t>(entry)]->iconSprite->name);
    } else {
      // Reached for an index outside the table, an empty icon slot or an icon without a sprite.
      names.emplace_back("failed");
    }
  }
  return names;
}

void to_json(nlohmann::json& j, const PayLine& p) {
  j = nlohmann::json{{"line", p.line},
                     {"pay", p.pay},
                     {"freeSpins", p.freeSpins},
                     {"showEvent", p.showEvent},
                     {"payMult", p.payMult},
                     {"freeSpinsMult", p.freeSpinsMult},
                     {"useWildInFirstPosition", p.useWildInFirstPosition}};
}

void from_json(const nlohmann::json& j, PayLine& p) {
  // Resetting first means that absent or null keys end up with the defaults, not with values left
  // in p.
  p = PayLine();
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a pay line must be an object", &j);
  auto read = [&j](const char* key, auto& field) {
    // Null is skipped because get_to would throw on it; a value of an incompatible type still
    // throws.
    if (auto it = j.find(key); it != j.end() && !it->is_null()) it->get_to(field);
  };
  read("line", p.line);
  read("pay", p.pay);
  read("freeSpins", p.freeSpins);
  read("showEvent", p.showEvent);
  read("payMult", p.payMult);
  read("freeSpinsMult", p.freeSpinsMult);
  read("useWildInFirstPosition", p.useWildInFirstPosition);
}

}  // namespace Kestrom
