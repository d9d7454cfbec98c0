// Call log of the ad bridge: the calls into CustomClass, Pelitor, the ad plugin layer and the ad listener, in
// the order made, each with the engine time of the call: the last engine::kRecentLogEntries, with a count of all
// (callLog().total()). The state dump lists it as "ads".
//
//   ads::setClock([&engine] { return engine.time(); });   // the app installs its clock once; t is 0 until then
//   for (const ads::AdCall& c : ads::callLog()) ...       // {"ShowBannerAd", 4.2}, {"AdMob.show:banner", 4.2}
//   ads::clearCallLog();                                  // tests start from an empty log
//
// Names: CustomClass operations ("init", "ShowBannerAd", ...), Pelitor functions ("showMoreApps", ...), plugin
// calls ("AdMob.init", "Ads.init", "AdMob.setListener", "AdMob.show:banner", "AdMob.hide:home") and listener
// callbacks with their placement ("adViewDidReceiveAd:banner").
#pragma once

#include "engine/recent_log.h"

#include <functional>
#include <string>
#include <vector>

namespace ads {

struct AdCall {
    std::string call;  // operation name, exactly as listed above
    double t = 0.0;    // seconds of engine time when the call was made
};

// The calls recorded since launch (or since the last clearCallLog), oldest first: the last ones only.
const engine::RecentLog<AdCall>& callLog();
void clearCallLog();

// The clock that stamps each call; an empty function restores the default, which always reads 0.
void setClock(std::function<double()> clock);
double clockNow();

// Appends one call stamped with clockNow(). Used by the bridge itself.
void recordCall(std::string call);

} // namespace ads
