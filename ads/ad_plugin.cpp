/*
 * Simulates the ad plugin with one process-wide state record. Initialising the AdMob module arms a
 * deadline on the engine clock, and the per-frame update compares the time it is given with that
 * deadline before reporting. The show and hide calls leave a log entry and do not touch the state.
 */
#include "ads/ad_plugin.h"

#include "ads/call_log.h"
#include "ads/placements.h"

namespace ads::plugin {
namespace {

// A frame stepped to "1.0 s" may read a hair below it after summing 1/60 s steps.
constexpr double kTimeTolerance = 1e-6;

struct PluginState {
    bool adMobInitialised = false;
    bool bannerReportPending = false;
    double bannerReportAt = 0.0;
    AdMobListener* listener = nullptr;
};

PluginState& state() {
    static PluginState s;
    return s;
}

} // namespace

void AdMob::init() {
    recordCall("AdMob.init");
    PluginState& s = state();
    if (s.adMobInitialised) return;
    s.adMobInitialised = true;
    s.bannerReportPending = true;
    s.bannerReportAt = clockNow() + kBannerLoadDelay;
}

void AdMob::setListener(AdMobListener* listener) {
    recordCall("AdMob.setListener");
    state().listener = listener;
}

AdMobListener* AdMob::listener() { return state().listener; }

void AdMob::show(const std::string& name) { recordCall("AdMob.show:" + name); }

void AdMob::hide(const std::string& name) { recordCall("AdMob.hide:" + name); }

void Ads::init() { recordCall("Ads.init"); }

void update(double now) {
    PluginState& s = state();
    if (!s.bannerReportPending || now + kTimeTolerance < s.bannerReportAt) return;
    // Cleared before the callback, so a listener that calls update again gets no second report.
    // With no listener at this moment the report is used up unheard.
    s.bannerReportPending = false;
    if (s.listener != nullptr) s.listener->adViewDidReceiveAd(std::string(kBannerPlacement));
}

void reset() { state() = PluginState{}; }

} // namespace ads::plugin
