/*
 * Forwards launch and frame steps to the plugin; beginLaunch must precede initialiseAtLaunch,
 * whose log entries it would otherwise erase.
 */
#include "ads/ads.h"

#include "ads/ad_plugin.h"

namespace ads {

void initialiseAtLaunch() {
    plugin::AdMob::init();
    plugin::Ads::init();
    CustomClass::init();
}

void beginLaunch() {
    clearCallLog();
    plugin::reset();
}

void update(double now) { plugin::update(now); }

} // namespace ads
