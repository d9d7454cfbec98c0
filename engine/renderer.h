// Renderer: draws transformed, tinted pictures and filled rectangles through SDL_Renderer.
//
//   renderer.beginFrame();                               // clears to black, sets the design-to-pixel mapping
//   renderer.drawPicture(pic, world, {255, 255, 255}, 200, false, BlendMode::Alpha);
//   renderer.fillRect(world, {1920, 1220}, {0, 0, 0, 180});
//   renderer.endFrame();                                 // sends the frame's quads to SDL
//   SDL_Surface* frame = renderer.readPixels();          // before present; caller frees
//
// The draw calls of a frame are collected and sent at endFrame (readPixels and the view's present send any that
// wait), which lets the renderer leave out what cannot be seen and group what can:
// - a quad wholly outside the output (or the letterbox clip) is dropped when it is drawn;
// - a picture is drawn only around its texels that are not wholly transparent (picture_coverage.h);
// - a quad whose box lies wholly inside the solid box of a later upright quad (an opaque picture, or the opaque
//   middle of one, at full opacity and alpha blending, or an opaque filled rectangle) is dropped at endFrame, and
//   an upright one partly under it keeps only the pieces around it;
// - on accelerated renderers the parts left out go through a clip rectangle over the whole quad, so every pixel
//   drawn is the one the whole quad gives;
// - when the leading quads of a frame are the same as the last frame's and cover enough pixels (a background
//   under a dimming layer that holds still), they are drawn once into a frame-sized texture and later frames
//   copy that texture in their place, until one of them changes;
// - quads with the same texture, blend mode and clip go to SDL in one geometry call, also when other quads come
//   between them, as long as none of those overlaps them (see DrawOrder); the software renderer draws them
//   across the frame from the top;
// - on the software renderer, pictures with edges at right angles (upright or turned, mirrored or not) are
//   rectangle copies, skewed ones triangles; elsewhere every quad is two triangles.
// Frame figures for the last frame sent: quads drawn, quads left out, pixels covered (bounding boxes on screen).
// Its three jobs, one file each: collecting and sending the quads (renderer.cpp), leaving out covered ones
// (quad_culling.h, pure functions over the quad list) and the still part (renderer_still_part.cpp).
#pragma once

#include "engine/draw_order.h"
#include "engine/geometry.h"
#include "engine/picture_coverage.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
union SDL_Event;

namespace engine {

struct Picture;
struct Quad;

enum class BlendMode { Alpha, Additive };

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    SDL_Renderer* sdl() const { return sdl_; }
    bool isSoftware() const { return software_; }

    // Design-to-pixel mapping: pixel = (x * scale + offsetX, outputHeight - (y * scale + offsetY)).
    void setViewport(float scale, Vec2 offset, int outputWidth, int outputHeight);
    void beginFrame();
    // Draws the picture's full rectangle (0,0)-(w,h) in node space transformed by world.
    void drawPicture(Picture& picture, const Affine& world, Color3B tint, float opacity, bool flipX,
                     BlendMode blend = BlendMode::Alpha);
    // Draws a region of the picture (pixels, origin top left of the image) into the node-space rect dst (for a
    // picture limited to a part, a region inside that part).
    void drawPictureRegion(Picture& picture, const Rect& srcPixels, const Rect& dst, const Affine& world,
                           Color4B tint, BlendMode blend = BlendMode::Alpha);
    void fillRect(const Affine& world, Size size, Color4B color);
    // Makes the picture's texture ahead of its first draw: true when it has one (made now when mayUpload and
    // its pixels are decoded); false while its decode runs on the loader thread or when the upload must wait.
    bool prepare(Picture& picture, bool mayUpload);
    // Sends the frame's waiting quads to SDL (no present) and sets the frame figures.
    void endFrame();
    // Sends quads still waiting (a frame drawn without endFrame); nothing when there are none.
    void flush() {
        if (!waiting_.empty()) endFrame();
    }
    SDL_Surface* readPixels();
    // Whether the parts that cannot be seen are left out (on; off draws every quad on screen whole, to compare).
    void setLeavesOutUnseen(bool on) { leavesOutUnseen_ = on; }

    // Figures of the last frame sent: quads drawn, quads left out (off screen or covered), SDL calls made
    // (geometry calls, rectangle copies and fills) and pixels covered by the drawn quads' boxes.
    int quadsThisFrame() const { return quads_; }
    int culledThisFrame() const { return culled_; }
    int callsThisFrame() const { return calls_; }
    std::int64_t pixelsThisFrame() const { return pixels_; }

    // Frees the texture a picture holds, whichever renderer made it (safe after that renderer is gone:
    // a renderer frees its pictures' textures when it is destroyed). Called when a picture dies.
    static void releaseTexture(Picture& picture);
    // Frees each live renderer's still-part texture when nothing holds still, and has the driver let go of the
    // textures freed since it last drew. Called at scene changes.
    static void freeIdleTextures();

private:
    SDL_Texture* textureFor(Picture& picture);
    // Whether a draw of the texels src into dst shows anything; parts is set where the quad can use it.
    bool shows(const PictureCoverage& coverage, const Rect& src, const Rect& dst, bool flipX,
               std::optional<PictureParts>& parts);
    void addQuad(SDL_Texture* texture, bool opaqueTexture, int texW, int texH, const Affine& world, float x0,
                 float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color4B color,
                 BlendMode blend, const Rect* shown = nullptr, const Rect* solid = nullptr);
    void setFrameClip();     // the letterbox clip (none when the design area fills the output)
    // The still part (renderer_still_part.cpp).
    void useStillPart();     // puts a copy of the cached leading quads in their place (drawing the cache if needed)
    void forgetStillPart();  // the next frame compares with nothing and draws no cached part
    void letDriverDropTextures();  // a draw that makes the driver free what it kept of destroyed textures
    void copy(const Quad& q);
    void submit();
    SDL_Renderer* sdl_;
    float scale_ = 1;
    Vec2 offset_;
    int outW_ = 0, outH_ = 0;
    float clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // pixels that may be drawn this frame
    bool linearFiltering_ = false;
    bool software_ = false;
    bool leavesOutUnseen_ = true;
    int quads_ = 0, culled_ = 0, calls_ = 0;
    std::int64_t pixels_ = 0;
    int culledOffScreen_ = 0;
    std::vector<Quad> waiting_;
    DrawOrder drawOrder_;
    std::vector<std::uint32_t> live_;      // the waiting quads that are drawn
    std::vector<SDL_Vertex> vertices_;     // the run being collected
    std::vector<int> indices_;
    std::size_t opaqueWaiting_ = 0;          // waiting quads that may hide others
    bool keepAsLast_ = false;                // submit keeps the waiting quads as lastFrame_
    std::vector<Quad> lastFrame_;            // the quads of the last frame sent, as they were drawn
    std::vector<Quad> stillPart_;            // the leading quads the still texture holds
    SDL_Texture* still_ = nullptr;           // frame-sized, drawn with stillPart_
    float stillPixels_ = 0;                  // the pixels stillPart_ draws
    std::atomic<bool> targetsLost_{false};   // the renderer lost what its target textures held
    static int watchTargets(void* renderer, SDL_Event* event);
    std::unordered_set<Picture*> textured_;  // pictures holding a texture of this renderer
    bool texturesFreed_ = false;             // textures were destroyed since the last scene change
};

} // namespace engine
