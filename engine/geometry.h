// Plain geometry for the scene graph: points, sizes, rectangles, colours and 2D affine transforms.
// Design units, origin at the bottom left, y up. Rectangle tests count edges as inside.
//
//   engine::Rect r{{10, 10}, {100, 50}};
//   r.containsPoint({110, 60});          // true: the top-right corner is inside
//   r.intersectsRect({{110, 0}, {5, 5}}); // true: touching edges overlap
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Size {
    float width = 0;
    float height = 0;
    friend bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }
};

struct Rect {
    Vec2 origin;
    Size size;
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    bool containsPoint(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    bool intersectsRect(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Column-vector affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

} // namespace engine
