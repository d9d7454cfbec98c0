// The renderer's quad: one picture or filled rectangle of a frame as it goes to SDL, in output pixels. The
// renderer collects them (renderer.h), leaves out the covered ones (quad_culling.h) and keeps the leading
// ones that hold still (the still part).
#pragma once

#include <SDL.h>

#include <algorithm>

namespace engine {

// A box in output pixels (y down): x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    float x0, y0, x1, y1;
    bool contains(const PixelRect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    float area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    PixelRect operator&(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// One quad waiting for endFrame: corners counter-clockwise from the bottom left in node space, in pixels.
struct Quad {
    SDL_Texture* texture;  // null: a filled rectangle
    SDL_BlendMode mode;
    SDL_Vertex v[4];
    PixelRect box;         // bounding box on screen
    int texW, texH;
    bool upright;          // edges along the pixel axes (mirrored or not)
    bool rightAngled;      // edges at right angles: turned and scaled, not skewed
    bool opaque;           // hides what lies under its solid box
    bool culled = false;
    // The pixels it may change: its box, or on accelerated renderers less where its picture shows nothing there
    // or a later quad hides it; clipped is set when that is narrower than the box (drawn through a clip rectangle,
    // so every pixel it draws comes out as it would from the whole quad).
    PixelRect area{};
    bool clipped = false;
    PixelRect solid{};     // where every pixel it draws is fully opaque (its box when opaque all over)
};

} // namespace engine
