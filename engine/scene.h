// Scene, Layer and ColorLayer: the roots and full-window containers of the scene graph.
//
//   auto scene = std::make_unique<MyScene>(engine);      // derive from Scene; the director takes ownership
//   auto* dim = scene->addChild(ColorLayer::create(*scene, {0, 0, 0, 180}), 150);
//   scene->addChild(Sprite::create(scene->assets(), "panda.png"));
//
// A scene is made for one engine and reaches its services through it (engine(), assets()); the nodes made for
// it are handed what they need by whoever makes them.
//
// An overlay scene (setOverlay(true)), pushed over another, is drawn over the scenes beneath it, which stand
// still as any scene under a pushed one does; it suits a dialog that should leave what it asks about in view.
//
// A scene is laid out for the screen it is made on: its content size is the director's window size then
// (layoutSize). When the screen changes shape later (a resize, a turn of the device), the view rule applies
// again (engine/view.h) and the scene is drawn centred on the new screen, screenOffset() design units from
// its laid-out place; touches reach it in its own coordinates all the same (Director::windowToScene), and
// nodes that keep to an edge of the screen follow that edge (Node::keepToScreenEdges).
//
// A Layer is made for the scene it goes into (madeFor(), whose engine it reaches as engine() and assets()
// even before it is added) and covers the window (content size = the window size of that
// scene's director when the layer is made, position = its bottom-left corner, scale and rotation about its
// centre). A ColorLayer fills that rectangle with its colour, and the whole screen while its rectangle is its
// scene's (a full-window layer, also after the screen changed shape); its opacity is its colour's alpha and does
// not fade its children.
#pragma once

#include "engine/node.h"

namespace engine {

class Assets;
class Engine;

class Scene : public Node {
public:
    explicit Scene(Engine& engine);
    const char* typeName() const override { return "Scene"; }

    Engine& engine() const { return *engine_; }
    Assets& assets() const;

    // When on, the director draws the scene beneath this one first (and, if that one is an overlay too, the
    // one beneath it). Off by default: a pushed scene hides what it covers.
    void setOverlay(bool on) { overlay_ = on; }
    bool isOverlay() const { return overlay_; }

    // The window size in design units the scene was made for.
    Size layoutSize() const { return layoutSize_; }
    // Where its laid-out area sits on today's screen: (window size - layoutSize) / 2 in design units, so that
    // its centre is the screen's centre; zero until the screen changes shape.
    Vec2 screenOffset() const;

private:
    Engine* engine_;
    bool overlay_ = false;
    Size layoutSize_;
};

class Layer : public Node {
public:
    explicit Layer(const Scene& scene);
    static std::unique_ptr<Layer> create(const Scene& scene) { return std::make_unique<Layer>(scene); }
    const char* typeName() const override { return "Layer"; }

    const Scene& madeFor() const { return *madeFor_; }
    Engine& engine() const { return madeFor_->engine(); }
    Assets& assets() const { return madeFor_->assets(); }

private:
    const Scene* madeFor_;
};

class ColorLayer : public Layer {
public:
    ColorLayer(const Scene& scene, Color4B color);
    static std::unique_ptr<ColorLayer> create(const Scene& scene, Color4B color) {
        return std::make_unique<ColorLayer>(scene, color);
    }
    void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    void draw(Renderer& renderer, const Affine& world, float opacity) override;
    const char* typeName() const override { return "ColorLayer"; }

private:
    Color3B color_;
};

} // namespace engine
