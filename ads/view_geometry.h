// The view's geometry as Pelitor::showIconAd needs it to turn design units into screen pixels. The app
// installs a provider that reads the engine's view; until then every field reads 0.
//
//   ads::setViewGeometry([&view] {
//       return ads::ViewGeometry{frame.w, frame.h, win.w, win.h, view.scaleX(), view.scaleY()};
//   });
//   // fixed height on 1920 x 1080: {1920, 1080, 2169, 1220, 1080/1220, 1080/1220}
#pragma once

#include <functional>

namespace ads {

struct ViewGeometry {
    float frameWidth = 0.0f;   // the frame in physical pixels
    float frameHeight = 0.0f;
    float winWidth = 0.0f;     // the visible window in design units
    float winHeight = 0.0f;
    float scaleX = 0.0f;       // design-to-screen scale factors
    float scaleY = 0.0f;
};

// An empty function removes the provider.
void setViewGeometry(std::function<ViewGeometry()> provider);
ViewGeometry viewGeometry();

} // namespace ads
