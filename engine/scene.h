// Scene, Layer and ColorLayer: the roots and full-window containers of the scene graph.
//
//   auto scene = std::make_unique<MyScene>();      // derive from Scene; the director takes ownership
//   auto* dim = scene->addChild(ColorLayer::create({0, 0, 0, 180}), 150);
//
// An overlay scene (setOverlay(true)), pushed over another, is drawn over the scenes beneath it, which stand
// still as any scene under a pushed one does; it suits a dialog that should leave what it asks about in view.
//
// A Layer covers the window (content size = the director's window size, position = its bottom-left corner,
// scale and rotation about its centre). A ColorLayer fills that rectangle with its colour; its opacity is its
// colour's alpha and does not fade its children.
#pragma once

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    const char* typeName() const override { return "Scene"; }

    // When on, the director draws the scene beneath this one first (and, if that one is an overlay too, the
    // one beneath it). Off by default: a pushed scene hides what it covers.
    void setOverlay(bool on) { overlay_ = on; }
    bool isOverlay() const { return overlay_; }

private:
    bool overlay_ = false;
};

class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
    const char* typeName() const override { return "Layer"; }
};

class ColorLayer : public Layer {
public:
    explicit ColorLayer(Color4B color);
    static std::unique_ptr<ColorLayer> create(Color4B color) { return std::make_unique<ColorLayer>(color); }
    void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    void draw(Renderer& renderer, const Affine& world, float opacity) override;
    const char* typeName() const override { return "ColorLayer"; }

private:
    Color3B color_;
};

} // namespace engine
