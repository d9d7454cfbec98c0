// CustomClass over our ad plugin layer, launch step 1, and Pelitor when no Java VM is configured. No Java VM
// is started in this executable.

#include "ads/ad_plugin.h"
#include "ads/ads.h"
#include "ads/placement_config.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Reduces the log to its call names, in order, so a test can compare a whole sequence at once;
// times are checked separately.
std::vector<std::string> loggedCalls() {
    std::vector<std::string> names;
    for (const ads::AdCall& c : ads::callLog()) names.push_back(c.call);
    return names;
}

// A fresh plugin and log, and an engine clock advanced by whole frames of 1/60 s.
class AdBridge : public ::testing::Test {
protected:
    // The log is cleared last, so nothing recorded during the set-up itself can reach a test.
    void SetUp() override {
        ads::plugin::reset();
        // The lambda reads the fixture's now at each call, so a test moves the clock simply by
        // changing that field.
        ads::setClock([this] { return now; });
        ads::clearCallLog();
    }

    // The installed clock points into this fixture, which is destroyed after the test, so it has
    // to be removed here.
    void TearDown() override { ads::setClock({}); }

    // Advances the time first, so the update and anything it logs see the new value.
    void stepFrame() {
        now += 1.0 / 60.0;
        ads::update(now);
    }

    double now = 0.0;
};

// Starts at 0.25 rather than 0, which tells a delay counted from launch (due at 1.25) from one
// counted from the clock's zero (due at 1.0).
TEST_F(AdBridge, LaunchInitialisesAdMobThenAdsThenCustomClassAndShowsTheBannerOneSecondLater) {
    now = 0.25;
    ads::initialiseAtLaunch();
    // The order matters, and AdMob.init is expected twice: once at the start and once more after
    // init.
    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"AdMob.init", "Ads.init", "init", "AdMob.init",
                                                       "AdMob.setListener"}));
    for (const ads::AdCall& c : ads::callLog()) EXPECT_DOUBLE_EQ(c.t, 0.25);

    // Runs 59 frames, up to 0.25 + 59/60 = 1.233 s, just short of the report.
    for (int frame = 1; frame < 60; ++frame) stepFrame();
    EXPECT_EQ(ads::callLog().size(), 5u) << "no report before 1.0 s";
    stepFrame();
    // One frame beyond the due time, to show that the report does not come again.
    stepFrame();
    const std::vector<std::string> calls = loggedCalls();
    // An ASSERT, because the lines below index entries 5 and 6.
    ASSERT_EQ(calls.size(), 7u) << "one report, delivered once";
    EXPECT_EQ(calls[5], "adViewDidReceiveAd:banner");
    EXPECT_EQ(calls[6], "AdMob.show:banner");
    // Sixty additions of 1/60 gather rounding error, hence the tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(ads::callLog()[6].t, 1.25, 1e-9);
}

// An empty function takes away the clock that SetUp installed; calls are still logged, with time
// 0.
TEST_F(AdBridge, TheClockReadsZeroUntilInstalled) {
    ads::setClock({});
    CustomClass::ShowBannerAd();
    ASSERT_FALSE(ads::callLog().empty());
    EXPECT_EQ(ads::callLog()[0].t, 0.0);
}

// Calls the listener directly, with no waiting for a timed report. The log holds the callback
// itself first, and a show call follows only for the exact name "banner"; "Banner" with a capital
// gets none.
TEST_F(AdBridge, OnlyALoadedBannerIsShown) {
    CustomClass::init();
    ads::plugin::AdMobListener* listener = ads::plugin::AdMob::listener();
    ASSERT_NE(listener, nullptr);
    struct Case {
        const char* placement;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"banner", {"adViewDidReceiveAd:banner", "AdMob.show:banner"}},
        {"interstitial", {"adViewDidReceiveAd:interstitial"}},
        {"home", {"adViewDidReceiveAd:home"}},
        {"rewarded-video", {"adViewDidReceiveAd:rewarded-video"}},
        {"Banner", {"adViewDidReceiveAd:Banner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // Each case starts from an empty log, so its list must match in full.
        ads::clearCallLog();
        listener->adViewDidReceiveAd(c.placement);
        EXPECT_EQ(loggedCalls(), c.calls);
    }
}

// The log names each callback with its placement, leaving out error texts and reward amounts. That
// no "AdMob." entry appears among the seven shows that none of them led to a plugin call.
TEST_F(AdBridge, EveryOtherListenerCallbackDoesNothing) {
    CustomClass::init();
    ads::plugin::AdMobListener* listener = ads::plugin::AdMob::listener();
    ASSERT_NE(listener, nullptr);
    ads::clearCallLog();
    listener->adViewDidFailToReceiveAdWithError("banner", "no fill");
    listener->adViewWillPresentScreen("interstitial");
    listener->adViewDidDismissScreen("interstitial");
    listener->adViewWillDismissScreen("home");
    listener->adViewWillLeaveApplication("banner");
    listener->reward("rewarded-video", "coins", 5.0);
    listener->adViewDidFailToPresentWithError("rewarded-video", "not ready");
    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{
                                 "adViewDidFailToReceiveAdWithError:banner", "adViewWillPresentScreen:interstitial",
                                 "adViewDidDismissScreen:interstitial", "adViewWillDismissScreen:home",
                                 "adViewWillLeaveApplication:banner", "reward:rewarded-video",
                                 "adViewDidFailToPresentWithError:rewarded-video"}));
}

// Every operation leaves two entries, its own name and then the plugin call. The native banner
// functions map to the placement "home", which their names do not reveal.
TEST_F(AdBridge, EachOperationIsOnePluginCallForItsPlacement) {
    struct Case {
        std::function<void()> operation;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {CustomClass::ShowBannerAd, {"ShowBannerAd", "AdMob.show:banner"}},
        {CustomClass::HideBannerAd, {"HideBannerAd", "AdMob.hide:banner"}},
        {CustomClass::ShowAdmobFullScreen, {"ShowAdmobFullScreen", "AdMob.show:interstitial"}},
        {CustomClass::ShowAdmobRewarded, {"ShowAdmobRewarded", "AdMob.show:rewarded-video"}},
        {CustomClass::ShowNativeBannerAd, {"ShowNativeBannerAd", "AdMob.show:home"}},
        {CustomClass::HideNativeBannerAd, {"HideNativeBannerAd", "AdMob.hide:home"}},
    };
    for (const Case& c : cases) {
        ads::clearCallLog();
        c.operation();
        EXPECT_EQ(loggedCalls(), c.calls);
    }
}

// Looks the placements up through the shared constants, so a renamed constant without a matching
// configuration entry fails here.
TEST_F(AdBridge, EveryPlacementIsConfiguredForAChildAudience) {
    for (std::string_view name : {ads::kBannerPlacement, ads::kInterstitialPlacement,
                                  ads::kRewardedVideoPlacement, ads::kHomePlacement}) {
        EXPECT_NE(ads::plugin::findPlacement(name), nullptr) << name;
    }
    EXPECT_TRUE(ads::plugin::kAudience.childDirected);
    EXPECT_TRUE(ads::plugin::kAudience.underAgeOfConsent);
    EXPECT_TRUE(ads::plugin::kAudience.nonPersonalisedAdsOnly);
    EXPECT_EQ(ads::plugin::kAudience.maxContentRating, "G");
}

// With no VM available, the queries fall back to false and 0, and each call is still logged.
TEST_F(AdBridge, WithoutAJavaClassPathPelitorDoesNothingAndLoadsNoVm) {
    EXPECT_EQ(ads::javaEnvironment(), nullptr);
    Pelitor::showMoreApps();
    Pelitor::showIconAd(100.0f, 100.0f, 10.0f, 10.0f);
    EXPECT_FALSE(Pelitor::isAlertADLoaded());
    EXPECT_FALSE(Pelitor::isIconADLoaded());
    EXPECT_EQ(Pelitor::getBannerHeight(), 0);
    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"showMoreApps", "showIconAd", "isAlertADLoaded",
                                                       "isIconADLoaded", "getBannerHeight"}));
    EXPECT_EQ(ads::javaVM(), nullptr);
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in the process,
    // so null proves that none of the calls above brought it in.
    EXPECT_EQ(dlopen("libjvm.so", RTLD_NOW | RTLD_NOLOAD), nullptr) << "the Java VM library was loaded";
}

} // namespace
