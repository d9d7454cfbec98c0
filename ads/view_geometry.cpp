/*
 * Holds one replaceable callback in a function-local static and calls it afresh for every query,
 * answering with zeros while none is installed.
 */
#include "ads/view_geometry.h"

#include <utility>

namespace ads {
namespace {

std::function<ViewGeometry()>& provider() {
    static std::function<ViewGeometry()> installed;
    return installed;
}

} // namespace

void setViewGeometry(std::function<ViewGeometry()> geometryProvider) { provider() = std::move(geometryProvider); }

ViewGeometry viewGeometry() { return provider() ? provider()() : ViewGeometry{}; }

} // namespace ads
