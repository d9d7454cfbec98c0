/*
 * Turns the game's ad requests into plugin calls on fixed placement names and answers the plugin's
 * reports. Requests go out through show and hide; reports come back during the plugin's update to
 * the listener that init registers. Both directions write to the call log first, so an entry such
 * as ShowBannerAd stands directly ahead of the AdMob.show:banner entry it causes.
 */
#include "ads/custom_class.h"

#include "ads/call_log.h"
#include "ads/placements.h"

namespace {

using ads::plugin::AdMob::hide;
using ads::plugin::AdMob::show;

void recordCallback(const char* callback, const std::string& name) {
    ads::recordCall(std::string(callback) + ":" + name);
}

} // namespace

void CustomClass::init() {
    ads::recordCall("init");
    // During initialiseAtLaunch the module is already initialised, so this adds a second
    // AdMob.init entry and leaves the banner deadline where it was. Calling init alone still
    // starts the module.
    ads::plugin::AdMob::init();
    // One listener for the life of the process; a second init registers the same one again.
    static CustomClass listener;
    ads::plugin::AdMob::setListener(&listener);
}

void CustomClass::ShowBannerAd() {
    ads::recordCall("ShowBannerAd");
    show(std::string(ads::kBannerPlacement));
}

void CustomClass::HideBannerAd() {
    ads::recordCall("HideBannerAd");
    hide(std::string(ads::kBannerPlacement));
}

void CustomClass::ShowAdmobFullScreen() {
    ads::recordCall("ShowAdmobFullScreen");
    show(std::string(ads::kInterstitialPlacement));
}

void CustomClass::ShowAdmobRewarded() {
    ads::recordCall("ShowAdmobRewarded");
    show(std::string(ads::kRewardedVideoPlacement));
}

void CustomClass::ShowNativeBannerAd() {
    ads::recordCall("ShowNativeBannerAd");
    show(std::string(ads::kHomePlacement));
}

void CustomClass::HideNativeBannerAd() {
    ads::recordCall("HideNativeBannerAd");
    hide(std::string(ads::kHomePlacement));
}

void CustomClass::adViewDidReceiveAd(const std::string& name) {
    recordCallback("adViewDidReceiveAd", name);
    // Calls show directly, not ShowBannerAd, so the log reads adViewDidReceiveAd:banner, then
    // AdMob.show:banner, with no ShowBannerAd entry.
    if (name == ads::kBannerPlacement) show(name);
}

void CustomClass::adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& /*message*/) {
    recordCallback("adViewDidFailToReceiveAdWithError", name);
}

void CustomClass::adViewWillPresentScreen(const std::string& name) {
    recordCallback("adViewWillPresentScreen", name);
}

void CustomClass::adViewDidDismissScreen(const std::string& name) {
    recordCallback("adViewDidDismissScreen", name);
}

void CustomClass::adViewWillDismissScreen(const std::string& name) {
    recordCallback("adViewWillDismissScreen", name);
}

void CustomClass::adViewWillLeaveApplication(const std::string& name) {
    recordCallback("adViewWillLeaveApplication", name);
}

void CustomClass::reward(const std::string& name, const std::string& /*currency*/, double /*amount*/) {
    recordCallback("reward", name);
}

// Does what the interface's default does (nothing) and is overridden only to be recorded.
void CustomClass::adViewDidFailToPresentWithError(const std::string& name, const std::string& message) {
    recordCallback("adViewDidFailToPresentWithError", name);
    // The qualified name selects the base version; an unqualified call would dispatch back here
    // and recurse without end.
    AdMobListener::adViewDidFailToPresentWithError(name, message);
}
