// Picture coverage: which of a picture's texels can be seen at all and which hide whatever lies under them, found
// once from its decoded pixels. The renderer draws a picture only over its shown box (the rest would blend nothing)
// and lets its solid box hide earlier quads, as a wholly opaque picture does.
//
//   const PictureCoverage c = measureCoverage(rgbaSurface);
//   c.shown;      // the smallest box holding every texel that is not wholly transparent (empty: nothing shows)
//   c.solid;      // a large box of fully opaque texels (empty when there is none)
//   c.opaque();   // every texel is fully opaque
//
//   Rect src{{0, 0}, {w, h}}, dst{{0, 0}, {w, h}};          // texels (y down) drawn into a node rectangle (y up)
//   auto parts = partsOf(c, src, dst, flipX);              // where that draw can show, and where it hides
//   showsAny(c, src);                                      // whether it shows at all
#pragma once

#include "engine/geometry.h"

#include <cstdint>
#include <optional>

struct SDL_Surface;

namespace engine {

// Texels [x0, x1) x [y0, y1) of a picture, origin at its top left.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
    bool operator==(const TexelBox&) const = default;
};

struct PictureCoverage {
    bool known = false;   // measured (before that, the picture counts as shown everywhere and solid nowhere)
    int width = 0, height = 0;
    TexelBox shown;
    TexelBox solid;
    bool opaque() const { return known && solid == TexelBox{0, 0, width, height}; }
};

// Measures an RGBA32 surface. The solid box is the largest rectangle of opaque cells on a grid of
// kSolidCell x kSolidCell texels (a cell counts only when all its texels are opaque), so it may be a few texels
// smaller than the largest opaque rectangle; for a wholly opaque picture it is the whole picture.
inline constexpr int kSolidCell = 4;
PictureCoverage measureCoverage(const SDL_Surface* rgba);
// The measure of a picture known to be wholly opaque.
PictureCoverage opaqueCoverage(int width, int height);

// Texels a filtered sample may reach beyond the one it lands in: outside the shown box widened by this much a
// draw blends nothing, and inside the solid box narrowed by it (where it borders other texels) it is opaque.
inline constexpr float kFilterReach = 1;

// For a draw of the texels src (origin top left, y down) into the node rectangle dst (y up), mirrored left to
// right with flipX: shown, the node rectangle outside which it changes no pixel, and solid, the node rectangle
// inside which every pixel it draws is fully opaque. Empty when nothing shows; without a measure, shown is dst.
struct PictureParts {
    Rect shown;
    std::optional<Rect> solid;
    bool trimmed = false;  // shown is less than dst
};
// Whether a draw of the texels src can change any pixel: partsOf's answer is not empty (and cheaper to get).
bool showsAny(const PictureCoverage& coverage, const Rect& src);
std::optional<PictureParts> partsOf(const PictureCoverage& coverage, const Rect& src, const Rect& dst, bool flipX);

} // namespace engine
