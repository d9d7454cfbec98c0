// Our own stand-in for the published ad plugin: an AdMob module (initialise, register a listener, show and
// hide a placement by name) and a general ads module (initialise).
//
//   ads::plugin::AdMob::init();
//   ads::plugin::Ads::init();
//   ads::plugin::AdMob::setListener(&listener);     // not owned: the listener must outlive its registration
//   ads::plugin::AdMob::show("banner");             // placements and audience: placement_config.h
//   ads::plugin::AdMob::hide("home");
//   ads::plugin::update(now);                       // once per frame, with the engine time
//
// On the desktop nothing is drawn: every call goes to the call log ("AdMob.init", "Ads.init",
// "AdMob.setListener", "AdMob.show:NAME", "AdMob.hide:NAME"), and 1.0 s of engine time after the AdMob module
// was first initialised, update() reports the "banner" placement as loaded through the listener registered
// then, once, as the service does on a phone. No threads and no wall clock: time passes only through update().
#pragma once

#include <string>

namespace ads::plugin {

// The listener interface of the AdMob module; name is the placement's name.
class AdMobListener {
public:
    virtual ~AdMobListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) = 0;
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) = 0;
    virtual void adViewWillPresentScreen(const std::string& name) = 0;
    virtual void adViewDidDismissScreen(const std::string& name) = 0;
    virtual void adViewWillDismissScreen(const std::string& name) = 0;
    virtual void adViewWillLeaveApplication(const std::string& name) = 0;
    virtual void reward(const std::string& name, const std::string& currency, double amount) = 0;
    virtual void adViewDidFailToPresentWithError(const std::string& /*name*/, const std::string& /*message*/) {}
};

// Seconds of engine time from the first AdMob initialisation to the "banner" loaded report.
inline constexpr double kBannerLoadDelay = 1.0;

namespace AdMob {
void init();                              // starts loading the placements; later calls are logged only
void setListener(AdMobListener* listener);  // replaces any earlier listener; null removes it
AdMobListener* listener();
void show(const std::string& name);
void hide(const std::string& name);
} // namespace AdMob

namespace Ads {
void init();
} // namespace Ads

// Delivers the reports that are due at engine time now.
void update(double now);

// Back to the state at process start: not initialised, no listener, no report pending. For tests.
void reset();

} // namespace ads::plugin
