// Scene, Layer and ColorLayer.
#include "engine/scene.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/renderer.h"

namespace engine {

namespace {

Size windowSizeOf(Engine& engine) { return engine.director().winSize(); }

// Full-window containers: positioned by their bottom-left corner, scaled and turned about their centre.
void makeFullWindow(Node& node, Engine& engine) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(windowSizeOf(engine));
}

} // namespace

Scene::Scene(Engine& engine) : engine_(&engine) {
    makeFullWindow(*this, engine);
    // Taken once and not updated here: screenOffset() measures the current window against it, and
    // ColorLayer::draw compares its own size with it.
    layoutSize_ = contentSize();
}

Assets& Scene::assets() const { return engine_->assets(); }

Vec2 Scene::screenOffset() const {
    const Size now = windowSizeOf(*engine_);
    // A window without area gives no offset, since half the difference would be a meaningless
    // negative shift.
    if (now.width <= 0 || now.height <= 0) return {};
    // Laid out for 1920 x 1080 and shown on 1920 x 1220, this gives {0, 70}; a side that shrank
    // gives a negative value.
    return {(now.width - layoutSize_.width) / 2, (now.height - layoutSize_.height) / 2};
}

Layer::Layer(const Scene& scene) : madeFor_(&scene) { makeFullWindow(*this, scene.engine()); }

ColorLayer::ColorLayer(const Scene& scene, Color4B color) : Layer(scene), color_{color.r, color.g, color.b} {
    // The alpha lives on only as the node's opacity; color_ keeps just red, green and blue.
    setOpacity(color.a);
}

void ColorLayer::draw(Renderer& renderer, const Affine& world, float opacity) {
    // Clamped before the cast, because converting an out-of-range float to an 8-bit integer is
    // undefined; 127.5 becomes 128, and 0.4 becomes 0 and draws nothing.
    const auto alpha = static_cast<std::uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity + 0.5f);
    if (alpha == 0) return;
    const Scene* root = scene();
    if (root && contentSize() == root->layoutSize()) {
        // A full-window layer: the whole screen, whatever its shape now.
        const Vec2 offset = root->screenOffset();
        // The rectangle grows by the offset on each side: with {0, 70}, a height of 1080 starts at
        // -70 and becomes 1220.
        const Affine shifted = world * Affine{1, 0, 0, 1, -offset.x, -offset.y};
        renderer.fillRect(shifted, {contentSize().width + 2 * offset.x, contentSize().height + 2 * offset.y},
                          {color_.r, color_.g, color_.b, alpha});
        return;
    }
    renderer.fillRect(world, contentSize(), {color_.r, color_.g, color_.b, alpha});
}

} // namespace engine
