/*
 * Small value types, copied freely and changed through their public fields, with no range checks
 * or clamping. Rect is built from Vec2 and Size, and Affine maps points and rectangles. Equality
 * compares fields exactly, so floats that differ only by rounding are unequal.
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms.
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
};

struct Size {
    float width = 0, height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y as long as the size is not negative; the
// tests below rely on that.
struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Edges count as inside: with x 10 and width 20, both 10 and 30 are contained, so two
    // adjoining rectangles share the points on their border.
    bool containsPoint(const Vec2& p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rectangles that merely touch intersect: a maxX of 10 against a minX of 10 is not less, so no
    // gap is found.
    bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
};

// Bytes from 0 to 255, where Color4F uses 1 as full; both start as opaque white.
struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    Color4B() = default;
    Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    Color4F() = default;
    Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// The default suits premultiplied colours: source 0.5 at alpha 0.5 over 1.0 gives 0.5 + 1.0 * (1 -
// 0.5) = 1.0.
struct BlendFunc {
    int source = 1;            // one
    int destination = 0x0303;  // one minus source alpha
    bool operator==(const BlendFunc& o) const { return source == o.source && destination == o.destination; }
};
constexpr int kBlendOne = 1;
constexpr int kBlendZero = 0;
constexpr int kBlendSrcAlpha = 0x0302;
constexpr int kBlendOneMinusSrcAlpha = 0x0303;

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: apply `other` first, then this.
    Affine concat(const Affine& t) const;
    Affine inverse() const;
    Rect applyToRect(const Rect& r) const;
};

}  // namespace eng
