// Renderer: draws transformed, tinted pictures and filled rectangles through SDL_Renderer
// (SDL_RenderGeometry for every quad, so rotation and mirroring cost no temporary surfaces).
//
//   renderer.beginFrame();                               // clears to black, sets the design-to-pixel mapping
//   renderer.drawPicture(pic, world, {255, 255, 255}, 200, false, BlendMode::Alpha);
//   renderer.fillRect(world, {1920, 1220}, {0, 0, 0, 180});
//   SDL_Surface* frame = renderer.readPixels();          // before present; caller frees
#pragma once

#include "engine/geometry.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct Picture;

enum class BlendMode { Alpha, Additive };

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    SDL_Renderer* sdl() const { return sdl_; }

    // Design-to-pixel mapping: pixel = (x * scale + offsetX, outputHeight - (y * scale + offsetY)).
    void setViewport(float scale, Vec2 offset, int outputWidth, int outputHeight);
    void beginFrame();
    // Draws the picture's full rectangle (0,0)-(w,h) in node space transformed by world.
    void drawPicture(Picture& picture, const Affine& world, Color3B tint, float opacity, bool flipX,
                     BlendMode blend = BlendMode::Alpha);
    // Draws a region of the picture (pixels, origin top left of the image) into the node-space rect dst.
    void drawPictureRegion(Picture& picture, const Rect& srcPixels, const Rect& dst, const Affine& world,
                           Color4B tint, BlendMode blend = BlendMode::Alpha);
    void fillRect(const Affine& world, Size size, Color4B color);
    SDL_Surface* readPixels() const;

private:
    SDL_Texture* textureFor(Picture& picture);
    SDL_Renderer* sdl_;
    float scale_ = 1;
    Vec2 offset_;
    int outW_ = 0, outH_ = 0;
};

} // namespace engine
