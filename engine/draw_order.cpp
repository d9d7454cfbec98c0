#include "engine/draw_order.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// Filtering and the software renderer's rounding of turned copies may touch a pixel beyond the box.
constexpr float kMargin = 1.0f;

std::int32_t cellOf(float v, std::int32_t cells) {
    const auto c = static_cast<std::int32_t>(std::floor(v / static_cast<float>(DrawOrder::kCell)));
    return std::clamp(c, 0, cells - 1);
}

} // namespace

void DrawOrder::setArea(int width, int height) {
    gridW_ = (std::max(width, 1) + kCell - 1) / kCell;
    gridH_ = (std::max(height, 1) + kCell - 1) / kCell;
}

void DrawOrder::add(const Box& box, const void* texture, int mode) {
    items_.push_back({cellOf(box.x0 - kMargin, gridW_), cellOf(box.y0 - kMargin, gridH_),
                      cellOf(box.x1 + kMargin, gridW_), cellOf(box.y1 + kMargin, gridH_), texture, mode});
}

void DrawOrder::clear() {
    items_.clear();
    order_.clear();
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

void DrawOrder::placeInRuns() {
    std::fill(keySlots_.begin(), keySlots_.end(), KeySlot{});
    keys_ = 0;
    lastRunOfKey_.clear();
    std::uint32_t runs = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        std::int32_t barrier = -1;  // the latest run that touches the quad's cells
        for (std::int32_t cy = it.cy0; cy <= it.cy1; ++cy) {
            const std::int32_t* row = cells_.data() + static_cast<std::ptrdiff_t>(cy) * gridW_;
            for (std::int32_t cx = it.cx0; cx <= it.cx1; ++cx) barrier = std::max(barrier, row[cx]);
        }
        const std::uint32_t key = keyOf(it.texture, it.mode);
        if (key >= lastRunOfKey_.size()) lastRunOfKey_.resize(key + 1, -1);
        std::int32_t run = lastRunOfKey_[key];
        if (run < 0 || run < barrier) {
            run = static_cast<std::int32_t>(runs++);
            lastRunOfKey_[key] = run;
        }
        for (std::int32_t cy = it.cy0; cy <= it.cy1; ++cy) {
            std::int32_t* row = cells_.data() + static_cast<std::ptrdiff_t>(cy) * gridW_;
            std::fill(row + it.cx0, row + it.cx1 + 1, run);
        }
        bucket_[i] = static_cast<std::uint32_t>(run);
    }
    sortByBucket(runs);
}

void DrawOrder::placeInRows() {
    // A quad's place is its top-left cell (row by row, left to right), or a later place when a quad added before
    // it that shares a cell was put there: quads go out across the frame from the top, and a quad still follows
    // every earlier one it overlaps.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        std::int32_t place = it.cy0 * gridW_ + it.cx0;
        for (std::int32_t cy = it.cy0; cy <= it.cy1; ++cy) {
            const std::int32_t* cells = cells_.data() + static_cast<std::ptrdiff_t>(cy) * gridW_;
            for (std::int32_t cx = it.cx0; cx <= it.cx1; ++cx) place = std::max(place, cells[cx]);
        }
        for (std::int32_t cy = it.cy0; cy <= it.cy1; ++cy) {
            std::int32_t* cells = cells_.data() + static_cast<std::ptrdiff_t>(cy) * gridW_;
            std::fill(cells + it.cx0, cells + it.cx1 + 1, place);
        }
        bucket_[i] = static_cast<std::uint32_t>(place);
    }
    sortByBucket(static_cast<std::uint32_t>(gridW_) * static_cast<std::uint32_t>(gridH_));
}

void DrawOrder::sortByBucket(std::uint32_t buckets) {
    // A counting sort: stable, so quads of one bucket keep the order they were added in.
    counts_.assign(static_cast<std::size_t>(buckets) + 1, 0);
    for (std::size_t i = 0; i < items_.size(); ++i) ++counts_[bucket_[i] + 1];
    for (std::size_t b = 1; b < counts_.size(); ++b) counts_[b] += counts_[b - 1];
    order_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) order_[counts_[bucket_[i]]++] = static_cast<std::uint32_t>(i);
}

const std::vector<std::uint32_t>& DrawOrder::order(Goal goal) {
    cells_.assign(static_cast<std::size_t>(gridW_) * static_cast<std::size_t>(gridH_), -1);
    bucket_.resize(items_.size());
    if (goal == Goal::FewestRuns) placeInRuns();
    else placeInRows();
    return order_;
}

} // namespace engine
