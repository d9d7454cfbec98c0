// CustomClass: the game's side of the ad plugin's AdMob module. Static show and hide calls for the four
// placements, and the one listener instance the plugin reports to.
//
//   CustomClass::init();                 // at launch: initialises the AdMob module, registers the listener
//   CustomClass::ShowAdmobFullScreen();  // show "interstitial"; the caller goes on at once
//
// Each operation is a single plugin call:
//   ShowBannerAd / HideBannerAd              show / hide "banner"
//   ShowAdmobFullScreen                      show "interstitial"
//   ShowAdmobRewarded                        show "rewarded-video"
//   ShowNativeBannerAd / HideNativeBannerAd  show / hide "home"
// The listener shows "banner" when the "banner" placement has loaded and ignores every other report.
// Every operation and callback is recorded in the call log under its own name (callbacks as "NAME:placement").
#pragma once

#include "ads/ad_plugin.h"

#include <string>

class CustomClass : public ads::plugin::AdMobListener {
public:
    static void init();
    static void ShowBannerAd();
    static void HideBannerAd();
    static void ShowAdmobFullScreen();
    static void ShowAdmobRewarded();
    static void ShowNativeBannerAd();
    static void HideNativeBannerAd();

    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;
    void adViewDidFailToPresentWithError(const std::string& name, const std::string& message) override;
};
