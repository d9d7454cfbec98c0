// Target zones: for every sub-level, the outline the child sees for each target (a hole grown by a margin,
// a tray, an area, a pond, the road or the sky, a basket, the crate or trolley, a cabinet, a side). The data
// are levels/target_zones.json, the same file the asset generator draws the backgrounds from; the build
// compiles it into the game.
//
//   const zones::SubLevelZones& z = zones::forSubLevel(MainLevel, SubLevel);
//   const engine::Vec2 at = point - centre;          // zones are written as offsets from the window centre
//   if (const zones::Zone* own = z.zoneOf(tag); own && own->contains(at)) ...
//   int other = z.targetAt(at);                      // the target whose zone holds the point, 0 for none
//
// Zones of different targets never overlap (the level tests check it), so targetAt is well defined. The
// shadow sub-levels have no zones: their objects go onto their own shadows.
#pragma once

#include "engine/geometry.h"

#include <string>
#include <vector>

namespace zones {

// One shape of a zone: a convex polygon (counter-clockwise) or an ellipse.
struct Shape {
    std::vector<engine::Vec2> polygon;  // empty for an ellipse
    engine::Vec2 centre{};              // the ellipse's centre, or the polygon's vertex average
    float rx = 0, ry = 0;               // the ellipse's radii

    bool isEllipse() const { return polygon.empty(); }
    bool contains(engine::Vec2 p) const;  // edges count
    engine::Rect bounds() const;
    // Points `inset` units inside the shape from each of its edges (a polygon: the middle of each side; an
    // ellipse: its four extreme points).
    std::vector<engine::Vec2> edgeProbes(float inset) const;
    // The outline as a closed list of points (an ellipse: `segments` points).
    std::vector<engine::Vec2> outline(int segments = 64) const;
};

struct Zone {
    int target = 0;  // 1-based, as object tags
    std::string what;
    std::vector<Shape> shapes;  // the zone is their union

    bool contains(engine::Vec2 p) const;
    engine::Vec2 centre() const { return shapes.front().centre; }  // inside the first shape
    engine::Rect bounds() const;
};

struct SubLevelZones {
    bool shadows = false;
    std::vector<Zone> zones;  // sorted by target

    const Zone* zoneOf(int target) const;
    int targetAt(engine::Vec2 p) const;  // 0 when no zone holds p
};

// The zones of a sub-level; empty for a sub-level that has none listed.
const SubLevelZones& forSubLevel(int mainLevel, int subLevel);

// Parses zone data in the format of levels/target_zones.json (the game's own data by default). Throws
// std::runtime_error on data that does not fit the format.
std::vector<std::pair<std::string, SubLevelZones>> parse(const std::string& json);

// The debug drawing of the zones over the play scene (off unless asked for on the command line).
void setOutlined(bool on);
bool outlined();

} // namespace zones
