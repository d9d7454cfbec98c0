// Every sub-level on every screen shape from 4:3 to 21:9, played through: whenever objects rest (at home after
// set-up and reveals, on their slots once placed) each object's box lies inside the 16:9 play field and wholly
// on the screen and meets no frame button (back, more games); no object waiting to be picked covers another by
// more than a third of the smaller one; every target marker is on the screen, and every target zone up to its
// hand margin. The quit confirmation's buttons and the
// completion panel are wholly on the screen too.
#include "level_fixture.h"

#include "common/decor.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "play/target_zones.h"
#include "screens/hello_world.h"
#include "screens/level_back_screen.h"
#include "screens/main_menu.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

// The 16:9 field around the window centre: 1220 high and 1220 x 16 / 9 wide.
constexpr float kFieldHalfWidth = 1220.0f * 16 / 9 / 2;
constexpr float kFieldHalfHeight = 610;

// The largest margin a target zone is grown by around the outline the child sees.
constexpr float kZoneMargin = 70;

// How far the art's outline of a zone (a mat's or tray's rim) reaches outside the zone.
constexpr float kDrawnOutline = 8;

// Small slack for float rounding of boxes that touch an edge.
constexpr float kEps = 0.05f;

bool within(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() - kEps && inner.minY() >= outer.minY() - kEps &&
           inner.maxX() <= outer.maxX() + kEps && inner.maxY() <= outer.maxY() + kEps;
}

float overlapArea(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

std::string describe(const engine::Rect& r) {
    std::ostringstream s;
    s << "[" << r.minX() << ", " << r.minY() << " .. " << r.maxX() << ", " << r.maxY() << "]";
    return s.str();
}

struct Case {
    int ml, sl;
};

class LevelScreensTest : public LevelFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The case's sub-level on a fresh screen of the given shape, past its intro.
    void startOnShape(const ScreenShape& shape) {
        restart(shape.w, shape.h);
        start(GetParam().ml, GetParam().sl);
        skipIntro();
    }
    engine::Rect screen() const {
        const engine::Size w = engine().director().winSize();
        return {{0, 0}, w};
    }
    engine::Rect field() {
        const engine::Vec2 c = at({0, 0});
        return {{c.x - kFieldHalfWidth, c.y - kFieldHalfHeight}, {2 * kFieldHalfWidth, 2 * kFieldHalfHeight}};
    }
    static engine::Vec2 centreOf(const engine::Rect& r) {
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    // The frame's buttons: the items of the menu the play scene holds directly.
    std::vector<engine::Rect> frameButtons() {
        std::vector<engine::Rect> out;
        for (engine::Node* child : scene().children())
            if (dynamic_cast<engine::Menu*>(child))
                for (engine::Node* item : child->children()) out.push_back(item->worldBoundingBox());
        return out;
    }

    // Checks every object that rests now: shown, not moving.
    void checkResting(const std::string& when) {
        const engine::Rect scr = screen();
        const engine::Rect fld = field();
        const std::vector<engine::Rect> buttons = frameButtons();
        struct Resting {
            int index;
            engine::Rect box;
            bool placed;
        };
        std::vector<Resting> resting;
        for (int i = 0; i < count(); ++i) {
            engine::Sprite* o = object(i);
            if (o->scale() < 0.01f || o->numberOfRunningActions() != 0 || !o->isVisible()) continue;
            const engine::Rect box = o->worldBoundingBox();
            const std::string what = when + ": object " + std::to_string(i) + " " + describe(box);
            EXPECT_TRUE(within(box, fld)) << what << " leaves the 16:9 field " << describe(fld);
            EXPECT_TRUE(within(box, scr)) << what << " leaves the screen";
            for (const engine::Rect& b : buttons)
                EXPECT_EQ(overlapArea(box, b), 0) << what << " meets the frame button at " << describe(b);
            const bool placed = o->tag() == -1;
            for (const Resting& r : resting) {
                // Objects waiting to be picked; placed objects pile up in their basket, trolley or hole on purpose.
                if (placed || r.placed) continue;
                const float smaller =
                    std::min(box.size.width * box.size.height, r.box.size.width * r.box.size.height);
                EXPECT_LE(overlapArea(box, r.box), smaller / 3)
                    << what << " covers object " << r.index << " " << describe(r.box) << " by more than a third";
            }
            resting.push_back({i, box, placed});
        }
        for (engine::Sprite* marker : scene().indications)
            EXPECT_TRUE(within(marker->worldBoundingBox(), scr)) << when << ": a target marker leaves the screen";
    }
};

TEST_P(LevelScreensTest, RestingObjectsStayInTheFieldOnEveryShape) {
    const Case c = GetParam();
    for (const ScreenShape& shape : kScreenShapes) {
        SCOPED_TRACE(shape.name());
        startOnShape(shape);
        checkResting("after set-up");
        // Every target zone (the outline the child drops into) is on the screen, up to the margin it is grown
        // by for a small hand (at most kZoneMargin; the margin may run past a 16:9 screen's edge).
        for (const zones::Zone& zone : zones::forSubLevel(c.ml, c.sl).zones) {
            engine::Rect b = zone.bounds();
            b.origin = b.origin + at({0, 0});
            const engine::Rect scr = screen();
            const engine::Rect roomy{{scr.minX() - kZoneMargin, scr.minY() - kZoneMargin},
                                     {scr.size.width + 2 * kZoneMargin, scr.size.height + 2 * kZoneMargin}};
            EXPECT_TRUE(within(b, roomy)) << "the zone of target " << zone.target << " " << describe(b);
        }
        for (int placed = 0; placed < count(); ++placed) {
            const int i = nextPickable();
            if (i < 0) break;
            place(i);
            for (int f = 0; f < 60 && scene().dragObjects[static_cast<std::size_t>(i)]->numberOfRunningActions();
                 ++f)
                frames(1);
            checkResting("after " + std::to_string(placed + 1) + " placed");
        }
        EXPECT_EQ(scene().placedCount, count()) << "every object was placed";

        // The completion panel, wholly on the screen (its layer is larger than the screen: only its pictures).
        for (engine::Node* part : scene().levelCompleteLayer->children()) {
            if (dynamic_cast<engine::Menu*>(part)) {
                for (engine::Node* item : part->children())
                    EXPECT_TRUE(within(item->worldBoundingBox(), screen())) << "a panel button leaves the screen";
            } else {
                EXPECT_TRUE(within(part->worldBoundingBox(), screen()))
                    << "a panel picture leaves the screen: " << describe(part->worldBoundingBox());
            }
        }
    }
}

// What the child aims for never lies under a frame button (back, more games), on any shape: no target zone
// (with the outline the art draws around it) and no drawn target or home (the pictures the level builder lays
// out: panels, shelves, baskets, the trolley, title cards, shadows) meets a button's box.
TEST_P(LevelScreensTest, NoTargetLiesUnderAFrameButtonOnEveryShape) {
    const Case c = GetParam();
    for (const ScreenShape& shape : kScreenShapes) {
        SCOPED_TRACE(shape.name());
        startOnShape(shape);
        frames(60);  // panels and shadows that slide or grow in have come to rest
        const std::vector<engine::Rect> buttons = frameButtons();
        ASSERT_EQ(buttons.size(), 2u);
        const engine::Vec2 origin = at({0, 0});

        // Zones: their outline, grown by what the art draws around it, and whether a button lies inside.
        for (const zones::Zone& zone : zones::forSubLevel(c.ml, c.sl).zones)
            for (const zones::Shape& zoneShape : zone.shapes)
                for (const engine::Rect& b : buttons) {
                    const engine::Rect grown{{b.minX() - kDrawnOutline, b.minY() - kDrawnOutline},
                                             {b.size.width + 2 * kDrawnOutline, b.size.height + 2 * kDrawnOutline}};
                    bool meets = zoneShape.contains(centreOf(b) - origin);
                    const std::vector<engine::Vec2> outline = zoneShape.outline(256);
                    for (std::size_t k = 0; k < outline.size() && !meets; ++k) {
                        const engine::Vec2 a = outline[k] + origin, e = outline[(k + 1) % outline.size()] + origin;
                        const float length = std::hypot(e.x - a.x, e.y - a.y);
                        const int steps = std::max(1, static_cast<int>(length / 2));
                        for (int j = 0; j <= steps && !meets; ++j)
                            meets = grown.containsPoint(a + (e - a) * (static_cast<float>(j) / steps));
                    }
                    EXPECT_FALSE(meets) << "the zone of target " << zone.target << " (" << zone.what
                                        << ") lies under the frame button at " << describe(b);
                }

        // Drawn targets and homes: the scene's pictures other than the backgrounds, objects, hand and markers.
        const std::string background = levels::backgroundPicture({c.ml, c.sl});
        const auto& objects = scene().dragObjects;
        const auto& markers = scene().indications;
        for (engine::Node* child : scene().children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite || !sprite->isVisible() || sprite->scale() < 0.01f || sprite == scene().handSprite) continue;
            if (sprite->picture() == background || sprite->picture() == decor::kStripPicture) continue;
            if (std::find(objects.begin(), objects.end(), sprite) != objects.end()) continue;
            if (std::find(markers.begin(), markers.end(), sprite) != markers.end()) continue;
            for (const engine::Rect& b : buttons)
                EXPECT_EQ(overlapArea(sprite->worldBoundingBox(), b), 0)
                    << sprite->picture() << " " << describe(sprite->worldBoundingBox())
                    << " lies under the frame button at " << describe(b);
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "ML" + std::to_string(info.param.ml) + "_SL" + std::to_string(info.param.sl);
}

INSTANTIATE_TEST_SUITE_P(AllSubLevels, LevelScreensTest,
                         ::testing::Values(Case{1, 1}, Case{1, 2}, Case{1, 3}, Case{1, 4},
                                           Case{1, 5}, Case{2, 1}, Case{2, 2}, Case{2, 3},
                                           Case{3, 1}, Case{3, 2}, Case{4, 1}, Case{4, 2},
                                           Case{5, 1}, Case{6, 1}, Case{7, 1}, Case{7, 2},
                                           Case{8, 1}),
                         caseName);

class BackgroundEdgesTest : public LevelFixture {};

// An RGBA copy of a surface (freed with the holder).
using Pixels = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
Pixels rgba(SDL_Surface* s) {
    Pixels out(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr, SDL_FreeSurface);
    if (s) SDL_FreeSurface(s);
    return out;
}
SDL_Color pixel(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The frame's column x, top to bottom.
std::vector<Uint32> column(const SDL_Surface& s, int x) {
    std::vector<Uint32> out;
    for (int y = 0; y < s.h; ++y) {
        const SDL_Color c = pixel(s, x, y);
        out.push_back(Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b);
    }
    return out;
}

// One sub-level of each main level on every shape, with nothing drawn but the double background: the upper
// picture covers the frame's leftmost and rightmost pixel columns, so those columns are the upper picture's own
// (the same with the stretched copy hidden, and not the empty frame's), and the stretched copy never shows.
TEST_F(BackgroundEdgesTest, UpperPictureReachesBothEdgesOnEveryShape) {
    for (const ScreenShape& shape : kScreenShapes) {
        for (int ml = 1; ml <= 8; ++ml) {
            SCOPED_TRACE(shape.name() + " ML" + std::to_string(ml));
            restart(shape.w, shape.h);
            start(ml, 1);
            const std::string picture = levels::backgroundPicture({ml, 1});
            engine::Sprite* upper = nullptr;
            engine::Sprite* stretched = nullptr;
            for (engine::Node* child : scene().children()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                const bool background = sprite && sprite->picture() == picture;
                if (background) (sprite->scaleX() == 1.0f ? upper : stretched) = sprite;
                child->setVisible(background);
            }
            ASSERT_TRUE(upper && stretched);
            engine::View& view = *director().view();
            const auto draw = [&] {
                director().drawFrame(view.renderer());
                return rgba(view.renderer().readPixels());
            };
            const Pixels both = draw();
            stretched->setVisible(false);
            const Pixels upperOnly = draw();
            upper->setVisible(false);
            const Pixels empty = draw();
            ASSERT_TRUE(both && upperOnly && empty);
            ASSERT_EQ(both->w, shape.w);
            const engine::Rect box = upper->worldBoundingBox();
            for (int x : {0, shape.w - 1}) {
                SCOPED_TRACE("column " + std::to_string(x));
                // Geometry: every pixel of the column lies on the upper picture.
                for (float y : {0.0f, shape.h - 0.01f}) {
                    const engine::Vec2 d = view.screenToDesign({x + 0.5f, y});
                    EXPECT_TRUE(box.containsPoint(d)) << "(" << d.x << ", " << d.y << ") " << describe(box);
                }
                EXPECT_EQ(column(*both, x), column(*upperOnly, x)) << "the stretched copy shows";
                EXPECT_NE(column(*upperOnly, x), column(*empty, x)) << "the upper picture does not reach the edge";
            }
        }
    }
}

class FrameEdgesTest : public LevelFixture {};

// Where two waves of a strip meet, its rim shows this few pixels from the side edge (halfway out on a wave, 25
// or more).
constexpr int kCuspPixels = 8;

// The title, the level select and a play scene on every shape, once their entrances are over: drawn alone, each
// side strip covers the screen's outermost pixel column from top to bottom (its straight body reaches the edge,
// so whole waves show, never their cut-off tips), its waves end whole at the top and bottom edges, and its pixels
// end short of every button's box; the title's panda lies wholly on the screen.
TEST_F(FrameEdgesTest, StripsShowWholeWavesClearOfTheButtonsAndThePandaIsWhole) {
    struct Maker {
        const char* name;
        std::function<std::unique_ptr<engine::Scene>()> make;
    };
    const Maker makers[] = {{"title", [this] { return std::unique_ptr<engine::Scene>(HelloWorld::create(engine())); }},
                            {"level select", [this] { return std::unique_ptr<engine::Scene>(MainMenu::create(engine())); }},
                            {"play 1.1", [this] {
                                 MainLevel = 1;
                                 SubLevel = 1;
                                 return std::unique_ptr<engine::Scene>(GamePlay::create(engine(), {MainLevel, SubLevel}));
                             }}};
    for (const ScreenShape& shape : kScreenShapes) {
        for (const Maker& maker : makers) {
            SCOPED_TRACE(shape.name() + " " + maker.name);
            restart(shape.w, shape.h);
            std::unique_ptr<engine::Scene> made = maker.make();
            ASSERT_NE(made, nullptr);
            engine::Scene* scene = made.get();
            director().runWithScene(std::move(made));
            frames(90);
            engine::View& view = *director().view();
            const engine::Size win = director().winSize();

            std::vector<engine::Rect> buttons;
            std::vector<engine::Sprite*> strips;
            for (engine::Node* child : scene->children()) {
                if (dynamic_cast<engine::Menu*>(child))
                    for (engine::Node* item : child->children()) buttons.push_back(item->worldBoundingBox());
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (sprite && sprite->picture() == decor::kStripPicture) strips.push_back(sprite);
                if (sprite && sprite->picture() == "panda.png" && maker.name == std::string("title")) {
                    EXPECT_TRUE(within(sprite->worldBoundingBox(), engine::Rect{{0, 0}, win}))
                        << "the panda " << describe(sprite->worldBoundingBox());
                }
            }
            ASSERT_EQ(strips.size(), 2u);
            for (engine::Node* child : scene->children())
                child->setVisible(std::find(strips.begin(), strips.end(), child) != strips.end());
            director().drawFrame(view.renderer());
            const Pixels drawn = rgba(view.renderer().readPixels());
            for (engine::Sprite* strip : strips) strip->setVisible(false);
            director().drawFrame(view.renderer());
            const Pixels empty = rgba(view.renderer().readPixels());
            ASSERT_TRUE(drawn && empty);

            // The strips' pixels: every row of both edge columns, and how far in they reach.
            for (int x : {0, shape.w - 1}) {
                const std::vector<Uint32> with = column(*drawn, x), without = column(*empty, x);
                int bare = 0;
                for (std::size_t y = 0; y < with.size(); ++y) bare += with[y] == without[y] ? 1 : 0;
                EXPECT_EQ(bare, 0) << "the strip leaves rows of column " << x << " bare (cut waves, not its body)";
            }
            // At the top and bottom rows the strips end where two waves meet (a whole wave ends there), not
            // halfway out on a wave: at most a few pixels of rim show from each side edge.
            for (int y : {0, shape.h - 1}) {
                int left = 0, right = 0;
                while (left < shape.w / 4 && column(*drawn, left)[y] != column(*empty, left)[y]) ++left;
                while (right < shape.w / 4 &&
                       column(*drawn, shape.w - 1 - right)[y] != column(*empty, shape.w - 1 - right)[y])
                    ++right;
                EXPECT_LE(left, kCuspPixels) << "row " << y << ": the left strip's wave is cut at the edge";
                EXPECT_LE(right, kCuspPixels) << "row " << y << ": the right strip's wave is cut at the edge";
            }
            int leftReach = 0, rightReach = shape.w - 1;
            for (int x = 0; x < shape.w / 4; ++x)
                if (column(*drawn, x) != column(*empty, x)) leftReach = x;
            for (int x = shape.w - 1; x > shape.w * 3 / 4; --x)
                if (column(*drawn, x) != column(*empty, x)) rightReach = x;
            const float leftEdge = view.screenToDesign({leftReach + 1.0f, 0}).x;
            const float rightEdge = view.screenToDesign({static_cast<float>(rightReach), 0}).x;
            for (const engine::Rect& b : buttons) {
                EXPECT_LT(leftEdge, b.minX()) << "a button at " << describe(b) << " sits on the left strip";
                EXPECT_GT(rightEdge, b.maxX()) << "a button at " << describe(b) << " sits on the right strip";
            }
        }
    }
}

class QuitConfirmationScreensTest : public LevelFixture {};

// The confirmation's panel and its three buttons are wholly on every screen shape.
TEST_F(QuitConfirmationScreensTest, ButtonsOnEveryShape) {
    for (const ScreenShape& shape : kScreenShapes) {
        SCOPED_TRACE(shape.name());
        restart(shape.w, shape.h);
        MainLevel = 1;
        SubLevel = 1;
        auto confirm = LevelBackScreen::createScene(engine());
        const engine::Rect scr{{0, 0}, engine().director().winSize()};
        int checked = 0;
        for (engine::Node* layer : confirm->children())
            for (engine::Node* n : layer->children()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(n);
                if (!sprite) continue;
                const std::string& p = sprite->picture();
                if (p != "UI_YesBtn.png" && p != "UI_NoBtn.png" && p != "UI_MoreGameBtn.png" && p != "AreYouSure?.png")
                    continue;
                ++checked;
                EXPECT_TRUE(within(sprite->worldBoundingBox(), scr)) << p << " " << describe(sprite->worldBoundingBox());
            }
        EXPECT_EQ(checked, 4);
    }
}

} // namespace
