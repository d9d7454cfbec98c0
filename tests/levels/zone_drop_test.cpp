// Every correct drop is taken where the child sees its target. In each of the seventeen sub-levels, through real
// touches, every object is dropped with its centre at its zone's centre, 10 units inside each edge of its zone
// (with the finger there instead where the finger, 120 units lower, would be in another target's zone) and on
// its own resting slot point, and each drop is counted; before its first correct drop it is dropped at the
// centre of another target's zone and goes home with the try-again sound, and only its own target's marker
// lights. In the shadow sub-levels an object's zone is where its held box covers its shadow. The finger counts
// as much as the picture: with the finger in its own zone and the picture floating above it the drop counts,
// with the finger in another target's zone it does not. And a tap (a pick and a release where it was picked)
// never counts, from any point of any home on any screen shape.
#include "level_fixture.h"

#include "engine/audio.h"
#include "play/drag_and_drop_rules.h"
#include "play/target_zones.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace {

using engine::Vec2;

constexpr float kInset = 10;

struct ZoneCase {
    int ml, sl;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << "ML" << c.ml << " SL" << c.sl; }

class ZoneDropTest : public LevelFixture, public ::testing::WithParamInterface<ZoneCase> {
protected:
    enum class Kind { Centre, Slot, Edge };

    const zones::SubLevelZones& subLevelZones() const { return zones::forSubLevel(GetParam().ml, GetParam().sl); }
    bool shadowLevel() const { return subLevelZones().shadows; }
    Vec2 centre() const { return at({0, 0}); }

    std::vector<Vec2> edgeProbes(const zones::Zone& zone) const {
        std::vector<Vec2> out;
        for (const zones::Shape& s : zone.shapes)
            for (Vec2 p : s.edgeProbes(kInset)) out.push_back(p);
        return out;
    }
    // Points 10 units inside each edge of the held box that covers the shadow: the box's centre for each.
    std::vector<Vec2> shadowProbes(int i) {
        const Vec2 s = scene().shadowSprites.at(static_cast<std::size_t>(i))->position();
        const engine::Size size = object(i)->contentSize();
        const float dx = size.width * drop::kHeldScale / 2 - kInset, dy = size.height * drop::kHeldScale / 2 - kInset;
        return {{s.x + dx, s.y}, {s.x - dx, s.y}, {s.x, s.y + dy}, {s.x, s.y - dy}};
    }
    int edgePasses() const {
        if (shadowLevel()) return 4;
        std::size_t most = 0;
        for (const zones::Zone& z : subLevelZones().zones) most = std::max(most, edgeProbes(z).size());
        return static_cast<int>(most);
    }

    // Where object i's centre goes in a drop of this kind (edge k wraps round the zone's probes).
    Vec2 dropPoint(int i, Kind kind, int k) {
        const int t = object(i)->tag();
        if (shadowLevel()) {
            if (kind == Kind::Edge) {
                const std::vector<Vec2> probes = shadowProbes(i);
                return probes[static_cast<std::size_t>(k) % probes.size()];
            }
            return scene().shadowSprites.at(static_cast<std::size_t>(i))->position();
        }
        const zones::Zone* zone = subLevelZones().zoneOf(t);
        if (!zone) {
            ADD_FAILURE() << "no zone for target " << t;
            return correctPoint(i);
        }
        switch (kind) {
        case Kind::Centre: return zone->centre() + centre();
        case Kind::Slot: {
            if (GetParam().ml == 1) return scene().targetPositions.at(static_cast<std::size_t>(t - 1));
            return scene().slotPositions[static_cast<std::size_t>(t - 1)].at(static_cast<std::size_t>(nameOf(object(i))));
        }
        case Kind::Edge: {
            const std::vector<Vec2> probes = edgeProbes(*zone);
            return probes[static_cast<std::size_t>(k) % probes.size()] + centre();
        }
        }
        return {};
    }

    // The centre of another target's zone; in the shadow sub-levels the shadow of another target's object
    // farthest from the object's own shadow (shadows stand on the slot points of their objects' tags).
    Vec2 wrongDropPoint(int i) {
        const int t = object(i)->tag();
        if (!shadowLevel()) {
            for (const zones::Zone& z : subLevelZones().zones)
                if (z.target != t) return z.centre() + centre();
            ADD_FAILURE() << "no other target's zone";
            return {};
        }
        const Vec2 own = scene().shadowSprites.at(static_cast<std::size_t>(i))->position();
        Vec2 best = own;
        float far = -1;
        for (std::size_t k = 0; k < scene().slotPositions.size(); ++k) {
            if (static_cast<int>(k) == t - 1) continue;
            for (Vec2 s : scene().slotPositions[k]) {
                const float d = std::hypot(s.x - own.x, s.y - own.y);
                if (d > far) far = d, best = s;
            }
        }
        return best;
    }

    // A fresh scene for the sub-level, after its intro.
    void startPass() {
        director().reset();
        std::srand(7);
        start(GetParam().ml, GetParam().sl);
        frames(kPastIntroFrames);
    }
};

TEST_P(ZoneDropTest, EveryObjectCountsAnywhereInItsZoneAndNotInAnothers) {
    const ZoneCase& c = GetParam();
    startPass();
    ASSERT_EQ(shadowLevel(), (c.ml == 3 || c.ml == 4) && c.sl == 2);
    if (!shadowLevel()) {
        ASSERT_EQ(subLevelZones().zones.size(), scene().targetPositions.size());
    }

    struct Pass {
        Kind kind;
        int k;
        std::string what;
    };
    std::vector<Pass> passes = {{Kind::Centre, 0, "at the zone's centre"}, {Kind::Slot, 0, "on the resting slot"}};
    for (int k = 0; k < edgePasses(); ++k)
        passes.push_back({Kind::Edge, k, "10 units inside edge " + std::to_string(k)});

    bool first = true;
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.what);
        if (!first) startPass();
        GamePlay& g = scene();
        for (int placed = 0; placed < count(); ++placed) {
            const int i = nextPickable();
            ASSERT_GE(i, 0) << "nothing to pick after " << placed << " placements";
            engine::Sprite* o = object(i);
            const int t = o->tag();

            if (first) {
                // In another target's zone: home again, with the cue, and only the right marker lights.
                const std::uint64_t cues = effectMark();
                carry(i, wrongDropPoint(i));
                EXPECT_EQ(playedEffectCountSince(cues, drag::kTryAgainSound), 1) << "object " << i;
                for (std::size_t m = 0; m < g.indications.size(); ++m)
                    EXPECT_EQ(g.indications[m]->isVisible(), !shadowLevel() && m == static_cast<std::size_t>(t - 1))
                        << "object " << i << ", marker " << m;
                frames(15);
                EXPECT_EQ(o->tag(), t) << "object " << i;
                EXPECT_EQ(o->position(), g.startPositions[static_cast<std::size_t>(i)]) << "object " << i;
                EXPECT_EQ(g.placedCount, placed) << "object " << i;
                ASSERT_TRUE(pickable(i)) << "object " << i;
            }

            Vec2 p = dropPoint(i, pass.kind, pass.k);
            if (pass.kind == Kind::Edge && !shadowLevel()) {
                const int underFinger = subLevelZones().targetAt(p - centre() - Vec2{0, drag::kHeldAboveFinger});
                if (underFinger != 0 && underFinger != t) p.y += drag::kHeldAboveFinger;  // the finger on the probe
            }
            const std::uint64_t cues = effectMark();
            carry(i, p);
            for (int f = 0; f < 90 && g.placedCount == placed; ++f) frames(1);
            const Off off = offsetOf(p);
            ASSERT_EQ(g.placedCount, placed + 1)
                << "object " << i << " (target " << t << ") dropped at (" << off.dx << ", " << off.dy << ")";
            EXPECT_EQ(playedEffectCountSince(cues, drag::kTryAgainSound), 0) << "object " << i;
            frames(30);
        }
        EXPECT_EQ(SubLevel, c.sl + 1);
        first = false;
    }
}

// A finger inside the object's own zone whose picture floats above the zone (in no zone), for every object
// of every zone sub-level: counted. Before it, the finger at the centre of another target's zone: sent home,
// wherever the picture floats.
TEST_P(ZoneDropTest, TheFingerInItsOwnZoneCountsAndInAnothersDoesNot) {
    if ((GetParam().ml == 3 || GetParam().ml == 4) && GetParam().sl == 2) GTEST_SKIP() << "a shadow sub-level";
    startPass();
    GamePlay& g = scene();
    const zones::SubLevelZones& z = subLevelZones();
    const Vec2 above{0, drag::kHeldAboveFinger};
    const engine::Size screen = g.winSize;
    // The finger point of the zone nearest its top middle whose picture point lies in no zone.
    auto fingerBelowTheEdge = [&](const zones::Zone& own) -> std::optional<Vec2> {
        const engine::Rect b = own.bounds();
        std::optional<Vec2> best;
        float bestCost = 1e9f;
        for (float y = b.maxY(); y >= b.minY(); y -= 5)
            for (float x = b.minX(); x <= b.maxX(); x += 5) {
                const Vec2 f{x, y}, onScreen = f + centre();
                if (!own.contains(f) || z.targetAt(f) != own.target || z.targetAt(f + above) != 0) continue;
                if (onScreen.x < 1 || onScreen.y < 1 || onScreen.x > screen.width - 1 || onScreen.y > screen.height - 1)
                    continue;
                const float cost = std::abs(x - own.centre().x) + 4 * (b.maxY() - y);
                if (cost < bestCost) bestCost = cost, best = f;
            }
        return best;
    };
    for (int placed = 0; placed < count(); ++placed) {
        const int i = nextPickable();
        ASSERT_GE(i, 0) << "nothing to pick after " << placed << " placements";
        const int t = object(i)->tag();
        const zones::Zone* own = z.zoneOf(t);
        ASSERT_NE(own, nullptr);

        for (const zones::Zone& other : z.zones) {
            if (other.target == t) continue;
            const std::uint64_t cues = effectMark();
            carry(i, other.centre() + centre() + above);  // the finger at the other zone's centre
            EXPECT_EQ(playedEffectCountSince(cues, drag::kTryAgainSound), 1)
                << "object " << i << ", finger in zone " << other.target;
            frames(15);
            ASSERT_EQ(g.placedCount, placed) << "object " << i << ", finger in zone " << other.target;
            ASSERT_TRUE(pickable(i)) << "object " << i;
            break;
        }

        const std::optional<Vec2> finger = fingerBelowTheEdge(*own);
        ASSERT_TRUE(finger.has_value()) << "target " << t << ": no point of its zone with the picture above it";
        const std::uint64_t cues = effectMark();
        carry(i, *finger + centre() + above);
        for (int f = 0; f < 90 && g.placedCount == placed; ++f) frames(1);
        ASSERT_EQ(g.placedCount, placed + 1) << "object " << i << " (target " << t << "), finger at (" << finger->x
                                             << ", " << finger->y << ")";
        EXPECT_EQ(playedEffectCountSince(cues, drag::kTryAgainSound), 0) << "object " << i;
        frames(30);
    }
    EXPECT_EQ(SubLevel, GetParam().sl + 1);
}

// Points of a box as fractions of its size: its centre, and every eighth of the way round its edges (corners
// included).
std::vector<Vec2> boxProbes() {
    std::vector<Vec2> out{{0.5f, 0.5f}};
    for (int k = 0; k < 8; ++k) {
        const float f = static_cast<float>(k) / 8;
        out.insert(out.end(), {{f, 0}, {1, f}, {1 - f, 1}, {0, 1 - f}});
    }
    return out;
}

// A tap is never a drop: the child has to carry the object to where it goes. On every screen shape, through the
// sub-level (each shape with its own seed, so the random reveals bring other objects into the homes), every
// object that comes to rest at a home is picked and let go without moving, at its box's centre and all round
// its edges; every such tap sends it home uncounted. Where a higher object covers the point, the tap is
// that object's, and counts against it.
TEST_P(ZoneDropTest, ATapAtHomeIsNeverADrop) {
    const ZoneCase& c = GetParam();
    unsigned seed = 7;
    for (const ScreenShape& shape : kScreenShapes) {
        SCOPED_TRACE(shape.name());
        restart(shape.w, shape.h);
        std::srand(seed++);
        start(c.ml, c.sl);
        skipIntro();
        GamePlay& g = scene();

        std::vector<std::string> counted;  // one line per tap that counted
        std::vector<std::pair<int, Vec2>> tapped;  // objects already tapped at that home
        const auto settle = [&] {
            for (int f = 0; f < 60; ++f) {
                bool moving = false;
                for (int i : shownUnplaced()) moving = moving || object(i)->numberOfRunningActions() != 0;
                if (!moving) return;
                frames(1);
            }
        };
        const auto tap = [&](Vec2 finger) {
            director().touchBegan(finger);
            frames(1);
            const int j = g.pickedIndex;
            if (j < 0) {
                ADD_FAILURE() << "nothing picked at (" << offsetOf(finger).dx << ", " << offsetOf(finger).dy << ")";
                director().touchEnded(finger);
                frames(1);
                return;
            }
            const int t = object(j)->tag();
            const int before = g.correctDrops;
            director().touchEnded(finger);
            frames(1);
            if (g.correctDrops != before) {
                const Off at = offsetOf(finger), home = offsetOf(g.startPositions[static_cast<std::size_t>(j)]);
                std::ostringstream line;
                line << "object " << j << " (target " << t << ", home " << home.dx << ", " << home.dy << ") tapped at ("
                     << at.dx << ", " << at.dy << ")";
                counted.push_back(line.str());
            }
            for (int f = 0; f < 30 && object(j)->numberOfRunningActions() != 0; ++f) frames(1);
        };

        for (int placed = 0; placed < count(); ++placed) {
            settle();
            for (int i : shownUnplaced()) {
                const Vec2 home = g.startPositions[static_cast<std::size_t>(i)];
                if (!pickable(i) || object(i)->position() != home) continue;
                if (std::find(tapped.begin(), tapped.end(), std::pair{i, home}) != tapped.end()) continue;
                tapped.emplace_back(i, home);
                const engine::Rect b = object(i)->worldBoundingBox();
                for (const Vec2 f : boxProbes())
                    if (pickable(i)) tap({b.minX() + f.x * b.size.width, b.minY() + f.y * b.size.height});
            }
            const int i = nextPickable();
            if (i < 0) break;
            place(i);
        }
        std::ostringstream all;
        for (const std::string& line : counted) all << "\n  " << line;
        EXPECT_TRUE(counted.empty()) << "taps counted as drops:" << all.str();
    }
}

const ZoneCase kZoneCases[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}, {2, 3}, {3, 1},
                               {3, 2}, {4, 1}, {4, 2}, {5, 1}, {6, 1}, {7, 1}, {7, 2}, {8, 1}};

INSTANTIATE_TEST_SUITE_P(AllSubLevels, ZoneDropTest, ::testing::ValuesIn(kZoneCases), [](const auto& info) {
    return "ML" + std::to_string(info.param.ml) + "_SL" + std::to_string(info.param.sl);
});

} // namespace
