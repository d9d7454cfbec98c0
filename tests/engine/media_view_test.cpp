// The view's design resolution policies and its design <-> window mapping.
#include "media_fixture.h"

#include "engine/application.h"

#include <string>
#include <utility>
#include <vector>

// Launches the engine at chosen frame sizes and checks how the view scales and centres a design
// area 1220 units high, then uses that same mapping to check where input lands. The first test
// starts afresh for each frame size and sets a policy before reading sizes and scales. The second
// keeps one launch and sends resize events, so the design size must hold while scale and bars
// change. The last feeds SDL finger and mouse events through an application and compares what a
// scene listener receives with the view's own window-to-design conversion.
TEST_F(MediaEngine, DesignResolutionPolicies) {
    using engine::ResolutionPolicy;
    struct Case {
        int w, h;
        ResolutionPolicy policy;
        float visibleWidth, visibleHeight;  // whole units, rounded up
        bool wide;  // frame width / height > 1.78, from the frame size the view reports
    };
    constexpr float kField = 1220 * 16 / 9.0f;  // 2168.9: the 16:9 field's width
    // Under FixedHeight the width is w * 1220 / h, so 2048 x 1536 gives 1626.7, rounded up to
    // 1627. 1780 x 1000 sits exactly on the 1.78 ratio and so is not wide, because the comparison
    // is strict. Below 16:9, ShowField16x9 fixes the width and lets the height grow: 2160 x 1440
    // gives 1440 * 2168.9 / 2160 = 1445.9, rounded up to 1446.
    const Case cases[] = {
        {1920, 1080, ResolutionPolicy::FixedHeight, 2169, 1220, false},
        {2048, 1536, ResolutionPolicy::FixedHeight, 1627, 1220, false},
        {2160, 1080, ResolutionPolicy::FixedHeight, 2440, 1220, true},
        {1780, 1000, ResolutionPolicy::FixedHeight, 2172, 1220, false},
        {2400, 1080, ResolutionPolicy::FixedHeight, 2712, 1220, true},
        // The 16:9 field always shows: fixed height from 16:9 on, fixed field width below it.
        {1920, 1080, ResolutionPolicy::ShowField16x9, 2169, 1220, false},
        {2520, 1080, ResolutionPolicy::ShowField16x9, 2847, 1220, true},
        {2048, 1536, ResolutionPolicy::ShowField16x9, 2169, 1627, false},
        {2160, 1440, ResolutionPolicy::ShowField16x9, 2169, 1446, false},
        {1920, 1200, ResolutionPolicy::ShowField16x9, 2169, 1356, false},
        {1000, 1000, ResolutionPolicy::ShowField16x9, 2169, 2169, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.policy == ResolutionPolicy::FixedHeight ? " fixed height" : " 16:9 field"));
        eng.reset();
        start(c.w, c.h);
        view().setDesignResolutionSize(1920, 1220, c.policy);
        EXPECT_EQ(view().frameSize(), (engine::Size{float(c.w), float(c.h)}));
        EXPECT_EQ(view().designResolutionSize(), (engine::Size{1920, 1220}));
        EXPECT_EQ(view().visibleSize(), (engine::Size{c.visibleWidth, c.visibleHeight}));
        if (c.policy == ResolutionPolicy::ShowField16x9) {  // the whole field is on the frame
            // Dividing the frame by the scale gives the unrounded design extent, so a field cut by
            // less than a unit would still fail here; visibleSize would hide that by rounding up.
            EXPECT_GE(c.w / view().scaleX(), kField - 0.01f);
            EXPECT_GE(c.h / view().scaleY(), 1220 - 0.01f);
        }
        EXPECT_EQ(director().winSize(), view().visibleSize());
        // The table holds rounded heights, so this quotient is slightly off the true scale: for
        // 1000 x 1000 it is 1000 / 2169 against 1000 / 2168.9. The tolerance absorbs that.
        EXPECT_NEAR(view().scaleY(), c.h / c.visibleHeight, 2e-3);
        EXPECT_FLOAT_EQ(view().scaleX(), view().scaleY());
        const engine::Size f = view().frameSize();
        EXPECT_EQ(f.width / f.height > 1.78f, c.wide);
        // The corners of the design area are the corners of the frame.
        const engine::Vec2 topLeft = view().designToScreen({0, c.h / view().scaleY()});
        // Design y runs up and window y down, so design y 0 is the bottom edge of the frame. The
        // corners use the unrounded extents: at 1920 x 1080, the rounded width 2169 would land
        // about 0.1 pixel past the edge, outside the 0.05 tolerance.
        const engine::Vec2 bottomRight = view().designToScreen({c.w / view().scaleX(), 0});
        EXPECT_NEAR(topLeft.x, 0, 0.01);
        EXPECT_NEAR(topLeft.y, 0, 0.05);
        EXPECT_NEAR(bottomRight.x, c.w, 0.05);
        EXPECT_NEAR(bottomRight.y, c.h, 0.05);
    }
}

// A resize applies the view rule to the new shape; the scene laid out before stays centred on it, and window
// points and scene points map back and forth.
TEST_F(MediaEngine, ResizeAppliesTheViewRuleAndKeepsTheSceneCentred) {
    start(1920, 1080);
    view().setDesignResolutionSize(1920, 1220, engine::ResolutionPolicy::ShowField16x9);
    const engine::Size laidOut = scene->layoutSize();
    struct Case {
        int w, h;
        float visibleWidth, visibleHeight;
    };
    for (const Case c : {Case{1000, 1000, 2169, 2169}, Case{3000, 1000, 3660, 1220}, Case{1024, 768, 2169, 1627},
                         Case{1920, 1080, 2169, 1220}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESIZED;
        e.window.data1 = c.w;
        e.window.data2 = c.h;
        view().handleWindowEvent(e);
        EXPECT_EQ(view().visibleSize(), (engine::Size{c.visibleWidth, c.visibleHeight}));
        EXPECT_EQ(scene->layoutSize(), laidOut) << "the scene keeps the shape it was laid out for";
        for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{1084.5f, 610}, engine::Vec2{2169, 1220},
                               engine::Vec2{17, 1100}}) {
            const engine::Vec2 back = director().windowToScene(director().sceneToWindow(p));
            EXPECT_NEAR(back.x, p.x, 0.01);
            EXPECT_NEAR(back.y, p.y, 0.01);
        }
        const engine::Vec2 mid = director().sceneToWindow({laidOut.width / 2, laidOut.height / 2});
        EXPECT_NEAR(mid.x, c.w / 2.0f, 0.6);
        EXPECT_NEAR(mid.y, c.h / 2.0f, 0.6);
        // No bars: the window's corners are the visible area's corners.
        const engine::Vec2 topLeft = view().screenToDesign({0, 0});
        EXPECT_NEAR(topLeft.x, 0, 0.6);
        EXPECT_NEAR(topLeft.y, c.visibleHeight, 0.6);
    }
}

// A node that keeps to an edge moves with that edge on the screen, whatever its parent's scale; one that keeps
// to none stays with the centred scene; the laid-out position itself does not change.
TEST_F(MediaEngine, NodesKeepToTheirScreenEdgesThroughScaledParents) {
    start(1920, 1080);
    view().setDesignResolutionSize(1920, 1220, engine::ResolutionPolicy::ShowField16x9);
    auto* holder = scene->addChild(engine::Node::create());
    holder->setScale(2);
    auto* corner = holder->addChild(engine::Node::create());
    corner->setPosition({30, 500});
    corner->keepToScreenEdges(engine::ScreenEdge::Right | engine::ScreenEdge::Bottom);
    auto* free = holder->addChild(engine::Node::create());
    free->setPosition({30, 500});
    const engine::Vec2 cornerBefore = director().sceneToWindow(corner->worldPosition());
    const engine::Vec2 freeBefore = director().sceneToWindow(free->worldPosition());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    e.window.data1 = 1440;   // 4:3: 2169 x 1627 design units, 0.664 pixels to one
    e.window.data2 = 1080;
    view().handleWindowEvent(e);
    const engine::Vec2 cornerAfter = director().sceneToWindow(corner->worldPosition());
    const engine::Vec2 freeAfter = director().sceneToWindow(free->worldPosition());
    // In design units: window pixels over the pixels to one unit, before (1080 / 1220) and after (1080 / 1627).
    const float before = 1080 / 1220.0f, after = 1080 / 1627.0f;
    EXPECT_NEAR((1440 - cornerAfter.x) / after, (1920 - cornerBefore.x) / before, 0.5) << "as far from the right edge";
    EXPECT_NEAR((1080 - cornerAfter.y) / after, (1080 - cornerBefore.y) / before, 0.5) << "as far from the bottom edge";
    EXPECT_NEAR((freeAfter.x - 720) / after, (freeBefore.x - 960) / before, 0.5) << "as far from the centre";
    EXPECT_EQ(corner->position(), (engine::Vec2{30, 500}));
}

// Touch-screen fingers reach the scene as the touch, one finger at a time, with their window fractions mapped
// like mouse pixels; SDL's mouse copies of the same touch are dropped, and a finger and the mouse never mix.
TEST_F(MediaEngine, FingersAreTheTouchAndTheirMouseCopiesAreDropped) {
    struct NoLifecycle : engine::Application {
        using engine::Application::Application;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    auto mouse = [](Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::string expected;  // b(egan) m(oved) e(nded), in order
        engine::Vec2 beganPx, endedPx;  // window pixels of the 1920 x 1080 frame
    };
    const Case cases[] = {
        {"one finger",
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f),
          finger(SDL_FINGERUP, 7, 0.25f, 0.5f)},
         "bme", {960, 540}, {480, 540}},
        {"a second finger is ignored",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          finger(SDL_FINGERMOTION, 2, 0.2f, 0.1f), finger(SDL_FINGERUP, 2, 0.2f, 0.1f),
          finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         "be", {960, 540}, {960, 540}},
        {"mouse copies of a touch are dropped",
         {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 960, 540),
          mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 480, 540), mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 480, 540),
          finger(SDL_FINGERUP, 3, 0.75f, 0.5f)},
         "be", {960, 540}, {1440, 540}},
        {"a finger during a mouse press is ignored",
         {mouse(SDL_MOUSEBUTTONDOWN, 0, 960, 540), finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f),
          finger(SDL_FINGERUP, 4, 0.1f, 0.1f), mouse(SDL_MOUSEBUTTONUP, 0, 480, 270)},
         "be", {960, 540}, {480, 270}},
    };
    start(1920, 1080);
    NoLifecycle app(*eng);
    std::string seen;
    std::vector<engine::Vec2> where;
    auto note = [&](char c) { return [&, c](const engine::Touch& t) { seen += c, where.push_back(t.location); }; };
    scene->addTouchListener({.onBegan = [&](const engine::Touch& t) { return note('b')(t), true; },
                             .onMoved = note('m'),
                             .onEnded = note('e')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        where.clear();
        for (const SDL_Event& e : c.events) EXPECT_TRUE(app.handleEvent(e));
        frames(1);
        EXPECT_EQ(seen, c.expected);
        ASSERT_GE(where.size(), 2u);
        for (auto [got, px] : {std::pair{where.front(), c.beganPx}, std::pair{where.back(), c.endedPx}}) {
            const engine::Vec2 expected = view().screenToDesign(px);
            EXPECT_NEAR(got.x, expected.x, 1);
            EXPECT_NEAR(got.y, expected.y, 1);
        }
    }
}
