// Scene, Layer and ColorLayer.
#include "engine/scene.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/renderer.h"

namespace engine {

namespace {

Size currentWinSize() { return Engine::exists() ? Engine::get().director().winSize() : Size{}; }

// Full-window containers: positioned by their bottom-left corner, scaled and turned about their centre.
void makeFullWindow(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(currentWinSize());
}

} // namespace

Scene::Scene() {
    makeFullWindow(*this);
    layoutSize_ = contentSize();
}

Vec2 Scene::screenOffset() const {
    const Size now = currentWinSize();
    if (now.width <= 0 || now.height <= 0) return {};
    return {(now.width - layoutSize_.width) / 2, (now.height - layoutSize_.height) / 2};
}

Layer::Layer() { makeFullWindow(*this); }

ColorLayer::ColorLayer(Color4B color) : color_{color.r, color.g, color.b} { setOpacity(color.a); }

void ColorLayer::draw(Renderer& renderer, const Affine& world, float opacity) {
    const auto alpha = static_cast<std::uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity + 0.5f);
    if (alpha == 0) return;
    const Scene* root = scene();
    if (root && contentSize() == root->layoutSize()) {
        // A full-window layer: the whole screen, whatever its shape now.
        const Vec2 offset = root->screenOffset();
        const Affine shifted = world * Affine{1, 0, 0, 1, -offset.x, -offset.y};
        renderer.fillRect(shifted, {contentSize().width + 2 * offset.x, contentSize().height + 2 * offset.y},
                          {color_.r, color_.g, color_.b, alpha});
        return;
    }
    renderer.fillRect(world, contentSize(), {color_.r, color_.g, color_.b, alpha});
}

} // namespace engine
