#include "engine/renderer.h"

#include "engine/assets.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

// Live renderers by their SDL renderer, so a dying picture can find the renderer that holds its texture.
std::unordered_map<SDL_Renderer*, Renderer*>& liveRenderers() {
    static std::unordered_map<SDL_Renderer*, Renderer*> live;
    return live;
}

// Later opaque quads remembered while looking for what they cover (the largest ones are kept).
constexpr std::size_t kCoverRects = 4;
// A transform counts as upright when its off-diagonal terms are this small against the diagonal ones.
constexpr float kUprightSlack = 1e-4f;

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

struct PixelRect {
    float x0, y0, x1, y1;
    bool contains(const PixelRect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
    float area() const { return (x1 - x0) * (y1 - y0); }
};

} // namespace

// One quad waiting for endFrame: corners counter-clockwise from the bottom left in node space, in pixels.
struct Renderer::Quad {
    SDL_Texture* texture;  // null: a filled rectangle
    SDL_BlendMode mode;
    SDL_Vertex v[4];
    PixelRect box;         // bounding box on screen
    int texW, texH;
    bool upright;          // edges along the pixel axes (mirrored or not)
    bool rightAngled;      // edges at right angles: turned and scaled, not skewed
    bool opaque;           // covers its box wholly with opaque pixels
    bool culled = false;
};

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    liveRenderers()[sdl_] = this;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    linearFiltering_ = !software_;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
    clipX1_ = static_cast<float>(outW_);
    clipY1_ = static_cast<float>(outH_);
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
        Renderer& owner = *it->second;
        owner.textured_.erase(&picture);
        // A quad of this frame may still name the texture.
        if (!owner.waiting_.empty()) owner.submit();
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
    waiting_.clear();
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
        SDL_Rect clip{barX, barY, outW_ - 2 * barX, outH_ - 2 * barY};
        SDL_RenderSetClipRect(sdl_, &clip);
        clipX0_ = static_cast<float>(barX);
        clipY0_ = static_cast<float>(barY);
        clipX1_ = static_cast<float>(outW_ - barX);
        clipY1_ = static_cast<float>(outH_ - barY);
    }
}

SDL_Texture* Renderer::textureFor(Picture& picture) {
    if (picture.texture && picture.textureOwner == sdl_) return picture.texture;
    releaseTexture(picture);
    if (!picture.ensurePixels()) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, picture.surface);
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
                       BlendMode blend) {
    if (color.a == 0) return;
    // Node space -> design units -> output pixels (y down), folded into one transform.
    const Affine toPixels{scale_, 0, 0, -scale_, offset_.x, static_cast<float>(outH_) - offset_.y};
    const Affine m = toPixels * world;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    auto vertex = [&](float x, float y, float u, float v) {
        return SDL_Vertex{{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}, c, {u, v}};
    };
    // Counter-clockwise from the bottom left in node space; v runs down the image.
    Quad q{texture,
           blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND,
           {vertex(x0, y0, u0, v1), vertex(x1, y0, u1, v1), vertex(x1, y1, u1, v0), vertex(x0, y1, u0, v0)},
           {},
           texW,
           texH,
           false,
           false,
           false};
    PixelRect box{q.v[0].position.x, q.v[0].position.y, q.v[0].position.x, q.v[0].position.y};
    for (const SDL_Vertex& v : q.v) {
        box.x0 = std::min(box.x0, v.position.x);
        box.y0 = std::min(box.y0, v.position.y);
        box.x1 = std::max(box.x1, v.position.x);
        box.y1 = std::max(box.y1, v.position.y);
    }
    if (box.x1 <= clipX0_ || box.y1 <= clipY0_ || box.x0 >= clipX1_ || box.y0 >= clipY1_ || box.x1 <= box.x0 ||
        box.y1 <= box.y0) {
        ++culledOffScreen_;
        return;
    }
    q.box = box;
    const bool straight = std::fabs(m.b) <= kUprightSlack * std::fabs(m.a) &&
                          std::fabs(m.c) <= kUprightSlack * std::fabs(m.d);
    const bool quarterTurned = std::fabs(m.a) <= kUprightSlack * std::fabs(m.b) &&
                               std::fabs(m.d) <= kUprightSlack * std::fabs(m.c);
    q.upright = straight;
    // Edges at right angles (turned and scaled, not skewed): the software renderer copies these turned.
    const float ax = m.a, ay = m.b, bx = m.c, by = m.d;
    q.rightAngled = std::fabs(ax * bx + ay * by) <= kUprightSlack * (ax * ax + ay * ay + bx * bx + by * by);
    q.opaque = straight && color.a == 255 && blend == BlendMode::Alpha && (!texture || opaqueTexture);
    // SDL 2.26's software renderer turns a geometry quad with axis-aligned edges into a rectangle copy and gets
    // one turned by a quarter wrong. Moving a corner by 1/100 pixel keeps such a quad on the triangle path
    // (filled rectangles turned by a quarter take it).
    if (software_ && quarterTurned && !texture) q.v[0].position.x += 0.01f;
    waiting_.push_back(q);
}

void Renderer::drawPicture(Picture& picture, const Affine& world, Color3B tint, float opacity, bool flipX,
                           BlendMode blend) {
    SDL_Texture* tex = textureFor(picture);
    if (!tex) return;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
    addQuad(tex, picture.opaque, picture.width, picture.height, world, 0, 0, w, h, u0, 0, u1, 1,
            {tint.r, tint.g, tint.b, toByte(opacity)}, blend);
}

void Renderer::drawPictureRegion(Picture& picture, const Rect& srcPixels, const Rect& dst, const Affine& world,
                                 Color4B tint, BlendMode blend) {
    SDL_Texture* tex = textureFor(picture);
    if (!tex || picture.width <= 0 || picture.height <= 0) return;
    const float iw = 1.0f / static_cast<float>(picture.width), ih = 1.0f / static_cast<float>(picture.height);
    addQuad(tex, picture.opaque, picture.width, picture.height, world, dst.minX(), dst.minY(), dst.maxX(),
            dst.maxY(), srcPixels.minX() * iw, srcPixels.minY() * ih, srcPixels.maxX() * iw, srcPixels.maxY() * ih,
            tint, blend);
}

void Renderer::fillRect(const Affine& world, Size size, Color4B color) {
    addQuad(nullptr, true, 0, 0, world, 0, 0, size.width, size.height, 0, 0, 0, 0, color, BlendMode::Alpha);
}

namespace {

// Cuts an upright quad down to the pixel columns from..to (rows with alongY); its texture coordinates follow.
template <class Quad>
void trimUpright(Quad& q, bool alongY, float from, float to) {
    const float lo = alongY ? q.box.y0 : q.box.x0, hi = alongY ? q.box.y1 : q.box.x1;
    auto nearLow = [&](const SDL_Vertex& v) {
        const float p = alongY ? v.position.y : v.position.x;
        return std::fabs(p - lo) < std::fabs(p - hi);
    };
    float tLo = 0, tHi = 0;  // the texture coordinate along the cut at the low and the high edge
    for (const SDL_Vertex& v : q.v) (nearLow(v) ? tLo : tHi) = alongY ? v.tex_coord.y : v.tex_coord.x;
    for (SDL_Vertex& v : q.v) {
        const float p = nearLow(v) ? from : to;
        (alongY ? v.tex_coord.y : v.tex_coord.x) = tLo + (tHi - tLo) * (p - lo) / (hi - lo);
        (alongY ? v.position.y : v.position.x) = p;
    }
    (alongY ? q.box.y0 : q.box.x0) = from;
    (alongY ? q.box.y1 : q.box.x1) = to;
}

} // namespace

void Renderer::cullCovered() {
    // From the last quad back: a quad inside one of the opaque quads drawn after it cannot be seen; an upright
    // quad that one of them covers across its whole height (or width) keeps only the strips beside it.
    std::vector<PixelRect> covers;
    covers.reserve(kCoverRects + 1);
    for (std::size_t i = waiting_.size(); i-- > 0;) {
        Quad q = waiting_[i];
        std::optional<Quad> rest;   // the far strip, when a cover cuts the quad in two
        auto visibleBox = [&] {
            return PixelRect{std::max(q.box.x0, clipX0_), std::max(q.box.y0, clipY0_), std::min(q.box.x1, clipX1_),
                             std::min(q.box.y1, clipY1_)};
        };
        PixelRect visible = visibleBox();
        if (std::any_of(covers.begin(), covers.end(), [&](const PixelRect& c) { return c.contains(visible); })) {
            waiting_[i].culled = true;
            continue;
        }
        if (q.upright) {
            for (const PixelRect& c : covers) {
                if (rest) break;
                visible = visibleBox();
                for (bool alongY : {false, true}) {
                    // Across: the cover spans the quad's visible extent the other way; along: it overlaps.
                    const bool across = alongY ? c.x0 <= visible.x0 && c.x1 >= visible.x1
                                               : c.y0 <= visible.y0 && c.y1 >= visible.y1;
                    const float vLo = alongY ? visible.y0 : visible.x0, vHi = alongY ? visible.y1 : visible.x1;
                    const float cLo = alongY ? c.y0 : c.x0, cHi = alongY ? c.y1 : c.x1;
                    if (!across || cLo >= vHi || cHi <= vLo) continue;
                    const float qLo = alongY ? q.box.y0 : q.box.x0, qHi = alongY ? q.box.y1 : q.box.x1;
                    const bool low = vLo < cLo, high = vHi > cHi;
                    if (low && high) {
                        rest = q;
                        trimUpright(*rest, alongY, cHi, qHi);
                        trimUpright(q, alongY, qLo, cLo);
                    } else if (low) {
                        trimUpright(q, alongY, qLo, cLo);
                    } else if (high) {
                        trimUpright(q, alongY, cHi, qHi);
                    }
                    break;
                }
            }
            visible = visibleBox();
            waiting_[i] = q;
            if (rest) waiting_.insert(waiting_.begin() + static_cast<long>(i) + 1, *rest);
        }
        if (!q.opaque) continue;
        // Only the whole pixels inside the quad count as covered (edges are filtered).
        const PixelRect inner{std::ceil(visible.x0), std::ceil(visible.y0), std::floor(visible.x1),
                              std::floor(visible.y1)};
        if (inner.x1 <= inner.x0 || inner.y1 <= inner.y0) continue;
        covers.push_back(inner);
        if (covers.size() > kCoverRects) {
            std::sort(covers.begin(), covers.end(),
                      [](const PixelRect& a, const PixelRect& b) { return a.area() > b.area(); });
            covers.pop_back();
        }
    }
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
    const SDL_Rect src{static_cast<int>(std::lround(su0 * static_cast<float>(q.texW))),
                       static_cast<int>(std::lround(sv0 * static_cast<float>(q.texH))), texels(su0, su1, q.texW),
                       texels(sv0, sv1, q.texH)};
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
    // A run of geometry that shares a texture and blend mode goes to SDL in one call.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* runTexture = nullptr;
    SDL_BlendMode runMode = SDL_BLENDMODE_BLEND;
    auto flushRun = [&] {
        if (vertices.empty()) return;
        if (runTexture) {
            SDL_SetTextureBlendMode(runTexture, runMode);
        } else {
            SDL_SetRenderDrawBlendMode(sdl_, runMode);
        }
        SDL_RenderGeometry(sdl_, runTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++calls_;
        vertices.clear();
        indices.clear();
    };
    for (const Quad& q : waiting_) {
        if (q.culled) {
            ++culled_;
            continue;
        }
        ++quads_;
        const float w = std::min(q.box.x1, clipX1_) - std::max(q.box.x0, clipX0_);
        const float h = std::min(q.box.y1, clipY1_) - std::max(q.box.y0, clipY0_);
        pixels_ += static_cast<std::int64_t>(std::lround(std::max(w, 0.0f) * std::max(h, 0.0f)));
        if (software_ && (q.upright || (q.texture && q.rightAngled))) {
            flushRun();
            copy(q);
            ++calls_;
            continue;
        }
        if (q.texture != runTexture || q.mode != runMode) {
            flushRun();
            runTexture = q.texture;
            runMode = q.mode;
        }
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), q.v, q.v + 4);
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    flushRun();
    waiting_.clear();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::endFrame() {
    quads_ = 0;
    culled_ = culledOffScreen_;
    calls_ = 0;
    pixels_ = 0;
    cullCovered();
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
