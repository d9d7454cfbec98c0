/*
 * Reads the target zones of the sub-levels from JSON text and answers which target, if any, lies
 * under a point. parse hands each sub-level's entry to subLevelOf, which has shapesOf turn every
 * zone entry into ellipses or convex polygons and gathers them by target. The game's own text is
 * parsed once, on the first forSubLevel call, and kept for the life of the process. Polygons must
 * be convex and counter-clockwise, since the point test and the edge probes both take the left of
 * an edge as inside. Malformed entries throw instead of being skipped.
 */
#include "play/target_zones.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace zones {

extern const char* const kTargetZonesJson;

namespace {

using engine::Rect;
using engine::Vec2;
using json = nlohmann::json;

// Edges count as inside, with room for the rounding of float positions.
constexpr float kEdgeSlack = 1e-3f;

// Positive when b points to the left of a, negative when to its right.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The mean of the corners, not the centre of area; for a rectangle the two agree. The list must
// not be empty, as the sum is divided by its size.
Vec2 average(const std::vector<Vec2>& points) {
    Vec2 sum{};
    for (Vec2 p : points) sum = sum + p;
    return sum * (1.0f / static_cast<float>(points.size()));
}

Shape polygonShape(std::vector<Vec2> points) {
    Shape s;
    s.centre = average(points);
    s.polygon = std::move(points);
    return s;
}

// Sorting the coordinates lets the corners come in either order and keeps the result
// counter-clockwise from the lowest corner: (10, 5, 0, 0) gives (0,0), (10,0), (10,5), (0,5).
Shape rectShape(float x0, float y0, float x1, float y1) {
    return polygonShape({{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::min(y0, y1)},
                         {std::max(x0, x1), std::max(y0, y1)}, {std::min(x0, x1), std::max(y0, y1)}});
}

Shape ellipseShape(Vec2 centre, float rx, float ry) {
    Shape s;
    s.centre = centre;
    s.rx = rx;
    s.ry = ry;
    return s;
}

// Keeps the part of a convex polygon where n.p >= limit.
std::vector<Vec2> clipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float limit) {
    std::vector<Vec2> out;
    auto side = [&](Vec2 p) { return n.x * p.x + n.y * p.y - limit; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        // The edge crosses the limit, so the crossing point is added: with sa = 3 and sb = -1 it
        // lies 3/4 of the way from a to b. The signs differ, so the divisor is not zero. A corner
        // exactly on the limit can come out twice, which is why later code passes over edges of no
        // length.
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

float number(const json& v) { return v.get<float>(); }

Vec2 point(const json& v) {
    if (!v.is_array() || v.size() != 2) throw std::runtime_error("a point needs two numbers");
    return {number(v[0]), number(v[1])};
}

std::vector<Shape> shapesOf(const json& entry, const Rect& field) {
    const float grow = entry.value("grow", 0.0f);
    std::vector<Shape> out;
    if (entry.contains("rect")) {
        const json& r = entry.at("rect");
        if (!r.is_array() || r.size() != 4) throw std::runtime_error("a rect needs four numbers");
        // grow moves the first corner down and left and the second up and right, so it widens a
        // rect written lowest corner first: [10, 20, 30, 40] with grow 5 spans 5..35 by 15..45.
        out.push_back(rectShape(number(r[0]) - grow, number(r[1]) - grow, number(r[2]) + grow, number(r[3]) + grow));
    } else if (entry.contains("ellipses")) {
        for (const json& e : entry.at("ellipses")) {
            if (!e.is_array() || e.size() != 4) throw std::runtime_error("an ellipse needs four numbers");
            out.push_back(ellipseShape({number(e[0]), number(e[1])}, number(e[2]) + grow, number(e[3]) + grow));
        }
    } else if (entry.contains("hole")) {
        const json& h = entry.at("hole");
        const float r = number(h.at("r")) + grow;
        out.push_back(ellipseShape(point(h.at("at")), r, r));
    } else if (entry.contains("band")) {
        const json& b = entry.at("band");
        const float t = std::tan(number(b.at("angle")) * std::numbers::pi_v<float> / 180.0f);
        std::vector<Vec2> poly = rectShape(field.minX(), field.minY(), field.maxX(), field.maxY()).polygon;
        // The band is the part of the field where y + t * x lies between from and to, so these are
        // its heights at x = 0. With angle 45, t is 1, and from 100 to 200 covers y = 50..150 at x
        // = 50. grow does not apply to a band.
        poly = clipHalfPlane(poly, {t, 1}, number(b.at("from")));
        poly = clipHalfPlane(poly, {-t, -1}, -number(b.at("to")));
        if (b.contains("fromX")) poly = clipHalfPlane(poly, {1, 0}, number(b.at("fromX")));
        if (poly.size() < 3) throw std::runtime_error("a band misses the field");
        out.push_back(polygonShape(std::move(poly)));
    } else {
        throw std::runtime_error("a zone needs a rect, ellipses, a hole or a band");
    }
    // Reached with nothing when the ellipses list is empty; Zone::bounds relies on at least one
    // shape.
    if (out.empty()) throw std::runtime_error("a zone without shapes");
    return out;
}

SubLevelZones subLevelOf(const json& spec, const Rect& field) {
    SubLevelZones z;
    z.shadows = spec.value("shadows", false);
    if (!spec.contains("zones")) return z;
    for (const json& entry : spec.at("zones")) {
        const int target = entry.at("target").get<int>();
        if (target < 1) throw std::runtime_error("targets count from 1");
        // Entries that name the same target are merged into one zone, which keeps the label of the
        // first.
        auto it = std::find_if(z.zones.begin(), z.zones.end(), [&](const Zone& zone) { return zone.target == target; });
        if (it == z.zones.end()) {
            z.zones.push_back({target, entry.value("what", entry.value("colour", std::string())), {}});
            // push_back may have moved the zones, so the iterator is taken afresh.
            it = z.zones.end() - 1;
        }
        for (Shape& s : shapesOf(entry, field)) it->shapes.push_back(std::move(s));
    }
    // The order decides overlaps: targetAt returns the first match, hence the lowest target.
    std::sort(z.zones.begin(), z.zones.end(), [](const Zone& a, const Zone& b) { return a.target < b.target; });
    return z;
}

const std::map<std::string, SubLevelZones>& gameZones() {
    static const std::map<std::string, SubLevelZones> all = [] {
        std::map<std::string, SubLevelZones> m;
        for (auto& [key, z] : parse(kTargetZonesJson)) m.emplace(key, std::move(z));
        return m;
    }();
    return all;
}

// GamePlay::init asks for this while building the scene, so it has to be set before then.
bool outlinedFlag = false;

} // namespace

bool Shape::contains(Vec2 p) const {
    if (isEllipse()) {
        // A negative grow can bring a radius to zero or below; such an ellipse holds no point, and
        // the division below is avoided.
        if (rx <= 0 || ry <= 0) return false;
        const float u = (p.x - centre.x) / rx, v = (p.y - centre.y) / ry;
        return u * u + v * v <= 1.0f + kEdgeSlack;
    }
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const Vec2 edge = b - a;
        const float length = std::hypot(edge.x, edge.y);
        // Dividing by the length gives the distance from the edge's line, so the slack is the same
        // for short and long edges. For the edge (0,0) to (10,0) and p = (5,-2) the cross product
        // is -20 and the distance -2: outside.
        if (length > 0 && cross(edge, p - a) / length < -kEdgeSlack) return false;
    }
    return true;
}

Rect Shape::bounds() const {
    if (isEllipse()) return {{centre.x - rx, centre.y - ry}, {2 * rx, 2 * ry}};
    float x0 = polygon[0].x, x1 = x0, y0 = polygon[0].y, y1 = y0;
    for (Vec2 p : polygon) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// Gives one point per side, moved inward by inset: the four axis ends of an ellipse, the middle of
// each polygon edge. The edge (0,0) to (10,0) with inset 2 gives (5,2).
std::vector<Vec2> Shape::edgeProbes(float inset) const {
    if (isEllipse())
        return {{centre.x - rx + inset, centre.y}, {centre.x + rx - inset, centre.y},
                {centre.x, centre.y - ry + inset}, {centre.x, centre.y + ry - inset}};
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const Vec2 edge = b - a;
        const float length = std::hypot(edge.x, edge.y);
        if (length <= 0) continue;
        const Vec2 inward{-edge.y / length, edge.x / length};  // left of a counter-clockwise edge
        out.push_back((a + b) * 0.5f + inward * inset);
    }
    return out;
}

// segments matters only for ellipses. The first point is not repeated at the end, so whoever draws
// the outline has to close it.
std::vector<Vec2> Shape::outline(int segments) const {
    if (!isEllipse()) return polygon;
    std::vector<Vec2> out;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return out;
}

bool Zone::contains(Vec2 p) const {
    return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.contains(p); });
}

Rect Zone::bounds() const {
    Rect r = shapes.front().bounds();
    for (const Shape& s : shapes) {
        const Rect b = s.bounds();
        const float x0 = std::min(r.minX(), b.minX()), y0 = std::min(r.minY(), b.minY());
        const float x1 = std::max(r.maxX(), b.maxX()), y1 = std::max(r.maxY(), b.maxY());
        r = {{x0, y0}, {x1 - x0, y1 - y0}};
    }
    return r;
}

const Zone* SubLevelZones::zoneOf(int target) const {
    for (const Zone& z : zones)
        if (z.target == target) return &z;
    return nullptr;
}

// 0 can stand for no target because subLevelOf rejects targets below 1.
int SubLevelZones::targetAt(Vec2 p) const {
    for (const Zone& z : zones)
        if (z.contains(p)) return z.target;
    return 0;
}

// The key is main and sub-level joined by a dot, such as "2.3". A sub-level without an entry gets
// a shared empty set, so the reference is valid either way.
const SubLevelZones& forSubLevel(int mainLevel, int subLevel) {
    static const SubLevelZones none{};
    const auto& all = gameZones();
    auto it = all.find(std::to_string(mainLevel) + "." + std::to_string(subLevel));
    return it == all.end() ? none : it->second;
}

std::vector<std::pair<std::string, SubLevelZones>> parse(const std::string& text) {
    const json doc = json::parse(text);
    const json& f = doc.at("field");
    // The field is written as two corners and stored as origin and size: [10, 20, 110, 70] becomes
    // origin (10, 20), size 100 by 50.
    const Rect field{{number(f.at(0)), number(f.at(1))},
                     {number(f.at(2)) - number(f.at(0)), number(f.at(3)) - number(f.at(1))}};
    std::vector<std::pair<std::string, SubLevelZones>> out;
    const json& subLevels = doc.at("subLevels");
    for (const auto& [key, spec] : subLevels.items()) {
        // sameAs replaces the whole entry and is followed one step only, so it must name an entry
        // that spells out its own zones; an unknown name throws.
        const json& source = spec.contains("sameAs") ? subLevels.at(spec.at("sameAs").get<std::string>()) : spec;
        out.emplace_back(key, subLevelOf(source, field));
    }
    return out;
}

void setOutlined(bool on) { outlinedFlag = on; }
bool outlined() { return outlinedFlag; }

} // namespace zones
