// DrawOrder: puts a frame's quads in an order that shows exactly what their given order shows, but sends
// fewer runs to the GPU or touches the frame's memory row by row.
//
//   DrawOrder order;
//   order.begin(DrawOrder::Goal::FewestRuns, 1920, 1080);   // the output in pixels
//   for (const Quad& q : quads) order.add(q.box, q.texture, q.mode);
//   for (std::uint32_t i : order.order()) draw(quads[i]);
//
// Two quads whose boxes share no pixel can be drawn either way round; overlapping quads keep their order. The
// boxes are compared on a grid of cells, so quads in a common cell count as overlapping (never the reverse).
// - FewestRuns: a quad joins the last run of its texture and blend mode when no quad since that run touches its
//   cells; otherwise it opens a new run. Quads of one run keep their order, so overlapping quads of one picture
//   (particles) stay in one run. Each run is one geometry call.
// - RowByRow: for a renderer that draws each quad on the CPU, where memory is kinder to neighbours: quads go out
//   by the top row of their cells, from the top of the frame; a quad that overlaps one added before it that went
//   to a later row goes to that row too, after it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class DrawOrder {
public:
    enum class Goal { FewestRuns, RowByRow };
    struct Box {
        float x0, y0, x1, y1;  // pixels, y down
    };

    // Starts a frame whose quads can touch the pixels 0..width, 0..height (parts of boxes outside count as its
    // edge).
    void begin(Goal goal, int width, int height);
    // The next quad in the given order; texture and mode only tell runs apart (null texture: a fill).
    void add(const Box& box, const void* texture, int mode);
    std::size_t size() const { return bucket_.size(); }
    // Indices of the quads added since begin (0 = first added) in the order to draw them.
    const std::vector<std::uint32_t>& order();

    // Side of a grid cell in pixels.
    static constexpr int kCell = 16;

private:
    std::uint32_t keyOf(const void* texture, int mode);

    Goal goal_ = Goal::FewestRuns;
    int gridW_ = 1, gridH_ = 1;
    std::vector<std::int32_t> cells_;     // the latest run or row of the quads on each cell; -1: none yet
    std::vector<std::uint32_t> bucket_;   // the run or row of each quad
    std::vector<std::uint32_t> counts_;
    std::vector<std::uint32_t> order_;
    std::vector<std::int32_t> lastRunOfKey_;
    std::uint32_t runs_ = 0;
    // Texture and mode to a small key: open addressing, cleared each frame.
    struct KeySlot {
        const void* texture;
        int mode;
        std::uint32_t key;
        bool used;
    };
    std::vector<KeySlot> keySlots_;
    std::uint32_t keys_ = 0;
};

} // namespace engine
