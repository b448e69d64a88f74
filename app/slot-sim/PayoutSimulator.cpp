/*
 * Plays slot spins in bulk and sums what they pay. PayoutMachine turns the symbol rows into strips
 * and lookup arrays; ForceAndPay sets three decided symbol IDs on that machine, reads the middle
 * row back and prices it; PayoutTable does this once per icon triple, so that Spin can look the
 * pay up. Run shares one machine and one table, read-only once built, between its threads, while
 * each thread owns its generator, outcome source, scratch vector and partial result. The partial
 * results are merged after the threads have joined.
 */
#include "app/slot-sim/PayoutSimulator.h"

#include "engine/core/Random.h"
#include "game/slot/SlotRandomGenerator.h"
#include "game/slot/kestrom/ReelStops.h"
#include "game/stage/RollMultiplierSteps.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace SlotSim {

namespace {

// IDs from 0 to 4095 are looked up in a vector indexed by ID. Negative and larger ones go to a
// map, so that one huge ID cannot blow up the vector.
constexpr int kSmallSymbols = 4096;
// The row the payout reads: the middle one of three.
constexpr int kMiddleRow = 1;
// Outcome kinds counted in a plain array while a thread runs (the enum's values 0..3).
constexpr size_t kKindSlots = 4;

}  // namespace

// index_ is built from *rows_, so rows_ must be initialised first, which the declaration order in
// the class ensures. A null list becomes an empty one and leaves the strips empty.
PayoutMachine::PayoutMachine(std::shared_ptr<const GameData::SlotSymbolData::List> rows,
                             const std::set<std::string>& activeEvents)
    : rows_(rows ? std::move(rows) : std::make_shared<const GameData::SlotSymbolData::List>()), index_(*rows_) {
  std::vector<const GameData::SlotSymbolData*> sorted;
  for (const auto& row : *rows_)
    if (row) sorted.push_back(row.get());
  // The sort is stable, so rows with equal indexes keep their table order. An icon is the place in
  // this order, not the index itself: indexes 10, 20 and 40 become icons 0, 1 and 2.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
  for (size_t i = 0; i < sorted.size(); ++i) {
    const int symbol = sorted[i]->symbol;
    const int icon = static_cast<int>(i);
    iconToSymbol_.push_back(symbol);
    // If two rows share a symbol ID, the later one in sorted order decides the ID's icon, while
    // iconToSymbol_ keeps an entry for both.
    if (symbol >= 0 && symbol < kSmallSymbols) {
      // Gaps are filled with -1, the answer for an ID without an icon: IDs 3 and 7 alone give
      // eight entries, six of them -1.
      if (symbolToIcon_.size() <= static_cast<size_t>(symbol))
        symbolToIcon_.resize(static_cast<size_t>(symbol) + 1, -1);
      symbolToIcon_[static_cast<size_t>(symbol)] = icon;
    } else {
      bigSymbolToIcon_[symbol] = icon;
    }
  }
  std::vector<int> strip;
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i]->is_default) strip.push_back(static_cast<int>(i));
  // The active events' symbols, appended in table order as the slot manager does.
  for (const auto& row : *rows_)
    if (row && !row->event_key.empty() && activeEvents.count(row->event_key)) {
      const int icon = IconOf(row->symbol);
      // A default symbol that also belongs to an active event is on the strip already and must not
      // get a second place.
      if (icon >= 0 && std::find(strip.begin(), strip.end(), icon) == strip.end()) strip.push_back(icon);
    }
  for (size_t r = 0; r < strips_.size(); ++r) {
    strips_[r] = strip;
    positionOfIcon_[r].assign(sorted.size(), -1);
    for (size_t p = strip.size(); p-- > 0;) positionOfIcon_[r][static_cast<size_t>(strip[p])] = static_cast<int>(p);
    // The controller's forcing arithmetic and read-back of the middle row, worked out once per strip.
    const int n = static_cast<int>(strip.size());
    // Entries left at -1 mark icons that are not on the strip, which is what makes ForceAndPay
    // refuse a result. With n = 5, an icon at position 0 gets stop (0 - 1) mod 5 = 4, and stop 4
    // shows strip[(4 + 1) mod 5] = strip[0] again.
    forcedStop_[r].assign(sorted.size(), -1);
    for (size_t icon = 0; icon < sorted.size(); ++icon)
      if (const int p = positionOfIcon_[r][icon]; p >= 0) forcedStop_[r][icon] = ReelStops::StopFor(p, kMiddleRow, n);
    // An empty strip leaves this array empty, so callers must test the strip before they ask for a
    // middle symbol.
    middleAt_[r].resize(strip.size());
    for (int stop = 0; stop < n; ++stop) {
      const auto shown = static_cast<size_t>(ReelStops::ShownPosition(stop, kMiddleRow, n));
      middleAt_[r][static_cast<size_t>(stop)] = iconToSymbol_[static_cast<size_t>(strip[shown])];
    }
  }
}

// A small ID past the vector's end falls through to the map, is not found there and also gives -1.
int PayoutMachine::IconOf(int symbol) const {
  if (symbol >= 0 && static_cast<size_t>(symbol) < symbolToIcon_.size())
    return symbolToIcon_[static_cast<size_t>(symbol)];
  const auto it = bigSymbolToIcon_.find(symbol);
  return it == bigSymbolToIcon_.end() ? -1 : it->second;
}

// Accepts the -1 of a failed IconOf as it is. The reel is not checked and must be 0 to 2.
int PayoutMachine::StripPosition(int reel, int icon) const {
  if (icon < 0) return -1;
  const auto& positions = positionOfIcon_[static_cast<size_t>(reel)];
  return static_cast<size_t>(icon) < positions.size() ? positions[static_cast<size_t>(icon)] : -1;
}

// Draws the kind first, then the reels for that kind; swapping draws would change the results of a
// seed. Using the table does not shift the random sequence, because a forced result draws nothing
// and a refused one is not found there, so ForceAndPay still draws its stops. The table must
// belong to the same machine and multiplier, which is not checked here.
template <class Random>
SpinPayout PayoutSimulator::Spin(BasicSlotOutcome<Random>& outcome, Random& random, const PayoutMachine& machine,
                                 int multiplier, std::vector<SlotPayout::SlotEvent>& events, const PayoutTable* table) {
  const E_SlotEvent kind = outcome.GetRandomSlotEvent();
  const SlotOutcome::Reels decided = outcome.GetRandomSlotReels(kind);
  SpinPayout pay;
  if (const SpinPayout* known = table ? table->Find(decided) : nullptr)
    pay = *known;
  else
    pay = ForceAndPay(decided, random, machine, multiplier, events);
  // Neither the table nor ForceAndPay knows the kind; without this line each spin would count as
  // One.
  pay.kind = kind;
  return pay;
}

SpinPayout PayoutSimulator::ForceAndPay(const SlotOutcome::Reels& decided, ISlotRandom& random,
                                        const PayoutMachine& machine, int multiplier,
                                        std::vector<SlotPayout::SlotEvent>& events) {
  SpinPayout pay;
  // The forcing: every ID must have an icon on its reel's strip, else the result is refused and
  // the reels stop at random.
  std::array<int, 3> stops{};
  // One reel that cannot be forced refuses the whole result, so the loop ends there and the stops
  // found so far are overwritten below.
  for (int r = 0; r < 3 && !pay.refused; ++r) {
    stops[static_cast<size_t>(r)] =
        machine.Strip(r).empty() ? -1 : machine.ForcedStop(r, decided[static_cast<size_t>(r)]);
    pay.refused = stops[static_cast<size_t>(r)] < 0;
  }
  // All three reels are redrawn, also those that could have been forced. The stop indexes the
  // strip, so Range has to leave out its upper bound. An empty strip takes a draw too, but the
  // read-back ignores its stop.
  if (pay.refused)
    for (int r = 0; r < 3; ++r)
      stops[static_cast<size_t>(r)] = random.Range(0, static_cast<int>(machine.Strip(r).size()));

  // The read-back of the middle row.
  std::array<int, 3> middle{};
  for (int r = 0; r < 3; ++r)
    middle[static_cast<size_t>(r)] =
        machine.Strip(r).empty() ? -1 : machine.MiddleSymbolAt(r, stops[static_cast<size_t>(r)]);

  // The vector is reused from spin to spin, so this call has to replace the previous spin's
  // entries before they are paid below.
  SlotPayout::BuildSymbolMap(middle, machine.Index(), events);
  pay.nothing = events.empty();
  bool raid = false;
  for (const SlotPayout::SlotEvent& e : events) {
    const E_SlotEventType type = e.row->evnet_type;
    // Tested before the raid branch leaves the loop body, so three raid symbols count as an
    // all-match too.
    if (e.count == 3) pay.allMatch = true;
    if (SlotPayout::IsRaid(type)) {
      // Only the first raid entry sets a flag: Steal followed by Attack counts as a steal alone.
      // Raids add no amount to the pay.
      if (!raid) (type == E_SlotEventType::Attack ? pay.attack : pay.steal) = true;
      raid = true;
      continue;
    }
    // At most 3 x 200 x 500: Run takes no multiplier above the largest step.
    const int reward = static_cast<int>(SlotPayout::GetActualRewardAmount(type, multiplier) * e.count);
    if (type == E_SlotEventType::Shield)
      pay.shields += reward;
    else if (type == E_SlotEventType::Dice)
      pay.dice += reward;
    else if (type == E_SlotEventType::Event)
      pay.eventItems += reward;
    else if (SlotPayout::IsCoin(type))
      pay.coinMultipliers += reward;
  }
  return pay;
}

// The template's body is in this source file, so other files can link only against the
// instantiations listed here. Another generator type needs its own line.
template SpinPayout PayoutSimulator::Spin(BasicSlotOutcome<ISlotRandom>&, ISlotRandom&, const PayoutMachine&, int,
                                          std::vector<SlotPayout::SlotEvent>&, const PayoutTable*);
template SpinPayout PayoutSimulator::Spin(BasicSlotOutcome<SlotRandomGenerator>&, SlotRandomGenerator&,
                                          const PayoutMachine&, int, std::vector<SlotPayout::SlotEvent>&,
                                          const PayoutTable*);

// Keeps a reference to the machine, which must outlive the table. With no icons or more than
// kMaxIcons, icons_ stays 0, Find returns null and Spin works each result out. The limit bounds
// the table at 32 x 32 x 32 = 32768 entries.
PayoutTable::PayoutTable(const PayoutMachine& machine, int multiplier) : machine_(machine) {
  const size_t icons = machine.IconCount();
  if (icons == 0 || icons > static_cast<size_t>(kMaxIcons)) return;
  icons_ = icons;
  pay_.resize(icons * icons * icons);
  // A forced result draws nothing, so no draw is ever taken from this source.
  struct NoDraws final : ISlotRandom {
    int Range(int min, int) override { return min; }
    float Value() override { return 0.0f; }
  } none;
  std::vector<SlotPayout::SlotEvent> events;
  for (size_t a = 0; a < icons; ++a)
    for (size_t b = 0; b < icons; ++b)
      for (size_t c = 0; c < icons; ++c) {
        const SlotOutcome::Reels decided{machine.SymbolOf(static_cast<int>(a)), machine.SymbolOf(static_cast<int>(b)),
                                         machine.SymbolOf(static_cast<int>(c))};
        // Refused triples are stored too, with their refused flag set, and Find reports them as
        // not found.
        pay_[(a * icons + b) * icons + c] = PayoutSimulator::ForceAndPay(decided, none, machine, multiplier, events);
      }
}

const SpinPayout* PayoutTable::Find(const SlotOutcome::Reels& decided) const {
  if (icons_ == 0) return nullptr;
  size_t at = 0;
  for (const int symbol : decided) {
    const int icon = machine_.IconOf(symbol);
    if (icon < 0) return nullptr;
    // Builds the same index as the constructor, one reel at a time: with 5 icons, icons 1, 2 and 3
    // give (1 * 5 + 2) * 5 + 3 = 38.
    at = at * icons_ + static_cast<size_t>(icon);
  }
  const SpinPayout& pay = pay_[at];
  return pay.refused ? nullptr : &pay;
}

void PayoutResult::Add(const SpinPayout& s) {
  ++kinds[s.kind];
  AddSums(s);
}

void PayoutResult::AddSums(const SpinPayout& s) {
  ++spins;
  // The sum of squares lets StdErr work without keeping single spins.
  auto add = [](double& sum, double& sum2, double v) {
    sum += v;
    sum2 += v * v;
  };
  add(dice, dice2, s.dice);
  add(shields, shields2, s.shields);
  add(coinMultipliers, coinMultipliers2, s.coinMultipliers);
  add(eventItems, eventItems2, s.eventItems);
  // Squared as one amount per spin, because the error of the return cannot be had from dice2 and
  // shields2: 2 dice and 1 shield add 9 here, not 4 + 1.
  add(staked, staked2, s.dice + s.shields);
  attack += s.attack;
  steal += s.steal;
  allMatch += s.allMatch;
  nothing += s.nothing;
  refused += s.refused;
}

// Adds up counts and sums only. Seconds, threads, multiplier and coinUnit stay as they are, and
// Run fills in the first three afterwards.
void PayoutResult::Merge(const PayoutResult& o) {
  spins += o.spins;
  for (const auto& [kind, n] : o.kinds) kinds[kind] += n;
  dice += o.dice, dice2 += o.dice2, shields += o.shields, shields2 += o.shields2;
  coinMultipliers += o.coinMultipliers, coinMultipliers2 += o.coinMultipliers2;
  eventItems += o.eventItems, eventItems2 += o.eventItems2, staked += o.staked, staked2 += o.staked2;
  attack += o.attack, steal += o.steal, allMatch += o.allMatch, nothing += o.nothing, refused += o.refused;
}

// Two spins paying 0 and 2 have sum 2 and sum2 4, so the mean is 1, the variance (4 - 2 * 1) / 1 =
// 2 and the error sqrt(2 / 2) = 1. Fewer than two spins have no variance and give 0. The max keeps
// a slightly negative rounding result out of the square root.
double PayoutResult::StdErr(double sum, double sum2) const {
  if (spins < 2) return 0.0;
  const double n = static_cast<double>(spins);
  const double mean = sum / n;
  const double variance = std::max(0.0, (sum2 - n * mean * mean) / (n - 1));
  return std::sqrt(variance / n);
}

double PayoutResult::KindShare(E_SlotEvent kind) const {
  const auto it = kinds.find(kind);
  return it == kinds.end() ? 0.0 : Rate(it->second);
}

// A mean of 9 dice and shields at multiplier 10 is a return of 90 percent.
double PayoutResult::RtpPercent() const { return 100.0 * Mean(staked) / static_cast<double>(multiplier); }
double PayoutResult::RtpStdErr() const { return 100.0 * StdErr(staked, staked2) / static_cast<double>(multiplier); }

PayoutResult PayoutSimulator::Run(std::shared_ptr<const GameData::SlotSymbolData::List> rows,
                                  const std::set<std::string>& activeEvents, long long spins, uint32_t seed,
                                  int threads, int multiplier) {
  if (multiplier < 1 || multiplier > RollMultiplierSteps::Values.back())
    throw std::invalid_argument("the roll multiplier " + std::to_string(multiplier) + " is not one the game plays");
  // The count divides the spins below, so zero and negative values become 1.
  threads = std::max(1, threads);
  const PayoutMachine machine(rows, activeEvents);
  const PayoutTable table(machine, multiplier);
  std::vector<PayoutResult> parts(static_cast<size_t>(threads));
  auto work = [&](int t) {
    // The first threads take the remainder: 10 spins on 4 threads are split 3, 3, 2, 2.
    const long long share = spins / threads + (t < spins % threads ? 1 : 0);
    // Thread t draws from its own generator: seed and number mixed by a fixed odd constant.
    eng::RandomGenerator generator(seed ^ (0x9E3779B9u * static_cast<uint32_t>(t)));
    SlotRandomGenerator random(generator);
    BasicSlotOutcome<SlotRandomGenerator> outcome(activeEvents, random);
    outcome.SetRows(rows);
    outcome.FixActiveEvents();
    std::vector<SlotPayout::SlotEvent> events;
    events.reserve(3);
    // Summed locally, stored once: neighbouring threads' parts share cache lines.
    PayoutResult part;
    // Kinds counted by value here, folded into the result's map at the end.
    std::array<long long, kKindSlots> kindCounts{};
    for (long long i = 0; i < share; ++i) {
      const SpinPayout spin = Spin(outcome, random, machine, multiplier, events, &table);
      // A negative value turns into a huge index in the cast, so it is counted in the map like one
      // above 3.
      if (const auto k = static_cast<size_t>(spin.kind); k < kindCounts.size())
        ++kindCounts[k];
      else
        ++part.kinds[spin.kind];
      part.AddSums(spin);
    }
    for (size_t k = 0; k < kindCounts.size(); ++k)
      if (kindCounts[k]) part.kinds[static_cast<E_SlotEvent>(k)] += kindCounts[k];
    // Each thread writes only its own element of a vector that is never resized meanwhile, so no
    // lock is needed.
    parts[static_cast<size_t>(t)] = std::move(part);
  };
  const auto start = std::chrono::steady_clock::now();
  if (threads == 1) {
    work(0);
  } else {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);
    for (auto& th : pool) th.join();
  }
  const auto end = std::chrono::steady_clock::now();
  PayoutResult result;
  // Enters the three kinds at zero, so they are in the map even if no spin drew them.
  for (E_SlotEvent kind : {E_SlotEvent::One, E_SlotEvent::Double, E_SlotEvent::Jackpot}) result.kinds[kind] = 0;
  // Merged in thread order, whichever finished first, so the floating-point sums add up in the
  // same order on each run.
  for (const PayoutResult& part : parts) result.Merge(part);
  // Covers the spinning and the starting and joining of threads, not the building of the machine
  // and the table.
  result.seconds = std::chrono::duration<double>(end - start).count();
  result.threads = threads;
  result.multiplier = multiplier;
  return result;
}

}  // namespace SlotSim
