// Particle emitters from ".plist" descriptions.
#include "media_fixture.h"

#include "engine/assets.h"
#include "engine/particle_system.h"
#include "engine/state_dump.h"

#include <cstdlib>

namespace {

// Runs particle emitters from small property lists written into the test's assets, and checks how
// many particles live, where they show and when an emitter stops. The helper wraps a run of key
// and value elements in the XML header and outer dict, so each test spells out just the settings
// it cares about. The tests write the dot picture and the description first, then create the
// emitter by file name, step frames, and read the particle count, the active flag or pixels of a
// screenshot. Descriptions that cannot be used are expected in the asset list of missing files,
// while extreme numbers are not.
std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" + body + "</dict></plist>";
}

} // namespace

// A short burst: emits for its duration, its particles die after their lifespan, then it removes itself.
// It never touches rand().
TEST_F(MediaEngine, BurstEmitsDiesAndRemovesItself) {
    start();
    writePicture("dot.png", 8, 8, {255, 255, 255, 255}, {255, 255, 255, 255});
    writeFile("burst.plist", plist(R"(
      <key>textureFileName</key><string>dot.png</string>
      <key>maxParticles</key><integer>60</integer>
      <key>duration</key><real>0.3</real>
      <key>particleLifespan</key><real>0.6</real>
      <key>speed</key><real>300</real><key>angleVariance</key><real>180</real>
      <key>startParticleSize</key><real>40</real>
      <key>blendAdditive</key><true/>)"));
    scene->addChild(engine::ColorLayer::create(*scene, {0, 0, 40, 255}), -1);

    // Takes the first value that follows seed 7, then seeds again. A single rand() call by the
    // emitter would move the sequence on, and the last comparison with this value would fail.
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    auto* fx = scene->addChild(engine::ParticleSystem::create(eng->assets(), "burst.plist"), 110);
    fx->setPosition({1000, 600});
    // The burst is gone by the end of the test, so its end is checked through this reference and
    // not through the raw pointer.
    engine::NodeRef ref = fx->ref();
    EXPECT_TRUE(fx->isActive());
    frames(6);
    EXPECT_GT(fx->particleCount(), 0);
    EXPECT_LE(fx->particleCount(), 60);
    const nlohmann::json d = engine::dumpNode(*fx, engine::DumpContext{});
    EXPECT_EQ(d["type"], "Particles");
    EXPECT_EQ(d["picture"], "burst.plist");

    // The additive particles brighten the frame around the emitter.
    SDL_Surface* shot = screenshot();
    // The layer has no red at all, so red above 100 can come from particles alone. The grid takes
    // 51 x 51 points, 4 units apart.
    int bright = 0;
    for (float x = 900; x <= 1100; x += 4)
        for (float y = 500; y <= 700; y += 4) bright += designPixel(shot, {x, y}).r > 100;
    EXPECT_GT(bright, 10);

    // With the 6 frames before, 24 have run at 60 a second: past the 0.3 s of emission, but short
    // of the 0.6 s that even the first particle lives.
    frames(18);  // 0.4 s: the emitter has stopped, particles still alive
    EXPECT_FALSE(fx->isActive());
    EXPECT_GT(fx->particleCount(), 0);
    frames(60);  // past 0.3 + 0.6 s
    EXPECT_FALSE(ref) << "a finished burst removes itself";
    // The colour layer is the one child left.
    EXPECT_TRUE(scene->children().size() == 1);
    EXPECT_EQ(std::rand(), expected);
    EXPECT_TRUE(eng->assets().missing().empty());
}

// Particles live in the parent's space: moving the emitter moves where new ones start, not the old ones.
TEST_F(MediaEngine, EmitterMovesParticlesStay) {
    start();
    writePicture("dot.png", 8, 8, {255, 255, 255, 255}, {255, 255, 255, 255});
    // Speed 0 keeps each particle where it was born, and a life of 2 s outlasts the 40 frames
    // stepped here (about 0.67 s), so both spots are still lit in the screenshot.
    writeFile("stream.plist", plist(R"(
      <key>textureFileName</key><string>dot.png</string>
      <key>maxParticles</key><integer>200</integer>
      <key>particleLifespan</key><real>2</real>
      <key>emissionRate</key><real>30</real>
      <key>speed</key><real>0</real>
      <key>startParticleSize</key><real>30</real>
      <key>finishColorAlpha</key><real>1</real>)"));
    scene->addChild(engine::ColorLayer::create(*scene, {0, 0, 0, 255}), -1);
    auto* fx = scene->addChild(engine::ParticleSystem::create(eng->assets(), "stream.plist"));
    fx->setPosition({400, 400});
    frames(20);
    fx->setPosition({1400, 400});
    frames(20);
    EXPECT_TRUE(fx->isActive());
    SDL_Surface* shot = screenshot();
    EXPECT_GT(designPixel(shot, {400, 400}).r, 200) << "old particles stay where they were emitted";
    EXPECT_GT(designPixel(shot, {1400, 400}).r, 200) << "new ones start at the emitter";
    // Halfway between the two spots stays dark: no particle was dragged along with the emitter.
    EXPECT_LT(designPixel(shot, {900, 400}).r, 20);
}

// Covers XML that breaks off inside a key, sound XML that names no texture, and a file that does
// not exist. Creation still has to return a node in each case, since the test goes on to use it.
TEST_F(MediaEngine, BrokenDescriptionsAreReportedAndEmitNothing) {
    start();
    writeFile("notxml.plist", "<plist><dict><key>oops");
    writeFile("notexture.plist", plist("<key>maxParticles</key><integer>5</integer>"));
    for (const char* name : {"notxml.plist", "notexture.plist", "absent.plist"}) {
        auto* fx = scene->addChild(engine::ParticleSystem::create(eng->assets(), name));
        frames(3);
        EXPECT_FALSE(fx->isActive()) << name;
        EXPECT_EQ(fx->particleCount(), 0) << name;
    }
    // The whole list is compared, so each name must be there once, in the order the emitters were
    // created.
    EXPECT_EQ(eng->assets().missing(),
              (std::vector<std::string>{"notxml.plist", "notexture.plist", "absent.plist"}));
}

// Numbers far outside what an effect needs are clamped, so that no count or float conversion overflows (the
// sanitizer pass checks float casts): at most kMaxParticles live at once, and the frame still draws.
TEST_F(MediaEngine, ExtremeDescriptionValuesAreClamped) {
    start();
    writePicture("dot.png", 8, 8, {255, 255, 255, 255}, {255, 255, 255, 255});
    struct Case {
        const char* name;
        const char* body;
        // An upper bound, not an expected count: an emitter may have fewer alive after three
        // frames.
        int atMost;   // particles alive after the frames below
    } const cases[] = {
        {"max 1e12", "<key>maxParticles</key><real>1e12</real><key>emissionRate</key><real>1e300</real>",
         engine::kMaxParticles},
        {"max negative", "<key>maxParticles</key><integer>-5</integer>", 0},
        {"max nan", "<key>maxParticles</key><real>nan</real><key>emissionRate</key><real>inf</real>", 100},
        {"huge floats",
         "<key>speed</key><real>1e300</real><key>startParticleSize</key><real>1e300</real>"
         "<key>gravityx</key><real>-1e300</real><key>rotationEnd</key><real>1e300</real>"
         "<key>sourcePositionVariancex</key><real>1e300</real><key>angle</key><real>1e300</real>",
         100},
        {"tiny life", "<key>particleLifespan</key><real>1e-30</real><key>finishParticleSize</key><real>1e6</real>",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("fx.plist", plist(std::string("<key>textureFileName</key><string>dot.png</string>") + c.body));
        // The index in the array makes the name, so the second case gets "fx-1.plist". A fresh
        // name for each case keeps the result independent of whether a description loaded earlier
        // under the same name would be read again.
        const std::string file = std::string("fx-") + std::to_string(&c - cases) + ".plist";
        std::filesystem::copy_file(dir / "assets" / "fx.plist", dir / "assets" / file);
        auto* fx = scene->addChild(engine::ParticleSystem::create(eng->assets(), file));
        fx->setPosition({1000, 600});
        frames(3);
        EXPECT_LE(fx->particleCount(), c.atMost);
        // Taken while the emitter is still in the scene, so the clamped sizes and positions go
        // through drawing as well as stepping.
        EXPECT_NE(screenshot(), nullptr);
        fx->removeFromParent();
    }
    EXPECT_TRUE(eng->assets().missing().empty());
}
