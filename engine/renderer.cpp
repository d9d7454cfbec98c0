#include "engine/renderer.h"

#include "engine/assets.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// Live renderers by their SDL renderer, so a dying picture can find the renderer that holds its texture.
std::unordered_map<SDL_Renderer*, Renderer*>& liveRenderers() {
    static std::unordered_map<SDL_Renderer*, Renderer*> live;
    return live;
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

} // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    liveRenderers()[sdl_] = this;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    linearFiltering_ = !software_;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
}

Renderer::~Renderer() {
    for (Picture* pic : textured_) {
        SDL_DestroyTexture(pic->texture);
        pic->texture = nullptr;
        pic->textureOwner = nullptr;
    }
    liveRenderers().erase(sdl_);
}

void Renderer::releaseTexture(Picture& picture) {
    if (!picture.texture) return;
    auto it = liveRenderers().find(picture.textureOwner);
    if (it != liveRenderers().end()) {
        it->second->textured_.erase(&picture);
        SDL_DestroyTexture(picture.texture);
    }
    picture.texture = nullptr;
    picture.textureOwner = nullptr;
}

void Renderer::setViewport(float scale, Vec2 offset, int outputWidth, int outputHeight) {
    scale_ = scale;
    offset_ = offset;
    outW_ = outputWidth;
    outH_ = outputHeight;
}

void Renderer::beginFrame() {
    quads_ = 0;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    // Keep the letterbox bars black: clip drawing to the design area when it does not fill the output.
    int barX = static_cast<int>(std::lround(offset_.x));
    int barY = static_cast<int>(std::lround(offset_.y));
    if (barX > 0 || barY > 0) {
        SDL_Rect clip{std::max(barX, 0), std::max(barY, 0), outW_ - 2 * std::max(barX, 0),
                      outH_ - 2 * std::max(barY, 0)};
        SDL_RenderSetClipRect(sdl_, &clip);
    }
}

SDL_Texture* Renderer::textureFor(Picture& picture) {
    if (picture.texture && picture.textureOwner == sdl_) return picture.texture;
    releaseTexture(picture);
    if (!picture.surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, picture.surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (linearFiltering_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    picture.texture = tex;
    picture.textureOwner = sdl_;
    textured_.insert(&picture);
    return tex;
}

void Renderer::drawQuad(SDL_Texture* texture, const Affine& world, float x0, float y0, float x1, float y1,
                        float u0, float v0, float u1, float v1, Color4B color, BlendMode blend) {
    if (color.a == 0) return;
    // Node space -> design units -> output pixels (y down), folded into one transform.
    const Affine toPixels{scale_, 0, 0, -scale_, offset_.x, static_cast<float>(outH_) - offset_.y};
    const Affine m = toPixels * world;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    auto vertex = [&](float x, float y, float u, float v) {
        return SDL_Vertex{{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}, c, {u, v}};
    };
    // Counter-clockwise from the bottom left in node space; v runs down the image.
    SDL_Vertex quad[4] = {vertex(x0, y0, u0, v1), vertex(x1, y0, u1, v1), vertex(x1, y1, u1, v0),
                          vertex(x0, y1, u0, v0)};
    // SDL 2.26's software renderer draws axis-aligned quads as rectangle copies, and gets a non-square one
    // turned by a quarter (270 degrees) wrong. Moving one corner by 1/100 pixel sends such a quad through the
    // triangle path, which is right.
    if (software_ && std::fabs(m.a) <= 1e-4f * std::fabs(m.b) && std::fabs(m.d) <= 1e-4f * std::fabs(m.c))
        quad[0].position.x += 0.01f;
    const SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, mode);
    }
    SDL_RenderGeometry(sdl_, texture, quad, 4, kQuadIndices, 6);
    ++quads_;
}

void Renderer::drawPicture(Picture& picture, const Affine& world, Color3B tint, float opacity, bool flipX,
                           BlendMode blend) {
    SDL_Texture* tex = textureFor(picture);
    if (!tex) return;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
    drawQuad(tex, world, 0, 0, w, h, u0, 0, u1, 1, {tint.r, tint.g, tint.b, toByte(opacity)}, blend);
}

void Renderer::drawPictureRegion(Picture& picture, const Rect& srcPixels, const Rect& dst, const Affine& world,
                                 Color4B tint, BlendMode blend) {
    SDL_Texture* tex = textureFor(picture);
    if (!tex || picture.width <= 0 || picture.height <= 0) return;
    const float iw = 1.0f / static_cast<float>(picture.width), ih = 1.0f / static_cast<float>(picture.height);
    drawQuad(tex, world, dst.minX(), dst.minY(), dst.maxX(), dst.maxY(), srcPixels.minX() * iw,
             srcPixels.minY() * ih, srcPixels.maxX() * iw, srcPixels.maxY() * ih, tint, blend);
}

void Renderer::fillRect(const Affine& world, Size size, Color4B color) {
    drawQuad(nullptr, world, 0, 0, size.width, size.height, 0, 0, 0, 0, color, BlendMode::Alpha);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

SDL_Surface* Renderer::readPixels() const {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

} // namespace engine
