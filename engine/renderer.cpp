#include "engine/renderer.h"

#include "engine/assets.h"
#include "engine/picture_coverage.h"
#include "engine/quad_culling.h"
#include "engine/render_quad.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Live renderers by their SDL renderer, so a dying picture can find the renderer that holds its texture.
std::unordered_map<SDL_Renderer*, Renderer*>& liveRenderers() {
    static std::unordered_map<SDL_Renderer*, Renderer*> live;
    return live;
}

// A quad is drawn clipped to where its picture shows only where that saves this many pixels.
constexpr float kMinTrimPixels = 1024;
// A transform counts as upright when its off-diagonal terms are this small against the diagonal ones.
constexpr float kUprightSlack = 1e-4f;

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// The width and height in texels of the texture a picture holds: the whole picture, or the part it was made of.
std::pair<int, int> textureTexels(const Picture& picture) {
    const PixelBox& part = picture.texturePart;
    return part.empty() ? std::pair{picture.width, picture.height} : std::pair{part.w, part.h};
}

// The corners of a node rectangle on screen: the box around them (outer) or the box inside them (inner).
PixelRect cornersBox(const Affine& m, const Rect& r, bool inner) {
    float xs[4], ys[4];
    int k = 0;
    for (float x : {r.minX(), r.maxX()})
        for (float y : {r.minY(), r.maxY()}) {
            xs[k] = m.a * x + m.c * y + m.tx;
            ys[k++] = m.b * x + m.d * y + m.ty;
        }
    std::sort(xs, xs + 4);
    std::sort(ys, ys + 4);
    return inner ? PixelRect{xs[1], ys[1], xs[2], ys[2]} : PixelRect{xs[0], ys[0], xs[3], ys[3]};
}

} // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    liveRenderers()[sdl_] = this;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    linearFiltering_ = !software_;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
    clipX1_ = static_cast<float>(outW_);
    clipY1_ = static_cast<float>(outH_);
    SDL_AddEventWatch(&Renderer::watchTargets, this);
}

Renderer::~Renderer() {
    SDL_DelEventWatch(&Renderer::watchTargets, this);
    if (still_) SDL_DestroyTexture(still_);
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
        Renderer& owner = *it->second;
        owner.textured_.erase(&picture);
        owner.forgetStillPart();  // a later texture may come at the same address
        // A quad of this frame may still name the texture.
        if (!owner.waiting_.empty()) owner.submit();
        SDL_DestroyTexture(picture.texture);
        owner.texturesFreed_ = true;
    }
    picture.texture = nullptr;
    picture.textureOwner = nullptr;
}

void Renderer::freeIdleTextures() {
    for (auto& [sdl, renderer] : liveRenderers()) {
        if (renderer->still_ && renderer->stillPart_.empty())
            SDL_DestroyTexture(std::exchange(renderer->still_, nullptr));
        if (std::exchange(renderer->texturesFreed_, false) && !renderer->software_) renderer->letDriverDropTextures();
    }
}

void Renderer::letDriverDropTextures() {
    // A GPU driver holds on to the storage of the textures it last drew with until it draws again, even once
    // they are destroyed; at a scene change that would keep the old scene's background while the next one
    // uploads its own. One transparent pixel drawn now lets go of them (the next frame clears the output).
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    const SDL_Rect pixel{0, 0, 1, 1};
    SDL_RenderFillRect(sdl_, &pixel);
    SDL_RenderFlush(sdl_);
}

void Renderer::setViewport(float scale, Vec2 offset, int outputWidth, int outputHeight) {
    scale_ = scale;
    offset_ = offset;
    outW_ = outputWidth;
    outH_ = outputHeight;
}

void Renderer::beginFrame() {
    waiting_.clear();
    opaqueWaiting_ = 0;
    culledOffScreen_ = 0;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    clipX0_ = 0;
    clipY0_ = 0;
    clipX1_ = static_cast<float>(outW_);
    clipY1_ = static_cast<float>(outH_);
    // Keep the letterbox bars black: clip drawing to the design area when it does not fill the output.
    const int barX = std::max(static_cast<int>(std::lround(offset_.x)), 0);
    const int barY = std::max(static_cast<int>(std::lround(offset_.y)), 0);
    if (barX > 0 || barY > 0) {
        clipX0_ = static_cast<float>(barX);
        clipY0_ = static_cast<float>(barY);
        clipX1_ = static_cast<float>(outW_ - barX);
        clipY1_ = static_cast<float>(outH_ - barY);
        setFrameClip();
    }
}

void Renderer::setFrameClip() {
    if (clipX0_ <= 0 && clipY0_ <= 0 && clipX1_ >= static_cast<float>(outW_) && clipY1_ >= static_cast<float>(outH_)) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const SDL_Rect clip{static_cast<int>(clipX0_), static_cast<int>(clipY0_), static_cast<int>(clipX1_ - clipX0_),
                        static_cast<int>(clipY1_ - clipY0_)};
    SDL_RenderSetClipRect(sdl_, &clip);
}

SDL_Texture* Renderer::textureFor(Picture& picture) {
    if (picture.texture && picture.textureOwner == sdl_) return picture.texture;
    releaseTexture(picture);
    if (!picture.ensurePixels()) return nullptr;
    if (!picture.coverage.known)
        picture.coverage = picture.opaque ? opaqueCoverage(picture.surface->w, picture.surface->h)
                                          : measureCoverage(picture.surface);
    // A part is uploaded through a surface that points into the picture's pixels (no copy). Not in software,
    // whose scaled rectangle copies would sample a texture of a part at other places than the whole one.
    const PixelBox part = picture.shownPart;
    SDL_Surface* source = picture.surface;
    SDL_Surface* partView = nullptr;
    if (!software_ && !part.empty() && !picture.placeholder && part.x + part.w <= source->w &&
        part.y + part.h <= source->h) {
        partView = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<std::uint8_t*>(source->pixels) + static_cast<std::ptrdiff_t>(part.y) * source->pitch +
                static_cast<std::ptrdiff_t>(part.x) * source->format->BytesPerPixel,
            part.w, part.h, source->format->BitsPerPixel, source->pitch, source->format->format);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, partView ? partView : source);
    picture.texturePart = partView ? part : PixelBox{};
    if (partView) SDL_FreeSurface(partView);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (linearFiltering_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    picture.texture = tex;
    picture.textureOwner = sdl_;
    textured_.insert(&picture);
    // The texture holds the pixels now; a picture that can decode its file again keeps no copy.
    if (picture.reload) picture.dropPixels();
    return tex;
}

bool Renderer::prepare(Picture& picture, bool mayUpload) {
    if (picture.texture && picture.textureOwner == sdl_) return true;
    if (!picture.decoded() || !mayUpload) return false;
    textureFor(picture);
    return true;
}

void Renderer::addQuad(SDL_Texture* texture, bool opaqueTexture, int texW, int texH, const Affine& world, float x0,
                       float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color4B color,
                       BlendMode blend, const Rect* shown, const Rect* solid) {
    if (color.a == 0) return;
    // Node space -> design units -> output pixels (y down), folded into one transform.
    const Affine toPixels{scale_, 0, 0, -scale_, offset_.x, static_cast<float>(outH_) - offset_.y};
    const Affine m = toPixels * world;
    auto at = [&](float x, float y) { return SDL_FPoint{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}; };
    // Counter-clockwise from the bottom left in node space.
    const SDL_FPoint p[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
    PixelRect box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const SDL_FPoint& v : p) {
        box.x0 = std::min(box.x0, v.x);
        box.y0 = std::min(box.y0, v.y);
        box.x1 = std::max(box.x1, v.x);
        box.y1 = std::max(box.y1, v.y);
    }
    if (box.x1 <= clipX0_ || box.y1 <= clipY0_ || box.x0 >= clipX1_ || box.y0 >= clipY1_ || box.x1 <= box.x0 ||
        box.y1 <= box.y0) {
        ++culledOffScreen_;
        return;
    }
    // Made in place: a frame may hold thousands.
    Quad& q = waiting_.emplace_back();
    q.texture = texture;
    q.mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    // v runs down the image.
    q.v[0] = {p[0], c, {u0, v1}};
    q.v[1] = {p[1], c, {u1, v1}};
    q.v[2] = {p[2], c, {u1, v0}};
    q.v[3] = {p[3], c, {u0, v0}};
    q.texW = texW;
    q.texH = texH;
    q.box = box;
    q.area = box;
    const PixelRect clip{clipX0_, clipY0_, clipX1_, clipY1_};
    if (!leavesOutUnseen_) shown = solid = nullptr;
    if (shown && !software_) {
        // Clipped to the whole pixels around where the picture shows, when that saves enough.
        const PixelRect s = cornersBox(m, *shown, false);
        const PixelRect area = box & PixelRect{std::floor(s.x0), std::floor(s.y0), std::ceil(s.x1), std::ceil(s.y1)};
        if ((area & clip).empty()) {
            waiting_.pop_back();
            ++culledOffScreen_;
            return;
        }
        if ((box & clip).area() - (area & clip).area() >= kMinTrimPixels) {
            q.area = area;
            q.clipped = true;
        }
    }
    const bool straight = std::fabs(m.b) <= kUprightSlack * std::fabs(m.a) &&
                          std::fabs(m.c) <= kUprightSlack * std::fabs(m.d);
    const bool quarterTurned = std::fabs(m.a) <= kUprightSlack * std::fabs(m.b) &&
                               std::fabs(m.d) <= kUprightSlack * std::fabs(m.c);
    q.upright = straight;
    // Edges at right angles (turned and scaled, not skewed): the software renderer copies these turned.
    const float ax = m.a, ay = m.b, bx = m.c, by = m.d;
    q.rightAngled = std::fabs(ax * bx + ay * by) <= kUprightSlack * (ax * ax + ay * ay + bx * bx + by * by);
    const bool solidPart = solid && !software_;
    q.opaque = straight && color.a == 255 && blend == BlendMode::Alpha && (!texture || opaqueTexture || solidPart);
    if (q.opaque) q.solid = !texture || opaqueTexture ? box : cornersBox(m, *solid, true);
    // SDL 2.26's software renderer turns a geometry quad with axis-aligned edges into a rectangle copy and gets
    // one turned by a quarter wrong. Moving a corner by 1/100 pixel keeps such a quad on the triangle path
    // (filled rectangles turned by a quarter take it).
    if (software_ && quarterTurned && !texture) q.v[0].position.x += 0.01f;
    opaqueWaiting_ += q.opaque ? 1 : 0;
}

bool Renderer::shows(const PictureCoverage& coverage, const Rect& src, const Rect& dst, bool flipX,
                     std::optional<PictureParts>& parts) {
    // The software renderer draws every quad whole and lets none hide another by its solid part, so there only
    // whether anything shows matters (the cheaper question, asked for every sprite of the frame).
    const bool shown = software_ || !leavesOutUnseen_ ? showsAny(coverage, src)
                                                      : (parts = partsOf(coverage, src, dst, flipX)).has_value();
    if (!shown) ++culledOffScreen_;  // nothing of it shows
    return shown;
}

void Renderer::drawPicture(Picture& picture, const Affine& world, Color3B tint, float opacity, bool flipX,
                           BlendMode blend) {
    SDL_Texture* tex = textureFor(picture);
    if (!tex) return;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
    const Rect whole{{0, 0}, {w, h}};
    std::optional<PictureParts> parts;
    if (!shows(picture.coverage, whole, whole, flipX, parts)) return;
    // A texture of a part covers that part's place in the picture (rows run down, node y up).
    const PixelBox& part = picture.texturePart;
    const bool all = part.empty();
    const float px0 = all ? 0 : static_cast<float>(flipX ? picture.width - part.x - part.w : part.x);
    const float px1 = all ? w : px0 + static_cast<float>(part.w);
    const float py0 = all ? 0 : static_cast<float>(picture.height - part.y - part.h);
    const float py1 = all ? h : py0 + static_cast<float>(part.h);
    const auto [texW, texH] = textureTexels(picture);
    addQuad(tex, picture.opaque, texW, texH, world, px0, py0, px1, py1, u0, 0, u1, 1,
            {tint.r, tint.g, tint.b, toByte(opacity)}, blend,
            parts && parts->trimmed ? &parts->shown : nullptr,
            parts && parts->solid && !picture.opaque ? &*parts->solid : nullptr);
}

void Renderer::drawPictureRegion(Picture& picture, const Rect& srcPixels, const Rect& dst, const Affine& world,
                                 Color4B tint, BlendMode blend) {
    SDL_Texture* tex = textureFor(picture);
    if (!tex || picture.width <= 0 || picture.height <= 0) return;
    std::optional<PictureParts> parts;
    if (!shows(picture.coverage, srcPixels, dst, false, parts)) return;
    // Texture coordinates within the part the texture holds (the whole picture unless it holds a part).
    const PixelBox& part = picture.texturePart;
    const auto [texW, texH] = textureTexels(picture);
    const float ox = static_cast<float>(part.x), oy = static_cast<float>(part.y);
    const float iw = 1.0f / static_cast<float>(texW), ih = 1.0f / static_cast<float>(texH);
    addQuad(tex, picture.opaque, texW, texH, world, dst.minX(), dst.minY(), dst.maxX(), dst.maxY(),
            (srcPixels.minX() - ox) * iw, (srcPixels.minY() - oy) * ih, (srcPixels.maxX() - ox) * iw,
            (srcPixels.maxY() - oy) * ih, tint, blend, parts && parts->trimmed ? &parts->shown : nullptr,
            parts && parts->solid && !picture.opaque ? &*parts->solid : nullptr);
}

void Renderer::fillRect(const Affine& world, Size size, Color4B color) {
    addQuad(nullptr, true, 0, 0, world, 0, 0, size.width, size.height, 0, 0, 0, 0, color, BlendMode::Alpha);
}

void Renderer::copy(const Quad& q) {
    // The software renderer's fast paths: a rectangle copy or fill, or a turned copy; no seam down the diagonal.
    const SDL_Color c = q.v[0].color;
    if (!q.texture) {
        const SDL_FRect dst{q.box.x0, q.box.y0, q.box.x1 - q.box.x0, q.box.y1 - q.box.y0};
        SDL_SetRenderDrawBlendMode(sdl_, q.mode);
        SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(sdl_, &dst);
        return;
    }
    // The image's x axis runs from the bottom-left corner to the bottom-right one, its downward axis from the
    // top-left corner to the bottom-left one; v[0] holds (u0, v1), v[1] (u1, v1) and v[3] (u0, v0).
    const SDL_FPoint p0 = q.v[0].position, p1 = q.v[1].position, p2 = q.v[2].position, p3 = q.v[3].position;
    const float ex = p1.x - p0.x, ey = p1.y - p0.y;   // along the image's width
    const float dx = p0.x - p3.x, dy = p0.y - p3.y;   // down the image's height
    const float u0 = q.v[0].tex_coord.x, u1 = q.v[1].tex_coord.x;
    const float v0 = q.v[3].tex_coord.y, v1 = q.v[0].tex_coord.y;
    const float su0 = std::min(u0, u1), su1 = std::max(u0, u1), sv0 = std::min(v0, v1), sv1 = std::max(v0, v1);
    const auto texels = [](float from, float to, int size) {
        return static_cast<int>(std::lround(to * static_cast<float>(size))) -
               static_cast<int>(std::lround(from * static_cast<float>(size)));
    };
    const bool whole = su0 == 0 && sv0 == 0 && su1 == 1 && sv1 == 1;  // the common case, without rounding
    const SDL_Rect src = whole ? SDL_Rect{0, 0, q.texW, q.texH}
                               : SDL_Rect{static_cast<int>(std::lround(su0 * static_cast<float>(q.texW))),
                                          static_cast<int>(std::lround(sv0 * static_cast<float>(q.texH))),
                                          texels(su0, su1, q.texW), texels(sv0, sv1, q.texH)};
    SDL_SetTextureBlendMode(q.texture, q.mode);
    SDL_SetTextureColorMod(q.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(q.texture, c.a);
    if (q.upright) {
        // The box is the picture; mirrored where its left edge lands right of its right edge (or top below bottom).
        const SDL_FRect dst{q.box.x0, q.box.y0, q.box.x1 - q.box.x0, q.box.y1 - q.box.y0};
        const bool flipH = (ex < 0) != (u0 > u1);
        const bool flipV = (dy < 0) != (v0 > v1);
        if (!flipH && !flipV) {
            SDL_RenderCopyF(sdl_, q.texture, &src, &dst);
            return;
        }
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(sdl_, q.texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned so the width runs along (ex, ey); mirrored top to bottom when the height runs the other way round.
    const float w = std::hypot(ex, ey), h = std::hypot(dx, dy);
    const double angle = std::atan2(ey, ex) * 180.0 / std::numbers::pi;
    const bool turnedOver = ex * dy - ey * dx < 0;
    const bool flipV = (v0 > v1) != turnedOver;
    const int flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    const float cx = (p0.x + p2.x) / 2, cy = (p0.y + p2.y) / 2;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_RenderCopyExF(sdl_, q.texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::submit() {
    // Runs of geometry that share a texture, blend mode and clip go to SDL in one call each; the order puts quads
    // of one picture together where nothing drawn between them overlaps (on the software renderer, which copies
    // quad by quad, it goes across the frame from the top instead).
    const PixelRect frame{clipX0_, clipY0_, clipX1_, clipY1_};
    drawOrder_.begin(software_ ? DrawOrder::Goal::RowByRow : DrawOrder::Goal::FewestRuns, outW_, outH_);
    live_.clear();
    double pixels = 0;
    for (std::uint32_t i = 0; i < waiting_.size(); ++i) {
        const Quad& q = waiting_[i];
        if (q.culled) {
            ++culled_;
            continue;
        }
        ++quads_;
        pixels += static_cast<double>((q.area & frame).area());
        live_.push_back(i);
        // The whole box: a quad may touch all of it.
        drawOrder_.add({q.box.x0, q.box.y0, q.box.x1, q.box.y1}, q.texture, static_cast<int>(q.mode));
    }
    pixels_ += static_cast<std::int64_t>(std::llround(pixels));
    SDL_Texture* runTexture = nullptr;
    SDL_BlendMode runMode = SDL_BLENDMODE_BLEND;
    std::optional<SDL_Rect> runClip;  // a clipped run's clip rectangle
    auto flushRun = [&] {
        if (vertices_.empty()) return;
        if (runTexture) {
            SDL_SetTextureBlendMode(runTexture, runMode);
        } else {
            SDL_SetRenderDrawBlendMode(sdl_, runMode);
        }
        if (runClip) SDL_RenderSetClipRect(sdl_, &*runClip);
        SDL_RenderGeometry(sdl_, runTexture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        if (runClip) setFrameClip();
        ++calls_;
        vertices_.clear();
        indices_.clear();
    };
    const auto sameClip = [](const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
        return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h));
    };
    const std::vector<std::uint32_t>& order = drawOrder_.order();
    // The order jumps about the waiting quads: fetch a few ahead so the memory reads overlap.
    constexpr std::size_t kAhead = 8;
    for (std::size_t n = 0; n < order.size(); ++n) {
        if (n + kAhead < order.size()) {
            const char* ahead = reinterpret_cast<const char*>(&waiting_[live_[order[n + kAhead]]]);
            for (std::size_t at = 0; at < sizeof(Quad); at += 64) __builtin_prefetch(ahead + at);
            __builtin_prefetch(ahead + sizeof(Quad) - 1);
        }
        const Quad& q = waiting_[live_[order[n]]];
        if (software_ && (q.upright || (q.texture && q.rightAngled))) {
            flushRun();
            copy(q);
            ++calls_;
            continue;
        }
        std::optional<SDL_Rect> clip;
        if (q.clipped) {
            const PixelRect drawn = q.area & frame;
            const int x0 = static_cast<int>(std::floor(drawn.x0)), y0 = static_cast<int>(std::floor(drawn.y0));
            clip = SDL_Rect{x0, y0, static_cast<int>(std::ceil(drawn.x1)) - x0, static_cast<int>(std::ceil(drawn.y1)) - y0};
        }
        if (q.texture != runTexture || q.mode != runMode || !sameClip(clip, runClip)) {
            flushRun();
            runTexture = q.texture;
            runMode = q.mode;
            runClip = clip;
        }
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), q.v, q.v + 4);
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    flushRun();
    if (keepAsLast_) lastFrame_.swap(waiting_);
    keepAsLast_ = false;
    waiting_.clear();
    opaqueWaiting_ = 0;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::endFrame() {
    quads_ = 0;
    culled_ = culledOffScreen_;
    calls_ = 0;
    pixels_ = 0;
    if (leavesOutUnseen_) {
        useStillPart();
        cullCovered(waiting_, {clipX0_, clipY0_, clipX1_, clipY1_}, software_);
    } else {
        forgetStillPart();
    }
    submit();
}

SDL_Surface* Renderer::readPixels() {
    flush();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

} // namespace engine
