/*
 * Finds which part of a picture is visible at all and which rectangle of it is fully opaque, then
 * translates both into the rectangles of a particular draw. measureCoverage scans the alpha bytes
 * once and gives a PictureCoverage in texels; opaqueCoverage builds the same result without a
 * scan. showsAny and partsOf then take that coverage with a source rectangle, and both rely on
 * shownTexels for the visible part.
 */
#include "engine/picture_coverage.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// The largest rectangle under a histogram of column heights: {first column, end column, height}.
struct Bar {
    // to is exclusive, so the width is to - from. The area is computed in 64 bits because the
    // product could exceed an int.
    int from, to, height;
    std::int64_t area() const { return std::int64_t{to - from} * height; }
};

// Keeps a stack of columns with rising heights; a lower column closes the bars it ends. For
// heights 2, 3, 1 the bars tried are 3 (one column of 3), 4 (two columns of 2) and 3 (three
// columns of 1), so {0, 2, 2} wins. Ties keep the bar found first.
Bar largestUnder(const std::vector<int>& heights) {
    Bar best{0, 0, 0};
    std::vector<int> rising;  // columns whose heights rise strictly
    const int n = static_cast<int>(heights.size());
    for (int i = 0; i <= n; ++i) {
        // The extra column of height 0 past the end closes all bars still open.
        const int h = i < n ? heights[static_cast<std::size_t>(i)] : 0;
        while (!rising.empty() && heights[static_cast<std::size_t>(rising.back())] >= h) {
            const int top = heights[static_cast<std::size_t>(rising.back())];
            rising.pop_back();
            // Columns between the new stack top and i were at least as high as top, so the bar
            // reaches back to just after that stack top.
            const Bar bar{rising.empty() ? 0 : rising.back() + 1, i, top};
            if (bar.area() > best.area()) best = bar;
        }
        rising.push_back(i);
    }
    return best;
}

} // namespace

PictureCoverage measureCoverage(const SDL_Surface* rgba) {
    PictureCoverage c;
    c.known = true;
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) return c;
    const int w = rgba->w, h = rgba->h;
    c.width = w;
    c.height = h;
    // Rounds down: texels right of the last whole cell do not count towards the cell search, and
    // neither do rows below the last whole cell row.
    const int cellsX = w / kSolidCell;
    std::vector<char> cellOpaque(static_cast<std::size_t>(cellsX), 1);
    std::vector<int> heights(static_cast<std::size_t>(cellsX), 0);
    Bar best{0, 0, 0};
    int bestBottom = 0;  // the cell row the best rectangle ends on (inclusive)
    // Starts inside out, so the first visible texel sets all four edges, and a picture without one
    // leaves shownX1 below shownX0.
    int shownX0 = w, shownX1 = 0, shownY0 = h, shownY1 = 0;
    std::int64_t opaqueTexels = 0;
    for (int y = 0; y < h; ++y) {
        // RGBA32: alpha is the fourth byte of each texel.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = row[4 * x + 3];
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
            if (a == 255) {
                ++opaqueTexels;
            } else if (x / kSolidCell < cellsX) {
                // One texel that is not fully opaque spoils its whole cell. A faint texel
                // therefore counts as shown but never as solid.
                cellOpaque[static_cast<std::size_t>(x / kSolidCell)] = 0;
            }
        }
        if (first >= 0) {
            shownX0 = std::min(shownX0, first);
            shownX1 = std::max(shownX1, last + 1);
            shownY0 = std::min(shownY0, y);
            shownY1 = y + 1;
        }
        if (y % kSolidCell != kSolidCell - 1) continue;
        // A row of cells is complete: grow the opaque columns and look for the largest rectangle above it.
        for (std::size_t i = 0; i < heights.size(); ++i) {
            // heights[i] is the number of opaque cells in an unbroken run upward from this row.
            // The flag is then reset for the next row of cells.
            heights[i] = cellOpaque[i] ? heights[i] + 1 : 0;
            cellOpaque[i] = 1;
        }
        const Bar bar = largestUnder(heights);
        if (bar.area() > best.area()) {
            best = bar;
            bestBottom = y / kSolidCell;
        }
    }
    if (shownX1 > shownX0) c.shown = {shownX0, shownY0, shownX1, shownY1};
    // Exact count over all texels, so a fully opaque picture is solid up to its edges even where
    // its size is no multiple of the cell.
    if (opaqueTexels == std::int64_t{w} * h) {
        c.solid = {0, 0, w, h};
    } else if (best.height > 0) {
        // Converts cells to texels. With from 1, to 3, height 2 and bottom row 4, the box spans
        // cell columns 1 and 2 and cell rows 3 and 4.
        c.solid = {best.from * kSolidCell, (bestBottom + 1 - best.height) * kSolidCell, best.to * kSolidCell,
                   (bestBottom + 1) * kSolidCell};
    }
    return c;
}

PictureCoverage opaqueCoverage(int width, int height) {
    PictureCoverage c;
    c.known = true;
    c.width = width;
    c.height = height;
    c.shown = c.solid = {0, 0, width, height};
    return c;
}

namespace {

// The texels of src that a filtered draw may take from the shown box, {x0, y0, x1, y1}; empty when none.
struct ShownTexels {
    float x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The shown box grows by kFilterReach on each side, since filtering blends visible texels into
// their neighbours, and is then cut to src. If the two do not overlap, the result has crossed
// edges and reads as empty.
ShownTexels shownTexels(const PictureCoverage& coverage, const Rect& src) {
    if (coverage.shown.empty() || src.size.width <= 0 || src.size.height <= 0) return {0, 0, 0, 0};
    const TexelBox& v = coverage.shown;
    return {std::max(src.minX(), static_cast<float>(v.x0) - kFilterReach),
            std::max(src.minY(), static_cast<float>(v.y0) - kFilterReach),
            std::min(src.maxX(), static_cast<float>(v.x1) + kFilterReach),
            std::min(src.maxY(), static_cast<float>(v.y1) + kFilterReach)};
}

} // namespace

// Unmeasured coverage counts as visible, so such a picture is not skipped.
bool showsAny(const PictureCoverage& coverage, const Rect& src) {
    return !coverage.known || !shownTexels(coverage, src).empty();
}

// Returns nothing when the draw would show nothing. For unmeasured coverage it returns the whole
// dst with no solid part.
std::optional<PictureParts> partsOf(const PictureCoverage& coverage, const Rect& src, const Rect& dst, bool flipX) {
    if (!coverage.known) return PictureParts{dst, std::nullopt};
    const ShownTexels shown = shownTexels(coverage, src);
    if (shown.empty()) return std::nullopt;
    // Texel box -> node rectangle, along the draw's own mapping.
    const float sx = dst.size.width / src.size.width, sy = dst.size.height / src.size.height;
    auto toNode = [&](float tx0, float ty0, float tx1, float ty1) {
        // Mirroring swaps the edges. With src 0 to 10 on dst 0 to 100, texels 2 to 5 land on 20 to
        // 50, or on 50 to 80 when flipped.
        const float nx0 = flipX ? dst.maxX() - (tx1 - src.minX()) * sx : dst.minX() + (tx0 - src.minX()) * sx;
        const float nx1 = flipX ? dst.maxX() - (tx0 - src.minX()) * sx : dst.minX() + (tx1 - src.minX()) * sx;
        // Texel rows count downward while node y grows upward, so the lower texel edge ty1 gives
        // the smaller y.
        const float ny0 = dst.maxY() - (ty1 - src.minY()) * sy, ny1 = dst.maxY() - (ty0 - src.minY()) * sy;
        return Rect{{nx0, ny0}, {nx1 - nx0, ny1 - ny0}};
    };
    const float x0 = shown.x0, y0 = shown.y0, x1 = shown.x1, y1 = shown.y1;
    PictureParts parts{toNode(x0, y0, x1, y1), std::nullopt, true};
    // When nothing is cut off, dst is used as given, which avoids rounding differences from the
    // mapping.
    if (x0 == src.minX() && y0 == src.minY() && x1 == src.maxX() && y1 == src.maxY()) parts = {dst, std::nullopt, false};
    // The solid box narrowed where it borders texels that are not opaque (the picture's own edges are clamped).
    const TexelBox& s = coverage.solid;
    if (!s.empty()) {
        auto inward = [](int at, int edge, float step) {
            return at == edge ? static_cast<float>(at) : static_cast<float>(at) + step;
        };
        const float sx0 = std::max(inward(s.x0, 0, kFilterReach), src.minX());
        const float sy0 = std::max(inward(s.y0, 0, kFilterReach), src.minY());
        const float sx1 = std::min(inward(s.x1, coverage.width, -kFilterReach), src.maxX());
        const float sy1 = std::min(inward(s.y1, coverage.height, -kFilterReach), src.maxY());
        // Narrowing or the cut to src can leave no area; the solid part then stays unset.
        if (sx1 > sx0 && sy1 > sy0) parts.solid = toNode(sx0, sy0, sx1, sy1);
    }
    return parts;
}

} // namespace engine
