// The renderer's still part: when the leading quads of a frame are the same as the last frame's and cover
// enough pixels, they are drawn once into a frame-sized texture that later frames copy in their place,
// until one of them changes (or the renderer loses what its target textures hold).
#include "engine/renderer.h"

#include "engine/quad_culling.h"
#include "engine/render_quad.h"

#include <cstring>
#include <utility>

namespace engine {

namespace {

// Leading quads that stay the same from frame to frame are cached once they draw this many frames' pixels (the
// copy costs one), and the cache grows when more of them stay the same and draw this many more.
constexpr float kStillWorthFrames = 1.25f;
constexpr float kStillGrowFrames = 0.25f;

bool sameQuad(const Quad& a, const Quad& b) {
    return a.texture == b.texture && a.mode == b.mode && std::memcmp(a.v, b.v, sizeof a.v) == 0 &&
           a.clipped == b.clipped && std::memcmp(&a.area, &b.area, sizeof a.area) == 0;
}

} // namespace

int Renderer::watchTargets(void* renderer, SDL_Event* event) {
    // Some platforms drop what target textures hold (a device reset); the still part is then drawn again.
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        static_cast<Renderer*>(renderer)->targetsLost_ = true;
    return 1;
}

void Renderer::forgetStillPart() {
    lastFrame_.clear();
    stillPart_.clear();
    keepAsLast_ = false;
}

void Renderer::useStillPart() {
    const PixelRect frame{clipX0_, clipY0_, clipX1_, clipY1_};
    auto common = [&](const std::vector<Quad>& other) {
        std::size_t n = 0;
        while (n < other.size() && n < waiting_.size() && sameQuad(other[n], waiting_[n])) ++n;
        return n;
    };
    int w = 0, h = 0;
    if (still_) SDL_QueryTexture(still_, nullptr, nullptr, &w, &h);
    const bool fits = still_ && w == outW_ && h == outH_;
    const bool lost = targetsLost_.exchange(false);
    const bool valid = fits && !lost && !stillPart_.empty() && common(stillPart_) == stillPart_.size();
    std::size_t still = valid ? stillPart_.size() : 0;
    bool redraw = false;
    if (const std::size_t n = common(lastFrame_); n > still) {
        const float pixels = drawnPixels(std::span<const Quad>(waiting_).first(n), frame, software_);
        const float gain = pixels - (valid ? stillPixels_ : frame.area());
        if (gain >= (valid ? kStillGrowFrames : kStillWorthFrames - 1) * frame.area()) {
            still = n;
            redraw = true;
            stillPixels_ = pixels;
        }
    }
    if (still == 0 && opaqueWaiting_ == 0) {
        // Nothing covers anything, so culling leaves the list as it is: it becomes the last frame once drawn,
        // without a copy.
        keepAsLast_ = true;
    } else {
        lastFrame_ = waiting_;
    }
    if (still == 0) {
        stillPart_.clear();  // the texture stays for a later still part, until freeIdleTextures
        return;
    }
    std::vector<Quad> rest(waiting_.begin() + static_cast<long>(still), waiting_.end());
    if (redraw) {
        if (!fits) {
            if (still_) SDL_DestroyTexture(still_);
            still_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
            if (!still_) {
                stillPart_.clear();
                return;
            }
            SDL_SetTextureScaleMode(still_, SDL_ScaleModeNearest);
        }
        // The leading quads into the texture, as they would come out on the frame: on black, in the same clip.
        stillPart_.assign(waiting_.begin(), waiting_.begin() + static_cast<long>(still));
        waiting_.resize(still);
        if (SDL_SetRenderTarget(sdl_, still_) != 0) {
            waiting_ = lastFrame_;
            stillPart_.clear();
            return;
        }
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        setFrameClip();
        cullCovered(waiting_, frame, software_);
        submit();
        SDL_SetRenderTarget(sdl_, nullptr);
        setFrameClip();
    }
    // One opaque copy of the texture, pixel for pixel, in their place.
    const auto fw = static_cast<float>(outW_), fh = static_cast<float>(outH_);
    const SDL_Color white{255, 255, 255, 255};
    Quad copy{still_,
              SDL_BLENDMODE_NONE,
              {{{0, fh}, white, {0, 1}}, {{fw, fh}, white, {1, 1}}, {{fw, 0}, white, {1, 0}}, {{0, 0}, white, {0, 0}}},
              {0, 0, fw, fh},
              outW_,
              outH_,
              true,
              true,
              true};
    copy.area = copy.box;
    copy.solid = copy.box;
    waiting_.assign(1, copy);
    waiting_.insert(waiting_.end(), rest.begin(), rest.end());
}

} // namespace engine
