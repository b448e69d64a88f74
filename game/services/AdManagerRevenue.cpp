// The ad service's revenue reports: every paid impression, the first eCPM and the price report.
#include "engine/core/Log.h"
#include "engine/time/NumberFormat.h"
#include "game/core/Const.h"
#include "game/core/UserDataSystem.h"
#include "game/services/AdManager.h"
#include "game/services/GameServices.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/attribution/Attribution.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A price in the invariant culture's general format.
std::string PriceText(double value) { return eng::FormatNumber(value, "G"); }

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// Cuts instead of rounding, so a reported price is not raised: 0.01239 becomes 123.9, then 123,
// then 0.0123, and anything below 0.0001 becomes 0.
double AdManager::cut4(double x) { return std::trunc(x * 10000.0) / 10000.0; }

// Reports one impression twice: to analytics with prices cut to four decimals, then to the
// attribution service with the full revenue. The separate try blocks keep a failed benchmark from
// stopping the analytics event, and a failed attribution report from reaching the caller.
void AdManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo) {
  const double revenue = adInfo.revenue;
  std::vector<OvParameter> parameters{OvParameter("ad_source", adInfo.networkName),
                                      OvParameter("ad_format", adInfo.adFormat), OvParameter("value", cut4(revenue)),
                                      OvParameter("currency", "USD")};
  try {
    if (!adUnitId.empty() && (adUnitId == adRewardUnit_MainId || Contains(adRewardUnit_StepIds, adUnitId))) {
      // "default" is the main unit's price, a benchmark for what the shown unit earned. With main
      // loaded at 0.02125 and a step paid at 0.03125, value is 0.0312 and default 0.0212. A
      // negative benchmark means main's price was already used up, so the impression is compared
      // with itself. Units of neither format, such as the banner, get no "default".
      parameters.emplace_back("default", rewarded_AdRevenue_Main < 0 ? cut4(revenue) : cut4(rewarded_AdRevenue_Main));
      // Must follow the line above, which still reads the price. Only main's own impression uses
      // it up; step impressions leave it for later comparisons.
      if (adUnitId == adRewardUnit_MainId) rewarded_AdRevenue_Main = -1;
    } else if (!adUnitId.empty() &&
               (adUnitId == adInterstitialUnit_MainId || Contains(adInterstitialUnit_StepIds, adUnitId))) {
      parameters.emplace_back("default",
                              interstitial_AdRevenue_Main < 0 ? cut4(revenue) : cut4(interstitial_AdRevenue_Main));
      // The same marker as for rewarded ads; OnInterstitialLoadedEvent replaces it with a real
      // price when main loads again.
      if (adUnitId == adInterstitialUnit_MainId) interstitial_AdRevenue_Main = -1;
    }
  } catch (const std::exception& e) {
    eng::Log::Error("[AdManager] The benchmark revenue could not be added: {}", e.what());
  }
  Const::SendLog("ad_impression", std::move(parameters), true, true);

  try {
    const std::string country = sdk::AdMediation::Current().CountryCode();
    sdk::AttributionAdRevenue record;
    record.monetizationNetwork = adInfo.networkName;
    record.mediationNetwork = sdk::IAdMediation::kAttributionNetworkName;
    record.currency = "USD";
    // Left uncut, unlike the analytics value, so small amounts are not lost from the attribution
    // totals.
    record.revenue = revenue;
    record.extra = {{"country", country},
                    {"ad_unit", adInfo.adUnitId},
                    {"ad_type", adInfo.adFormat},
                    {"placement", adInfo.placement},
                    {"ad_platform", sdk::IAdMediation::kVendorName},
                    {"ad_source", adInfo.networkName},
                    {"currency", "USD"},
                    {"ad_country_code", country},
                    {"af_currency", "USD"}};
    sdk::Attribution::Current().LogAdRevenue(record);
  } catch (const std::exception& e) {
    eng::Log::Error("[AdManager] The ad revenue could not be reported: {}", e.what());
  }
}

void AdManager::FirstEcpmCheck(double revenue) {
  try {
    // Returning without a record leaves the first eCPM open for a later call.
    if (!GameServices::IsInitialized()) return;
    UserData& record = GameServices::UDS().GetUD();
    // A filled text marks the first eCPM as taken, so later revenues neither overwrite it nor send
    // the event again.
    if (!record.FirstEcpm.empty()) return;
    record.FirstEcpm = PriceText(cut4(revenue));
    Const::SendLog("first_ecpm", {OvParameter("first_ecpm", record.FirstEcpm)}, true, false);
  } catch (const std::exception& e) {
    eng::Log::Error("[AdManager] The first eCPM could not be recorded: {}", e.what());
  }
}

namespace {
// One format's section: the main line, the step lines, then the best price in red.
void PriceSection(std::string& text, const std::optional<sdk::AdInfo>& main, const std::vector<std::string>& steps,
                  const std::map<std::string, OvAdInfoData>& infos) {
  double best = 0;
  // Only whether it is empty matters later: it tells that some price was found to highlight.
  std::string marker;
  if (main) {
    best = AdManager::cut4(main->revenue);
    marker = "main";
    text += "Main: " + PriceText(best) + " USD (" + main->networkName + ")\n";
  } else {
    text += "Main: Not loaded\n";
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    // Steps are numbered from 1 in the report, while GetInterstitialAdUnitIdToStep counts from 0.
    const std::string n = std::to_string(i + 1);
    auto it = infos.find(steps[i]);
    if (it == infos.end()) {
      text += "Step " + n + ": Not loaded\n";
      continue;
    }
    const double price = AdManager::cut4(it->second.Revenue);
    text += "Step " + n + ": " + PriceText(price) + " USD (" + it->second.Network + ")\n";
    // Compares the cut prices and needs a strictly higher one, so on a tie main or the earlier
    // step stays best: main at 0.0121 loses to a first step at 0.0157, and a second step at 0.0157
    // changes nothing.
    if (price > best) {
      best = price;
      marker = "step" + n;
    }
  }
  // Reached with no main ad and no step above 0; the text then stays as built, with nothing in
  // red.
  if (marker.empty()) return;
  const std::string priceText = PriceText(best);
  std::string out;
  std::vector<std::string> pieces;
  size_t start = 0;
  // Each round cuts the piece before the next line break and moves start just past it, so the
  // pieces hold no breaks and the loop below must add them back.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));  // the empty piece after the last break
  for (std::string& line : pieces) {
    if (line.find(priceText) != std::string::npos && line.find("Not loaded") == std::string::npos) {
      const size_t at = line.find(priceText);
      line.replace(at, priceText.size(), "<color=red>" + priceText + "</color>");
    }
    // The final empty piece gets a break as well, so the rebuilt text ends with one blank line
    // more than before.
    out += line + "\n";
  }
  text = out;
}
}  // namespace

// Prices come from the latest load records, not from a fresh query to the SDK. The main
// interstitial line returns to "Not loaded" when ShowInterstitialAd shows a ready main ad and
// resets its info, while step lines keep their last recorded price.
std::string AdManager::GetAllAdsPrice() const {
  std::string text = "=== Rewarded Ads ===\n";
  PriceSection(text, rewarded_AdInfo_Main, adRewardUnit_StepIds, dic_RewardedAdInfos);
  text += "\n=== Interstitial Ads ===\n";
  PriceSection(text, interstitial_AdInfo_Main, adInterstitialUnit_StepIds, dic_InterstitialAdInfos);
  return text;
}
