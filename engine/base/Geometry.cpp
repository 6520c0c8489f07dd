/*
 * Composes, inverts and applies 2D affine transforms, each as a new value.
 */
#include "base/Geometry.h"

#include <algorithm>

namespace eng {

// Scaling by 2 concat a move by 5 gives tx = 2 * 5 + 0 = 10: the move is scaled too.
Affine Affine::concat(const Affine& t) const {
    Affine r;
    r.a = a * t.a + c * t.b;
    r.b = b * t.a + d * t.b;
    r.c = a * t.c + c * t.d;
    r.d = b * t.c + d * t.d;
    r.tx = a * t.tx + c * t.ty + tx;
    r.ty = b * t.tx + d * t.ty + ty;
    return r;
}

// A transform that flattens the plane (det 0) has no inverse and yields the identity.
Affine Affine::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return identity();
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// The upright box around the four moved corners, so a rotated rectangle gets a larger one.
Rect Affine::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
