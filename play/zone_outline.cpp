/*
 * Draws the outlines of the current sub-level's target zones, and the boxes of the shadows where
 * the sub-level uses them. On each draw it asks zones::forSubLevel for the zones, turns every
 * shape into a closed list of points and passes it to loop, which has line draw each side as a
 * thin filled rectangle. It keeps no state of its own beyond the reference to the scene, which
 * must outlive it.
 */
#include "play/zone_outline.h"

#include "engine/renderer.h"
#include "engine/sprite.h"
#include "play/game_play.h"
#include "play/target_zones.h"

#include <array>
#include <cmath>

namespace {

using engine::Vec2;

constexpr float kLineWidth = 6;
constexpr std::array<engine::Color4B, 5> kTargetColours = {{
    {230, 30, 30, 230}, {30, 90, 230, 230}, {20, 170, 60, 230}, {200, 40, 200, 230}, {240, 140, 0, 230}}};

void line(engine::Renderer& r, const engine::Affine& world, Vec2 a, Vec2 b, engine::Color4B colour) {
    const Vec2 d = b - a;
    const float length = std::hypot(d.x, d.y);
    // Two equal points give no direction, and the division below would fail.
    if (length <= 0) return;
    const float c = d.x / length, s = d.y / length;
    // A thin rectangle from a to b: rotate, then move its left end's middle onto a.
    const engine::Affine along{c, s, -s, c, a.x + s * kLineWidth / 2, a.y - c * kLineWidth / 2};
    r.fillRect(world * along, {length, kLineWidth}, colour);
}

void loop(engine::Renderer& r, const engine::Affine& world, const std::vector<Vec2>& points, engine::Color4B colour) {
    for (std::size_t i = 0; i < points.size(); ++i) line(r, world, points[i], points[(i + 1) % points.size()], colour);
}

} // namespace

std::unique_ptr<ZoneOutline> ZoneOutline::create(const GamePlay& scene) { return std::make_unique<ZoneOutline>(scene); }

void ZoneOutline::draw(engine::Renderer& renderer, const engine::Affine& world, float) {
    const Vec2 centre{scene_.winSize.width / 2, scene_.winSize.height / 2};
    const zones::SubLevelZones& all = zones::forSubLevel(scene_.mainLevel, scene_.subLevel);
    for (const zones::Zone& zone : all.zones) {
        // Targets count from 1, and the colours repeat after five: target 6 has the colour of
        // target 1.
        const engine::Color4B colour = kTargetColours[static_cast<std::size_t>(zone.target - 1) % kTargetColours.size()];
        for (const zones::Shape& shape : zone.shapes) {
            std::vector<Vec2> points = shape.outline();
            // Zone points are offsets from the window centre, so the centre is added before
            // drawing.
            for (Vec2& p : points) p = p + centre;
            loop(renderer, world, points, colour);
        }
    }
    if (!all.shadows) return;
    // Shadow i is paired with object i, whose tag picks the colour; the loop ends with the shorter
    // list.
    for (std::size_t i = 0; i < scene_.shadowSprites.size() && i < scene_.dragObjects.size(); ++i) {
        const engine::Rect b = scene_.shadowSprites[i]->worldBoundingBox();
        if (b.size.width <= 0) continue;
        // An object without a positive tag takes the first colour, which keeps tag - 1 from going
        // negative.
        const int tag = scene_.dragObjects[i]->tag() > 0 ? scene_.dragObjects[i]->tag() : 1;
        loop(renderer, world, {{b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.maxX(), b.maxY()}, {b.minX(), b.maxY()}},
             kTargetColours[static_cast<std::size_t>(tag - 1) % kTargetColours.size()]);
    }
}
