// Helpers shared by the level builders of main levels 2 to 8.
//
//   levels::appendPoints(*this, targetPositions, kTargets);                 // centre offsets -> points
//   auto* obj = levels::addDragObject(*this, levels::pictureName("LV_%d_Sub_1_S_1_%d.png", mainLevel, n),
//                                     1, tag, n - 1);                        // at startPositions[its index]
//   levels::addDecor(*this, "pannel.png", {0, 410}, 0);
//   levels::popIn(obj, 0.3, 0.8f);                                           // shown: opacity 255, grows in
//
// Every layout table holds offsets (dx, dy) from the window centre; at() turns one into a scene point.
// addDragObject expects startPositions to hold the new object's home already (the builders fill the lists
// first, then create the objects), and names the object with the decimal text of n.
#pragma once

#include "common/numbered_name.h"
#include "levels/play_field.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}

namespace levels {

struct Offset {
    float dx = 0;
    float dy = 0;
};

// The opacity that marks an object still waiting to be shown; shown objects have 255.
inline constexpr std::uint8_t kWaitingOpacity = 254;

// One object of a per-object layout table (main levels 4 to 8): its set (which is also its tag), picture
// number n (1-based within the set; the name is n - 1), index in dragObjects, home, resting scale and
// resting point.
struct ObjectRow {
    int set;
    int n;
    int index;
    Offset start;
    float restingScale;
    Offset restingPoint;
};

// True when rows hold set 1 and then set 2, numbered 1, 2, ... within each set, and every index is the
// row's own position: the order in which the builders create the objects. Rows need set, n and index.
// Used in static_asserts beside the tables.
template <class Row, std::size_t N>
constexpr bool rowsInTableOrder(const Row (&rows)[N]) {
    int set = 1, n = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const Row& r = rows[i];
        if (r.set == set + 1 && r.n == 1) {
            set = r.set;
            n = 0;
        }
        if (r.set != set || r.n != n + 1 || r.index != static_cast<int>(i)) return false;
        n = r.n;
    }
    return true;
}

// Appends, row by row, the start to startPositions and the resting point and scale to slotPositions and
// slotScales of the row's set.
void appendObjectRows(PlayField& scene, std::span<const ObjectRow> rows);

// The window centre plus offset.
engine::Vec2 at(const PlayField& scene, Offset offset);

// Appends the points of offsets, in order, to list.
void appendPoints(const PlayField& scene, std::vector<engine::Vec2>& list, std::span<const Offset> offsets);

// pattern with each "%d" replaced in turn by the next number ("LV_%d_Sub_1_S_1_%d.png", 2, 5 ->
// "LV_2_Sub_1_S_1_5.png"); a "%d" beyond the numbers given is left as it stands (numberedName).
inline std::string pictureName(const std::string& pattern, int first, int second) {
    return numberedName(pattern, {first, second});
}
inline std::string pictureName(const std::string& pattern, int first) { return numberedName(pattern, {first}); }

// Creates a sprite from picture, adds it to the scene at z, appends it to dragObjects and places it at
// startPositions[its index]; gives it the tag and the name n (decimal text). Returns the sprite.
engine::Sprite* addDragObject(PlayField& scene, const std::string& picture, int z, int tag, int n);

// Adds a decoration sprite (held in no list) at the centre offset, with z-order z.
engine::Sprite* addDecor(PlayField& scene, const std::string& picture, Offset offset, int z);

// Gives every object of dragObjects the waiting mark: opacity 254 and scale 0.
void markAllWaiting(PlayField& scene);

// Runs on node a delay of `delaySeconds` then a 0.2 s scale-to `scale`.
void growIn(engine::Node* node, double delaySeconds, float scale);

// Shows a waiting object: opacity 255, then growIn.
void popIn(engine::Sprite* object, double delaySeconds, float scale);

} // namespace levels
