#include "engine/draw_order.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {

// Filtering and the software renderer's rounding of turned copies may touch a pixel beyond the box.
constexpr float kMargin = 1.0f;

// The cell of a pixel coordinate, kept inside the grid (NaN goes to the first cell).
std::int32_t cellOf(float v, std::int32_t cells) {
    v *= 1.0f / static_cast<float>(DrawOrder::kCell);
    v = v > 0 ? v : 0;
    const auto last = static_cast<float>(cells - 1);
    return static_cast<std::int32_t>(v < last ? v : last);
}

} // namespace

void DrawOrder::begin(Goal goal, int width, int height) {
    goal_ = goal;
    gridW_ = (std::max(width, 1) + kCell - 1) / kCell;
    gridH_ = (std::max(height, 1) + kCell - 1) / kCell;
    cells_.assign(static_cast<std::size_t>(gridW_) * static_cast<std::size_t>(gridH_), -1);
    bucket_.clear();
    if (goal == Goal::FewestRuns) {
        std::fill(keySlots_.begin(), keySlots_.end(), KeySlot{});
        keys_ = 0;
        lastRunOfKey_.clear();
        runs_ = 0;
    }
}

void DrawOrder::add(const Box& box, const void* texture, int mode) {
    const std::int32_t cx0 = cellOf(box.x0 - kMargin, gridW_), cy0 = cellOf(box.y0 - kMargin, gridH_);
    const std::int32_t cx1 = cellOf(box.x1 + kMargin, gridW_), cy1 = cellOf(box.y1 + kMargin, gridH_);
    // The latest run (or place) of the quads already on the quad's cells.
    std::int32_t latest = -1;
    for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
        const std::int32_t* row = cells_.data() + static_cast<std::ptrdiff_t>(cy) * gridW_;
        for (std::int32_t cx = cx0; cx <= cx1; ++cx) latest = std::max(latest, row[cx]);
    }
    std::int32_t bucket;
    if (goal_ == Goal::FewestRuns) {
        // Join the last run of this texture and mode unless a later run lies on the quad's cells.
        const std::uint32_t key = keyOf(texture, mode);
        if (key >= lastRunOfKey_.size()) lastRunOfKey_.resize(key + 1, -1);
        bucket = lastRunOfKey_[key];
        if (bucket < 0 || bucket < latest) {
            bucket = static_cast<std::int32_t>(runs_++);
            lastRunOfKey_[key] = bucket;
        }
    } else {
        // The quad's top-left cell (row by row, left to right), or the later place of a quad on its cells.
        bucket = std::max(cy0 * gridW_ + cx0, latest);
    }
    for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
        std::int32_t* row = cells_.data() + static_cast<std::ptrdiff_t>(cy) * gridW_;
        std::fill(row + cx0, row + cx1 + 1, bucket);
    }
    bucket_.push_back(static_cast<std::uint32_t>(bucket));
}

std::uint32_t DrawOrder::keyOf(const void* texture, int mode) {
    if (keySlots_.size() < 2 * (static_cast<std::size_t>(keys_) + 1)) {
        // Grow (and rehash) to keep the table at most half full.
        std::vector<KeySlot> old = std::move(keySlots_);
        keySlots_.assign(std::max<std::size_t>(16, 2 * old.size()), KeySlot{});
        for (const KeySlot& s : old) {
            if (!s.used) continue;
            std::size_t at = (std::hash<const void*>{}(s.texture) ^ static_cast<std::size_t>(s.mode)) &
                             (keySlots_.size() - 1);
            while (keySlots_[at].used) at = (at + 1) & (keySlots_.size() - 1);
            keySlots_[at] = s;
        }
    }
    const std::size_t mask = keySlots_.size() - 1;
    std::size_t at = (std::hash<const void*>{}(texture) ^ static_cast<std::size_t>(mode)) & mask;
    while (keySlots_[at].used) {
        if (keySlots_[at].texture == texture && keySlots_[at].mode == mode) return keySlots_[at].key;
        at = (at + 1) & mask;
    }
    keySlots_[at] = {texture, mode, keys_, true};
    return keys_++;
}

const std::vector<std::uint32_t>& DrawOrder::order() {
    // A counting sort by run or place: stable, so quads of one bucket keep the order they were added in.
    const std::size_t buckets = goal_ == Goal::FewestRuns
                                    ? runs_
                                    : static_cast<std::size_t>(gridW_) * static_cast<std::size_t>(gridH_);
    counts_.assign(buckets + 1, 0);
    for (std::uint32_t b : bucket_) ++counts_[b + 1];
    for (std::size_t b = 1; b < counts_.size(); ++b) counts_[b] += counts_[b - 1];
    order_.resize(bucket_.size());
    for (std::size_t i = 0; i < bucket_.size(); ++i) order_[counts_[bucket_[i]]++] = static_cast<std::uint32_t>(i);
    return order_;
}

} // namespace engine
