// Leaving out what cannot be seen in a frame's quads, as pure functions over the quad list (no SDL calls):
//
//   cullCovered(quads, clip, software);      // marks hidden quads culled, cuts partly hidden upright ones
//   float seen = drawnPixels(quads, clip, software);
//
// From the last quad back, a quad inside the solid box of a later opaque upright quad is culled; an upright
// quad that such a box overlaps keeps only the pieces around it (up to four: above, below, left and right).
// On accelerated renderers (software false) a piece is the whole quad drawn through a clip rectangle (its
// area, clipped set), so its pixels come out as the whole quad's would, and only overlaps of 2048 pixels or
// more are cut; the software renderer copies the piece's own part of the picture (box and texture
// coordinates trimmed) and cuts only where the solid box crosses the quad's whole height or width. A quad
// is cut into at most 32 pieces. Only the whole pixels of a solid box count, only boxes of 1024 pixels or
// more, and the 16 largest of them; clip is the part of the output that may be drawn.
#pragma once

#include "engine/render_quad.h"

#include <span>
#include <vector>

namespace engine {

void cullCovered(std::vector<Quad>& quads, const PixelRect& clip, bool software);

// The pixels the quads draw inside clip, with what they hide of each other left out.
float drawnPixels(std::span<const Quad> quads, const PixelRect& clip, bool software);

} // namespace engine
