/*
 * Raises ad SDK events on a fake and checks what the ad manager makes of them: the cloud and
 * attribution revenue reports, the saved first eCPM, the price report, the interstitial wait, the
 * choice of unit and the banner's delay. The fixture starts the ad service on settings with known
 * unit ids. A test then raises events by unit id, lets a frame pass and reads the manager, the
 * player record or the fakes. The order of raised events matters, because the reported "default"
 * depends on which main loads and impressions came before.
 */
#include "engine/config/Device.h"
#include "game/core/PopupHooks.h"
#include "game/core/TimeSystem.h"
#include "game/services/AdManager.h"
#include "tests/game/core/PlayerDataTestSupport.h"
#include "tests/game/services/FakeAdsSupport.h"

#include <string>
#include <vector>

namespace {

constexpr auto R = sdk::AdFormat::Rewarded;
constexpr auto I = sdk::AdFormat::Interstitial;
using K = sdk::AdEventKind;

class AdRevenueTest : public player_test::PlayerDataTest {
 protected:
  // The ids tell the units apart: a is the rewarded main unit, b its step, d the interstitial main
  // unit, e its step, f the banner.
  AdRevenueTest()
      : PlayerDataTest(std::string(player_test::kPlainSaves) +
                       "[ads]\nreward_unit_main = \"aaaaaaaaaaaaaaaa\"\nreward_unit_steps = [\"bbbbbbbbbbbbbbbb\"]\n"
                       "interstitial_unit_main = \"dddddddddddddddd\"\n"
                       "interstitial_unit_steps = [\"eeeeeeeeeeeeeeee\"]\nbanner_unit = \"ffffffffffffffff\"\n") {}
  void SetUp() override {
    PlayerDataTest::SetUp();
    UseRecord();
    // While this is false a main load records no first eCPM, as that test shows, so it is set
    // before any event is raised.
    GameServices::Get().SetInitialized(true);
    ads = ads_test::InstallStartedAds(Engine(), false);
  }
  AdManager& Manager() { return *AdManager::Instance(); }
  // A load has its own call on the fake, the other kinds share one. The frame run afterwards lets
  // work left for the next frame finish before the test looks.
  void Raise(sdk::AdFormat format, K kind, const std::string& unit, double revenue) {
    if (kind == K::Loaded)
      ads->RaiseLoaded(format, unit, revenue);
    else
      ads->RaiseSimple(format, kind, unit, revenue);
    Frames(1);
  }
  // The parameters of the n-th cloud event of that name, once sent.
  std::vector<sdk::AnalyticsParameter> Sent(const std::string& name, size_t n = 0) {
    // The count rises on a matching name only. For n = 1 the first match meets seen = 0 and is
    // passed over, the second meets 1 and ends the wait. If it never comes, the second search
    // finds nothing either and the result is empty.
    RunUntil(
        [&] {
          size_t seen = 0;
          for (const auto& e : cloud->events)
            if (e.name == name && seen++ == n) return true;
          return false;
        },
        1);
    size_t seen = 0;
    for (const auto& e : cloud->events)
      if (e.name == name && seen++ == n) return e.parameters;
    return {};
  }
  // Gives nullopt for a missing key and also for a value held as another type, so comparing with a
  // number also checks that the parameter was sent as a double.
  static std::optional<double> Real(const std::vector<sdk::AnalyticsParameter>& ps, const std::string& key) {
    for (const auto& p : ps)
      if (p.name == key)
        if (const double* d = std::get_if<double>(&p.value)) return *d;
    return std::nullopt;
  }

  std::shared_ptr<sdk::FakeAdMediation> ads;
};

// Cutting differs from rounding and from a floor: 0.99999 would round to 1, and -0.00019 would
// floor to -0.0002.
TEST(AdManagerCut4, TruncatesTowardsZero) {
  EXPECT_DOUBLE_EQ(AdManager::cut4(0.0123456), 0.0123);
  EXPECT_DOUBLE_EQ(AdManager::cut4(-0.00019), -0.0001);
  EXPECT_DOUBLE_EQ(AdManager::cut4(0.99999), 0.9999);
}

TEST_F(AdRevenueTest, TheDefaultCarriesTheMainLoadUntilTheMainUnitPays) {
  Raise(R, K::RevenuePaid, "bbbbbbbbbbbbbbbb", 0.005);  // before any main load: 0
  // With no benchmark yet, "default" is still sent, as 0, while "value" carries the revenue
  // itself.
  EXPECT_EQ(Real(Sent("ad_impression", 0), "default"), 0.0);
  EXPECT_EQ(Real(Sent("ad_impression", 0), "value"), 0.005);
  Raise(R, K::Loaded, "aaaaaaaaaaaaaaaa", 0.0123456);
  Raise(R, K::RevenuePaid, "aaaaaaaaaaaaaaaa", 0.0123456);
  EXPECT_EQ(Real(Sent("ad_impression", 1), "default"), 0.0123);
  Raise(R, K::RevenuePaid, "bbbbbbbbbbbbbbbb", 0.00777);  // own revenue after the main impression
  // 0.00777 is cut to 0.0077. The main load's 0.0123 no longer applies, since the main unit has
  // paid in between.
  EXPECT_EQ(Real(Sent("ad_impression", 2), "default"), 0.0077);
  // Interstitials keep their own benchmark; a banner has none.
  Raise(I, K::Loaded, "dddddddddddddddd", 0.3);
  Raise(I, K::RevenuePaid, "eeeeeeeeeeeeeeee", 0.1);
  // The interstitial main unit has loaded but not paid, so the step's impression reports that
  // load, 0.3, and not its own 0.1.
  EXPECT_EQ(Real(Sent("ad_impression", 3), "default"), 0.3);
  Raise(sdk::AdFormat::Banner, K::RevenuePaid, "ffffffffffffffff", 0.001);
  const auto banner = Sent("ad_impression", 4);
  EXPECT_FALSE(Real(banner, "default").has_value());
  // Five paid events give five attribution records; the two loads add none.
  ASSERT_EQ(attribution->adRevenues.size(), 5u);
  const sdk::AttributionAdRevenue& last = attribution->adRevenues.back();
  EXPECT_EQ(last.currency, "USD");
  EXPECT_EQ(last.revenue, 0.001);
  EXPECT_EQ(last.extra.at("country"), "US");
  EXPECT_EQ(last.extra.at("ad_type"), "BANNER");
  EXPECT_EQ(last.extra.at("af_currency"), "USD");
}

TEST_F(AdRevenueTest, TheFirstEcpmIsRecordedOnceInTheInvariantFormat) {
  GameServices::Get().SetInitialized(false);
  Raise(R, K::Loaded, "aaaaaaaaaaaaaaaa", 0.05);  // the root is not ready: nothing
  EXPECT_TRUE(UDS().GetUD().FirstEcpm.empty());
  GameServices::Get().SetInitialized(true);
  Raise(R, K::Loaded, "bbbbbbbbbbbbbbbb", 0.07);  // a step unit: nothing
  Raise(R, K::Loaded, "aaaaaaaaaaaaaaaa", 0.0123456);
  EXPECT_EQ(UDS().GetUD().FirstEcpm, "0.0123");
  // A later and higher main load does not replace the recorded value.
  Raise(R, K::Loaded, "aaaaaaaaaaaaaaaa", 0.09);
  EXPECT_EQ(UDS().GetUD().FirstEcpm, "0.0123");
  Frames(5);
  const std::vector<std::string> names = CloudEventNames();
  // Of the three main loads only the middle one sends the event: the first came too early, the
  // last found a value already there.
  EXPECT_EQ(std::count(names.begin(), names.end(), "first_ecpm"), 1);
}

TEST_F(AdRevenueTest, ThePriceReport) {
  EXPECT_EQ(Manager().GetAllAdsPrice(),
            "=== Rewarded Ads ===\nMain: Not loaded\nStep 1: Not loaded\n\n=== Interstitial Ads ===\n"
            "Main: Not loaded\nStep 1: Not loaded\n");
  Raise(R, K::Loaded, "aaaaaaaaaaaaaaaa", 0.01);
  Raise(R, K::Loaded, "bbbbbbbbbbbbbbbb", 0.02);
  const std::string report = Manager().GetAllAdsPrice();
  EXPECT_NE(report.find("Main: 0.01 USD (Net)"), std::string::npos) << report;
  // The step's 0.02 is above the main unit's 0.01 and is the price in red; the main price has no
  // colour tag.
  EXPECT_NE(report.find("Step 1: <color=red>0.02</color> USD (Net)"), std::string::npos) << report;
}

TEST_F(AdRevenueTest, InterstitialSpacingIsFourMinutesOfGameClock) {
  const eng::DateTime now = eng::DateTime(2026, 12, 27, 12, 0, 0, eng::DateTimeKind::Utc);
  SetClock(now);
  EXPECT_TRUE(Manager().IsAvailableInterAds());  // a new record allows one at once
  // The wait starts when the ad closes; no show is needed before it.
  Raise(I, K::Hidden, "dddddddddddddddd", 0);
  EXPECT_FALSE(Manager().IsAvailableInterAds());
  const AdWatchRecord& record = UDS().GetUD().AdWatchRecord;
  EXPECT_EQ(record.nextInterstitalAdTime, record.watchDate.AddMinutes(4));
  // Checks both sides of the limit: one second before it is refused, one millisecond after it is
  // allowed.
  SetClock(record.nextInterstitalAdTime.AddSeconds(-1));
  EXPECT_FALSE(Manager().IsAvailableInterAds());
  SetClock(record.nextInterstitalAdTime.AddMilliseconds(1));
  EXPECT_TRUE(Manager().IsAvailableInterAds());
}

TEST_F(AdRevenueTest, CountriesOutsideTheTopTierAreLowerTier) {
  for (const auto& [code, lower] : std::vector<std::pair<std::string, bool>>{
           {"US", false}, {"kr", false}, {"fr", false}, {"BR", true}, {"", true}, {"xx", true}}) {
    // The country changes after the start, so the manager has to ask the SDK each time and not
    // keep the first answer. Letter case does not matter, and an empty or unknown code counts as
    // lower tier.
    ads->countryCode = code;
    EXPECT_EQ(Manager().IsLowerTierCountry(), lower) << code;
  }
}

TEST_F(AdRevenueTest, InterstitialsChooseByRevenueAndTheBannerWaitsForAnEmptyPopupLayer) {
  Raise(I, K::Loaded, "dddddddddddddddd", 0.02);
  Raise(I, K::Loaded, "eeeeeeeeeeeeeeee", 0.02);
  // Both units loaded at 0.02; on a tie the main unit wins.
  EXPECT_EQ(Manager().GetCheckInterstitialAdUnitId(), "dddddddddddddddd");
  Manager().ShowInterstitialAd();
  EXPECT_TRUE(Manager().IsInterstitialAdShowing);
  EXPECT_EQ(ads->Shows().back(), (sdk::FakeAdMediation::Call{I, "dddddddddddddddd"}));
  Raise(I, K::Hidden, "dddddddddddddddd", 0);
  EXPECT_FALSE(Manager().IsInterstitialAdShowing);

  struct Busy : player_test::FakePopups {
    bool IsEmpty() const override { return empty; }
    bool empty = false;
  };
  auto popups = std::make_shared<Busy>();
  PopupHooks::Connect(popups);
  // The request is kept while a popup is open and carried out once the layer is empty, with the
  // refresh before the show.
  Manager().ShowBannerAd();
  Frames(3);
  EXPECT_TRUE(ads->bannerCalls.empty());
  popups->empty = true;
  Frames(2);
  EXPECT_EQ(ads->bannerCalls, (std::vector<std::pair<std::string, std::string>>{{"refresh", "ffffffffffffffff"},
                                                                                {"show", "ffffffffffffffff"}}));
  EXPECT_FALSE(Manager().IsBannerAdsInit());
  // Disconnects this test's popups so that they do not stay behind for later tests.
  PopupHooks::Connect(nullptr);
}

}  // namespace
