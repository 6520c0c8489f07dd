#pragma once
// Paints a frame into one RGBA picture of the window's size through cairo.
// Nodes draw themselves in the scene's coordinates (origin bottom left, y up)
// while the tree is visited; the renderer keeps the world transform of the
// node being visited, the clips, and the groups that fade a subtree as one.
// Problems with one node or resource (a transform that is not finite, text
// that is not UTF-8, a picture that cannot be shown) draw nothing for it and
// are logged once. A node scaled to 0, or a picture or text shrunk thinner
// than a pixel, is simply not drawn. Should cairo still fail inside a frame,
// the failure is logged once and the next frame draws on a fresh context (and
// picture, when the picture itself failed). Main thread only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Geometry.h"

// cairo's own opaque types, spelled as cairo.h spells them, so this header need not include it.
typedef struct _cairo cairo_t;                  // NOLINT(bugprone-reserved-identifier)
typedef struct _cairo_surface cairo_surface_t;  // NOLINT(bugprone-reserved-identifier)

namespace eng {

// Straight RGBA pixels, top row first, made into a premultiplied cairo
// picture once; null for a size of 0 or over Renderer::kMaxTextureSide.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
SurfacePtr makeSurfaceFromRgba(const std::uint8_t* rgba, int width, int height);

// One picture part shown in a node's box.
struct ImageDraw {
    cairo_surface_t* surface = nullptr;
    Rect source;           // in picture pixels, top left origin
    Rect destination;      // in node units, bottom left origin
    bool rotated = false;  // stored turned by 90 degrees in its atlas
    bool flipX = false, flipY = false;
    bool smooth = true;
    // Samples only inside `source` (the parts of a nine-slice).
    bool isolated = false;
    Color3B tint;
    float alpha = 1;
};

// Lines of text laid out by the fixed metrics: line i fills a slot of its
// code points times `advance` wide and `lineHeight` high inside `box`.
struct TextDraw {
    std::vector<std::string> lines;
    float advance = 6;
    float lineHeight = 12;
    float fontPixels = 10;
    Size box;
    int hAlign = 1;  // 0 left, 1 centre, 2 right
    int vAlign = 0;  // 0 top, 1 centre, 2 bottom
    Color3B color;
    float alpha = 1;
    // Drawn under the glyphs, inside the same box.
    bool outline = false;
    Color3B outlineColor;
    float outlineSize = 0;
    bool shadow = false;
    Vec2 shadowOffset;  // y up, as in the scene
    float shadowOpacity = 0;
};

class PictureCache;

class Renderer {
public:
    static constexpr int kMaxTextureSide = 8192;
    // Placeholder pictures are made once per name and size and kept under
    // this many bytes (least recently used out); 0 paints each one afresh.
    static constexpr size_t kDefaultPlaceholderCacheBytes = size_t{32} << 20;
    // Text pictures are kept under this many bytes, least recently used out.
    static constexpr size_t kDefaultTextCacheBytes = size_t{16} << 20;
    // The limits for every renderer, applied from its next frame.
    static void setPlaceholderCacheLimit(size_t bytes);
    static size_t placeholderCacheLimit();
    static void setTextCacheLimit(size_t bytes);
    static size_t textCacheLimit();

    Renderer(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // A frame starts opaque black with no transform, clip or group. The black
    // is filled once, before the first painting that does not cover the whole
    // frame with opaque colour (a background that does saves the fill).
    void beginFrame();
    void endFrame();
    std::uint64_t framesDrawn() const { return m_frames; }

    // The node's own transform on top of its parent's. False when the result
    // is not finite; then nothing paints until the matching pop. A transform
    // that flattens the node (a scale of 0) paints nothing either, but is no
    // fault: shrinking and growing nodes pass through it.
    bool pushTransform(const Affine& nodeToParent);
    void popTransform();
    bool canPaint() const { return m_blocked == 0; }
    // Where the current node's origin lands in the frame (pixels, rows down).
    void origin(double& x, double& y) const;

    // --- what can be seen: the frame inside every clip around the node
    // Whether a box of the current node's space reaches into it.
    bool inView(const Rect& box) const;
    // Whether the clips around the current node leave nothing of the frame.
    bool nothingInView() const;
    // On by default; off, everything counts as in view (to compare frames).
    static void setCulling(bool on);
    // A child looked at before it is entered with pushTransform(childToHere):
    // where its origin would land, and whether a box of its space would reach
    // into the view (false too when the transform flattens it, true when it
    // is not finite), as origin() and inView() would tell once it is pushed.
    void childOrigin(const Affine& childToHere, double& x, double& y) const {
        // The same sums as pushTransform(), so the place is the same to the last bit.
        const Frame& p = m_stack.back();
        x = p.xx * childToHere.tx + p.xy * childToHere.ty + p.x0;
        y = p.yx * childToHere.tx + p.yy * childToHere.ty + p.y0;
    }
    bool childInView(const Affine& childToHere, const Rect& box) const {
        const Affine& t = childToHere;
        const Frame& p = m_stack.back();
        // Most children only move and scale, under a parent that does too:
        // they are told here, with the general test's own sums. Any value
        // that is not finite, or a scale near the least double, is left to it.
        if (!s_culling || t.b != 0 || t.c != 0 || p.xy != 0 || p.yx != 0) return childInViewTurned(t, box);
        const double xx = p.xx * t.a + p.xy * t.b, yy = p.yx * t.c + p.yy * t.d;
        const double x0 = p.xx * t.tx + p.xy * t.ty + p.x0, y0 = p.yx * t.tx + p.yy * t.ty + p.y0;
        const float right = box.origin.x + box.size.width, top = box.origin.y + box.size.height;
        const double left = xx * box.origin.x + x0, bottom = yy * box.origin.y + y0;
        const double rightX = xx * right + x0, topY = yy * top + y0;
        const double det = xx * yy;
        // The sum is finite only where each value is (or rarely, where it
        // overflows, left to the general test too).
        if (!std::isfinite(det + left + rightX + bottom + topY) ||
            !(det >= kLeastScale || det <= -kLeastScale))
            return childInViewTurned(t, box);
        const Bounds& c = m_clipBounds.back();
        if (!(c.x0 < c.x1 && c.y0 < c.y1)) return false;
        return std::max(left, rightX) + kViewMargin > c.x0 && std::min(left, rightX) - kViewMargin < c.x1 &&
               std::max(bottom, topY) + kViewMargin > c.y0 && std::min(bottom, topY) - kViewMargin < c.y1;
    }

    // A number for the view as the current node's space and clips make it:
    // never 0, the same in any frame for the same view and different for any
    // other, so a child's place in the view judged under one number holds
    // while the number and the child stay as they were.
    std::uint64_t viewToken() {
        const std::uint64_t token = m_stack.back().token;
        return token && m_tokensCulling == s_culling ? token : internView();
    }

    // Between these, when `snap` is set and the current node's transform only
    // moves it (no scale, turn or skew), its painting is shifted so `corner`
    // (node units) falls on a whole pixel: pictures are then copied rather
    // than filtered. Children pushed inside keep their exact places.
    void beginPlacement(bool snap, const Vec2& corner);
    void endPlacement();

    // Everything painted between these is composited at once with `alpha`.
    void beginGroup();
    void endGroup(float alpha);

    // Clips what follows to a rectangle or polygon of the current node.
    void pushClipRect(const Rect& rect);
    void pushClipPolygon(const std::vector<Vec2>& points);
    void popClip();

    // A stencil clip: the content painted after beginStencilClip shows only
    // where the stencil's alpha passes the threshold (or only where it does
    // not, inverted). `paintStencil` paints the stencil in the current node's
    // space. A threshold of 1 or more uses every painted stencil pixel.
    void beginStencilClip();
    void endStencilClip(const std::function<void()>& paintStencil, float alphaThreshold, bool inverted);

    // --- primitives, in the current node's space
    void fillRect(const Rect& rect, const Color4F& color);
    void drawImage(const ImageDraw& image);
    void drawText(const TextDraw& text);
    // Missing art: a flat fill coloured from the name, an outline and the
    // name's last path segment, painted once into a picture of its own and
    // then shown like any picture (pixel for pixel at a scale of 1).
    void drawPlaceholder(const std::string& name, const Size& size, float alpha);
    size_t placeholderCacheBytes() const;
    size_t placeholderCacheCount() const;
    size_t textCacheBytes() const;
    size_t textCacheCount() const;
    // Fills of the whole frame made so far (one a frame at most).
    std::uint64_t framesCleared() const { return m_clears; }
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& border);

    // Logs `line` the first time `key` is seen by this renderer.
    void logOnce(const std::string& key, const std::string& line);

    // --- the picture
    cairo_surface_t* surface() const { return m_surface.get(); }
    // A pixel of the last frame at scene coordinates (x right, y up from the
    // bottom row), un-premultiplied; transparent black outside.
    Color4B pixelAt(int x, int y) const;
    bool writePng(const std::string& path) const;

    static Color3B placeholderColor(const std::string& name);
    static bool isValidUtf8(const std::string& text);

private:
    void applyMatrix();
    // The frame's black fill, made before the first painting that needs it;
    // none when `cover` (a box of the current node's space painted opaque
    // next) hides the whole frame.
    void clearUnder(const Rect* cover = nullptr, bool coverAligned = true);
    // Whether a box of the current node's space would reach across at least
    // one pixel in every direction; thinner pictures are not drawn.
    bool coversAPixel(const Size& size) const;
    void remakeBrokenPicture();
    cairo_surface_t* textSurface(const TextDraw& text, int width, int height);
    // The placeholder's picture from the cache, made on a miss; null when the
    // cache is off or the picture would not fit in it.
    cairo_surface_t* placeholderPicture(const std::string& name, const Size& size);
    // Paints the placeholder with vector drawing in the current node's space;
    // `turned`, with hard edges and the name in a picture of its line only.
    void paintPlaceholder(const std::string& name, const Size& size, float alpha, bool turned);

    // How far outside its box a node's painting may still change a pixel:
    // antialiased edges and the shift onto whole pixels.
    static constexpr double kViewMargin = 1;
    // A world transform whose determinant is smaller than this may have an
    // inverse too large for a double.
    static constexpr double kLeastScale = 1e-300;
    static bool flattens(double xx, double yx, double xy, double yy);
    static inline bool s_culling = true;
    // The views numbered in this frame and the last; a view met again keeps its number.
    struct ViewKey {
        double frame[6];
        double clip[4];
        bool culling;
        bool operator==(const ViewKey& other) const;
    };
    struct ViewKeyHash {
        size_t operator()(const ViewKey& key) const;
    };
    std::unordered_map<ViewKey, std::uint64_t, ViewKeyHash> m_views, m_lastViews;
    std::uint64_t m_lastToken = 0;
    bool m_tokensCulling = true;  // culling as it was when the frames' numbers were given
    std::uint64_t internView();
    void forgetViewTokens();
    // childInView() for any transform.
    bool childInViewTurned(const Affine& childToHere, const Rect& box) const;

    int m_width;
    int m_height;
    SurfacePtr m_surface;
    cairo_t* m_cr = nullptr;
    struct Frame {
        double xx, yx, xy, yy, x0, y0;
        std::uint64_t token = 0;  // viewToken(), once asked for
    };
    std::vector<Frame> m_stack;
    // The device-space bounds of the clips in force, the frame first.
    struct Bounds {
        double x0, y0, x1, y1;
    };
    std::vector<Bounds> m_clipBounds;
    static Frame enter(const Frame& parent, const Affine& t);
    static Bounds deviceBounds(const Frame& f, const Rect& box);
    Bounds deviceBounds(const Rect& box) const { return deviceBounds(m_stack.back(), box); }
    // Whether device bounds reach into the innermost clip, with the margin.
    bool reachesView(const Bounds& b) const;
    // `clip` cut down to a box of the current node's space.
    Bounds narrowed(const Bounds& clip, const Rect& box) const;
    int m_blocked = 0;
    int m_groups = 0;  // groups and stencils open: painting goes elsewhere
    bool m_cleared = false;
    std::uint64_t m_clears = 0;
    std::vector<int> m_stencilDepth;
    std::uint64_t m_frames = 0;
    std::unique_ptr<PictureCache> m_texts;
    SurfacePtr m_looseText;  // a text picture too large to keep, until the next
    std::unique_ptr<PictureCache> m_placeholders;
    std::string m_key, m_textKey;  // reused for cache look-ups
    TextDraw m_placeholderText;
    bool m_hardEdges = false;  // a turned placeholder's name: the nearest pixel
    std::unordered_set<std::string> m_logged;
};

}  // namespace eng
