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
#include <unordered_set>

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
    // Number of quads drawn since beginFrame (pictures, regions and filled rectangles).
    int quadsThisFrame() const { return quads_; }

    // Frees the texture a picture holds, whichever renderer made it (safe after that renderer is gone:
    // a renderer frees its pictures' textures when it is destroyed). Called when a picture dies.
    static void releaseTexture(Picture& picture);

private:
    SDL_Texture* textureFor(Picture& picture);
    void drawQuad(SDL_Texture* texture, const Affine& world, float x0, float y0, float x1, float y1, float u0,
                  float v0, float u1, float v1, Color4B color, BlendMode blend);
    SDL_Renderer* sdl_;
    float scale_ = 1;
    Vec2 offset_;
    int outW_ = 0, outH_ = 0;
    bool linearFiltering_ = false;
    bool software_ = false;
    int quads_ = 0;
    std::unordered_set<Picture*> textured_;  // pictures holding a texture of this renderer
};

} // namespace engine
