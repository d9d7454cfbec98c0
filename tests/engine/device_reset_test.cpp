// The render device lost and the system short of memory, as a phone's system reports them: a device reset
// makes the renderer and every texture again (the frame after it is the frame before), and a low-memory
// warning frees the pictures that no scene holds.
#include "media_fixture.h"

#include "engine/application.h"
#include "engine/assets.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

#include <cstring>

namespace {

// Just enough of an application to hand it events.
class EventsOnly final : public engine::Application {
public:
    using engine::Application::Application;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

SDL_Event eventOf(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST_F(MediaEngine, ALostRenderDeviceMakesTheRendererAndEveryTextureAgain) {
    writePicture("halves.png", 200, 100, {255, 0, 0, 255}, {0, 255, 0, 255});
    installFont("font.ttf");
    start();
    scene->addChild(engine::Sprite::create(eng->assets(), "halves.png"))->setPosition({400, 400});
    scene->addChild(engine::Label::create(eng->assets(), "HH", "font.ttf", 160))->setPosition({1200, 600});
    SDL_Surface* before = screenshot();
    const std::shared_ptr<engine::Picture> picture = eng->assets().picture("halves.png");
    ASSERT_NE(picture->texture, nullptr);

    EventsOnly app(*eng);
    EXPECT_TRUE(app.handleEvent(eventOf(SDL_RENDER_DEVICE_RESET)));
    EXPECT_EQ(picture->texture, nullptr) << "the lost device's textures are let go, not drawn with";
    SDL_Surface* after = screenshot();
    EXPECT_NE(picture->texture, nullptr);
    EXPECT_EQ(picture->textureOwner, view().renderer().sdl()) << "made by the new renderer";
    EXPECT_TRUE(samePixels(before, after)) << "the picture from its file, the text from its kept pixels";
}

TEST_F(MediaEngine, ALowMemoryWarningFreesThePicturesNoSceneHolds) {
    writePicture("shown.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255});
    writePicture("cached.png", 40, 20, {0, 0, 255, 255}, {0, 255, 0, 255});
    start();
    scene->addChild(engine::Sprite::create(eng->assets(), "shown.png"));
    eng->assets().picture("cached.png");
    screenshot();
    ASSERT_EQ(eng->assets().cachedPictures(), (std::vector<std::string>{"cached.png", "shown.png"}));

    EventsOnly app(*eng);
    app.handleEvent(eventOf(SDL_APP_LOWMEMORY));
    EXPECT_EQ(eng->assets().cachedPictures(), (std::vector<std::string>{"shown.png"}));
}

} // namespace
