// The ad bridge, in one include. The app shell and the scenes need nothing else from ads/.
//
//   App shell, once at launch, before the view exists:
//     ads::setClock([&] { return engineTime; });
//     ads::setViewGeometry([&] { return ads::ViewGeometry{...}; });
//     ads::beginLaunch();                         // a fresh call log and plugin for this run
//     ads::configureJava(classPath, className);   // when --java-classpath or --java-class was given
//     ads::initialiseAtLaunch();                  // AdMob module, general ads module, then CustomClass::init()
//   App shell, every frame:
//     ads::update(engineTime);                    // delivers the plugin's due reports to the listener
//   Scenes:
//     CustomClass::ShowAdmobFullScreen();  CustomClass::ShowBannerAd();  CustomClass::HideBannerAd();
//     CustomClass::ShowNativeBannerAd();   CustomClass::HideNativeBannerAd();  Pelitor::showMoreApps();
//   State dump:
//     for (const ads::AdCall& c : ads::callLog()) ...   // {"call": c.call, "t": c.t}
#pragma once

#include "ads/call_log.h"
#include "ads/custom_class.h"
#include "ads/java_environment.h"
#include "ads/pelitor.h"
#include "ads/view_geometry.h"

namespace ads {

// Launch step 1: initialise the plugin's AdMob module, then its general ads module, then CustomClass.
void initialiseAtLaunch();

// Before each launch, also a second one in the same process: an empty call log and the plugin as at process
// start (not initialised, no report pending), since the engine's clock starts at 0 again.
void beginLaunch();

// Once per frame with the engine time.
void update(double now);

} // namespace ads
