#include "engine/quad_culling.h"

#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Solid boxes of later quads remembered while looking for what they cover (the largest ones are kept).
constexpr std::size_t kCoverRects = 16;
constexpr float kMinCoverPixels = 1024;
// A quad is cut around a later solid box only where that saves this many pixels, and into at most kMaxPieces
// pieces.
constexpr float kMinCutPixels = 2048;
constexpr std::size_t kMaxPieces = 32;

// Cuts an upright quad down to the pixel columns from..to (rows with alongY); its texture coordinates follow.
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

void cullCovered(std::vector<Quad>& quads, const PixelRect& clip, bool software) {
    std::vector<PixelRect> covers;
    covers.reserve(kCoverRects);
    std::vector<Quad> pieces, next;
    for (std::size_t i = quads.size(); i-- > 0;) {
        if (covers.empty() && !quads[i].opaque) continue;  // nothing later covers it, and it covers nothing
        const Quad q = quads[i];
        pieces.assign(1, q);
        for (const PixelRect& c : covers) {
            next.clear();
            for (const Quad& p : pieces) {
                const PixelRect v = p.area & clip;
                if (c.contains(v)) continue;
                const PixelRect o = v & c;
                const bool across = (c.x0 <= v.x0 && c.x1 >= v.x1) || (c.y0 <= v.y0 && c.y1 >= v.y1);
                const bool cut = p.upright && !o.empty() && (software ? across : o.area() >= kMinCutPixels) &&
                                 pieces.size() + next.size() + 3 <= kMaxPieces;
                if (!cut) {
                    next.push_back(p);
                    continue;
                }
                auto piece = [&](float x0, float y0, float x1, float y1) {
                    Quad part = p;
                    if (software) {
                        if (y0 != p.box.y0 || y1 != p.box.y1) trimUpright(part, true, y0, y1);
                        if (x0 != p.box.x0 || x1 != p.box.x1) trimUpright(part, false, x0, x1);
                        part.area = part.box;
                    } else {
                        part.area = {x0, y0, x1, y1};
                        part.clipped = true;
                    }
                    next.push_back(part);
                };
                const PixelRect& a = p.area;
                if (v.y0 < o.y0) piece(a.x0, a.y0, a.x1, o.y0);
                if (v.y1 > o.y1) piece(a.x0, o.y1, a.x1, a.y1);
                if (v.x0 < o.x0) piece(a.x0, o.y0, o.x0, o.y1);
                if (v.x1 > o.x1) piece(o.x1, o.y0, a.x1, o.y1);
            }
            pieces.swap(next);
            if (pieces.empty()) break;
        }
        if (pieces.empty()) {
            quads[i].culled = true;
        } else {
            quads[i] = pieces.front();
            quads.insert(quads.begin() + static_cast<long>(i) + 1, pieces.begin() + 1, pieces.end());
        }
        if (!q.opaque) continue;
        // Only the whole pixels inside the solid box count as covered (edges are filtered).
        const PixelRect s = q.solid & clip;
        const PixelRect inner{std::ceil(s.x0), std::ceil(s.y0), std::floor(s.x1), std::floor(s.y1)};
        if (inner.area() < kMinCoverPixels) continue;
        if (covers.size() < kCoverRects) {
            covers.push_back(inner);
            continue;
        }
        const auto smallest = std::min_element(covers.begin(), covers.end(), [](const PixelRect& a, const PixelRect& b) {
            return a.area() < b.area();
        });
        if (smallest->area() < inner.area()) *smallest = inner;
    }
}

float drawnPixels(std::span<const Quad> quads, const PixelRect& clip, bool software) {
    std::vector<Quad> drawn(quads.begin(), quads.end());
    cullCovered(drawn, clip, software);
    float pixels = 0;
    for (const Quad& q : drawn)
        if (!q.culled) pixels += (q.area & clip).area();
    return pixels;
}

} // namespace engine
