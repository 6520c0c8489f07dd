/*
 * Paints frames of a y-up scene into an ARGB32 cairo picture. Between beginFrame and endFrame,
 * callers push transforms, clips and groups, draw, and pop in reverse order; m_stack holds the
 * accumulated transforms, m_clipBounds a box around each clip, and m_blocked counts the levels
 * under which nothing is painted. The frame's black is put off until something needs it, so a
 * drawing that covers the frame can take its place. Texts and placeholders are made once as
 * pictures and kept in byte-limited caches.
 */
#include "render/Renderer.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "base/Utf8.h"
#include "render/PictureCache.h"

namespace eng {

namespace {

// Shared by all renderers; a renderer takes over a changed limit at its next beginFrame, not at
// once.
size_t g_placeholderCacheLimit = Renderer::kDefaultPlaceholderCacheBytes;
size_t g_textCacheLimit = Renderer::kDefaultTextCacheBytes;

// Counts whole rows as cairo lays them out: 100 by 40 pixels are 400 bytes a row, 16000 in all.
// RGB24 pictures also take four bytes a pixel, so the figure holds for them too.
size_t pictureBytes(int width, int height) {
    return static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) *
           static_cast<size_t>(height);
}

// Copies the value's memory as it lies, so it suits only plain types without padding: stray
// padding bytes would make equal values give different keys.
template <typename T>
void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool finite(const Affine& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

void setColor(cairo_t* cr, const Color4F& c, float alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// Maps the picture rectangle `src` (y down) onto `dst` (y up) in the current space.
void mapSourceToDestination(cairo_t* cr, const ImageDraw& d) {
    const Rect& dst = d.destination;
    const Rect& src = d.source;
    // The origin goes to the destination's top left corner and the negative y scale makes the rows
    // run down. For a 10 by 20 source and a 20 by 40 destination at (5, 5), source (0, 0) lands on
    // (5, 45) and (10, 20) on (25, 5).
    cairo_translate(cr, dst.origin.x, dst.origin.y + dst.size.height);
    cairo_scale(cr, dst.size.width / src.size.width, -dst.size.height / src.size.height);
    // A flip turns x into width - x, so the picture is mirrored within the same box instead of
    // landing beside it.
    if (d.flipX) {
        cairo_translate(cr, src.size.width, 0);
        cairo_scale(cr, -1, 1);
    }
    if (d.flipY) {
        cairo_translate(cr, 0, src.size.height);
        cairo_scale(cr, 1, -1);
    }
}

// The atlas holds a rotated part turned a quarter clockwise: h wide, w high.
// The turn is exact, so cairo and pixman still see axis-aligned boxes.
void turnForAtlas(cairo_t* cr, const ImageDraw& d) {
    // Together the two steps send atlas point (x, y) to (y, h - x), h being the source height. A
    // part shown 30 wide and 10 high lies in the atlas 10 wide and 30 high: its (0, 0) goes to (0,
    // 10) and its (10, 30) to (30, 0).
    cairo_translate(cr, 0, d.source.size.height);
    cairo_matrix_t quarter;
    cairo_matrix_init(&quarter, 0, -1, 1, 0, 0, 0);
    cairo_transform(cr, &quarter);
}

}  // namespace

void SurfaceDeleter::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

SurfacePtr makeSurfaceFromRgba(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > Renderer::kMaxTextureSide ||
        height > Renderer::kMaxTextureSide)
        return nullptr;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // cairo hands back a surface object even when it fails, so the failure shows in the status and
    // not as a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, or
    // it may go on using what it knew of the old ones.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        const std::uint8_t* in = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            // ARGB32 holds colours already multiplied by alpha, and the 127 rounds to the nearest
            // value: 100 at alpha 150 gives 15127 / 255 = 59, where plain division gives 58.
            const std::uint32_t r = (in[0] * a + 127) / 255;
            const std::uint32_t g = (in[1] * a + 127) / 255;
            const std::uint32_t b = (in[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The surface is created from m_width and m_height, and members are initialised in the order they
// are declared, so those two have to stay declared before m_surface.
Renderer::Renderer(int width, int height)
    : m_width(std::clamp(width, 1, kMaxTextureSide)),
      m_height(std::clamp(height, 1, kMaxTextureSide)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height)),
      m_texts(std::make_unique<PictureCache>(g_textCacheLimit)),
      m_placeholders(std::make_unique<PictureCache>(g_placeholderCacheLimit)) {
    // beginFrame destroys the context it finds, so one has to exist first. The empty frame then
    // leaves a black picture and the bottom entries of the transform and clip stacks, and the
    // count goes back to 0 so that it does not show.
    m_cr = cairo_create(m_surface.get());
    beginFrame();
    endFrame();
    m_frames = 0;
}

Renderer::~Renderer() {
    cairo_destroy(m_cr);
}

void Renderer::setPlaceholderCacheLimit(size_t bytes) {
    g_placeholderCacheLimit = bytes;
}

size_t Renderer::placeholderCacheLimit() {
    return g_placeholderCacheLimit;
}

void Renderer::setTextCacheLimit(size_t bytes) {
    g_textCacheLimit = bytes;
}

size_t Renderer::textCacheLimit() {
    return g_textCacheLimit;
}

size_t Renderer::textCacheBytes() const {
    return m_texts->bytes();
}

size_t Renderer::textCacheCount() const {
    return m_texts->count();
}

size_t Renderer::placeholderCacheBytes() const {
    return m_placeholders->bytes();
}

size_t Renderer::placeholderCacheCount() const {
    return m_placeholders->count();
}

void Renderer::beginFrame() {
    // A lowered limit drops the least recently used pictures here, before the frame draws with
    // them.
    if (m_placeholders->limit() != g_placeholderCacheLimit) m_placeholders->setLimit(g_placeholderCacheLimit);
    if (m_texts->limit() != g_textCacheLimit) m_texts->setLimit(g_textCacheLimit);
    // Whatever a broken frame left open is closed here.
    while (!m_stencilDepth.empty()) {
        cairo_pattern_destroy(cairo_pop_group(m_cr));
        m_stencilDepth.pop_back();
    }
    // A fresh context carries no clip, matrix or saved state over from the last frame. The old
    // pixels stay in the surface until clearUnder or a covering drawing replaces them.
    cairo_destroy(m_cr);
    m_cr = cairo_create(m_surface.get());
    m_cleared = false;
    m_groups = 0;
    m_stack.clear();
    // Numbers live for two frames: a view still seen keeps its own.
    m_lastViews.swap(m_views);
    // After the swap m_lastViews holds the numbers of the frame before. A view that goes a whole
    // frame without being asked for gets a new number when it comes back.
    m_views.clear();
    // The scene's y axis points up; the picture's rows go down.
    m_stack.push_back(Frame{1, 0, 0, -1, 0, static_cast<double>(m_height)});
    // popTransform, endPlacement and popClip leave the bottom entry in place, so back() has
    // something to return throughout a frame. In a picture 480 high, scene y 0 lies at row 480 and
    // y 480 at row 0.
    m_clipBounds.assign(1, Bounds{0, 0, static_cast<double>(m_width), static_cast<double>(m_height)});
    m_blocked = 0;
}

// Settles the frame's black once, just before the first thing that would show it. A caller passes
// `cover` only for an opaque box that it paints right afterwards; when that box hides the whole
// frame, the black is left out, yet m_cleared is set all the same because the box takes its place.
void Renderer::clearUnder(const Rect* cover, bool coverAligned) {
    if (m_cleared) return;
    m_cleared = true;
    // Inside a group the cover would go into the group's picture, and inside a clip it would reach
    // only part of the frame, so neither can replace the black.
    if (cover && coverAligned && m_groups == 0 && m_clipBounds.size() == 1 && canPaint()) {
        const Frame& f = m_stack.back();
        const Bounds b = deviceBounds(*cover);
        // The bounds of a turned box can span the frame while its slanted sides leave corners
        // bare, so only a box on the frame's axes counts.
        if (f.yx == 0 && f.xy == 0 && b.x0 <= 0 && b.y0 <= 0 && b.x1 >= m_width && b.y1 >= m_height) return;
    }
    // Clip and matrix are set aside for the paint and the SOURCE operator overwrites instead of
    // blending, so the last frame is wiped everywhere; the restore brings the caller's state back.
    cairo_save(m_cr);
    cairo_reset_clip(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    ++m_clears;
}

void Renderer::endFrame() {
    // Without this, a frame in which nothing was drawn would still show the picture of the frame
    // before.
    clearUnder();
    cairo_surface_flush(m_surface.get());
    remakeBrokenPicture();
    ++m_frames;
}

void Renderer::remakeBrokenPicture() {
    // cairo keeps an error for good: a context draws nothing more in its
    // frame, a surface nothing in any frame after.
    cairo_status_t status = cairo_status(m_cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(m_surface.get());
    if (status == CAIRO_STATUS_SUCCESS) return;
    cairo_destroy(m_cr);
    m_cr = cairo_create(m_surface.get());
    // The open groups went with the old context. If their entries stayed, the next beginFrame
    // would pop groups that the new context never opened.
    m_stencilDepth.clear();
    m_groups = 0;
    // A surface that a new context cannot draw on is made anew.
    const bool surfaceBroken = cairo_status(m_cr) != CAIRO_STATUS_SUCCESS;
    if (surfaceBroken) {
        cairo_destroy(m_cr);
        m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height));
        m_cr = cairo_create(m_surface.get());
        // A new image surface starts transparent, so it is painted black to look like an empty
        // frame.
        cairo_set_source_rgb(m_cr, 0, 0, 0);
        cairo_paint(m_cr);
        cairo_surface_flush(m_surface.get());
    }
    const std::string reason = cairo_status_to_string(status);
    // m_frames goes up only after this call, so one is added to name the frame being ended.
    const std::string frame = std::to_string(m_frames + 1);
    // Keyed by the reason alone, so a failure that comes back in every frame is logged the first
    // time only.
    logOnce("broken:" + reason, surfaceBroken ? "Renderer: the picture failed in frame " + frame + " (" +
                                                    reason + "), drawing goes on in a new one"
                                              : "Renderer: drawing failed in frame " + frame + " (" + reason +
                                                    "), the next frame starts afresh");
}

// A world transform that flattens the plane (a scale of 0) or whose inverse
// does not fit a double has nothing to show; cairo would put the context
// into an error for the rest of the frame.
bool Renderer::flattens(double xx, double yx, double xy, double yy) {
    // Scales of 1e-200 both ways multiply to 1e-400, which underflows to 0, so such a transform is
    // caught by the test for zero too.
    const double det = xx * yy - yx * xy;
    if (!std::isfinite(det) || det == 0) return true;
    // Only a determinant near the least double has an inverse too large;
    // the division is left to those few.
    return std::abs(det) < kLeastScale && !std::isfinite(1 / det);
}

// Applies `t` first and the parent `p` after it. Under the bottom frame of a picture 100 high, a
// move by (10, 20) gives x0 = 10 and y0 = 100 - 20 = 80.
inline Renderer::Frame Renderer::enter(const Frame& p, const Affine& t) {
    Frame f;
    f.xx = p.xx * t.a + p.xy * t.b;
    f.yx = p.yx * t.a + p.yy * t.b;
    f.xy = p.xx * t.c + p.xy * t.d;
    f.yy = p.yx * t.c + p.yy * t.d;
    f.x0 = p.xx * t.tx + p.xy * t.ty + p.x0;
    f.y0 = p.yx * t.tx + p.yy * t.ty + p.y0;
    return f;
}

// Pushes a level even when it returns false, so each call needs its popTransform. Once a level is
// blocked, every push below it adds one to m_blocked and every pop takes one off: a push with
// scale 0 makes it 1, a child 2, and the two pops bring it back to 0 just as the flattened level
// goes.
bool Renderer::pushTransform(const Affine& t) {
    const Frame f = enter(m_stack.back(), t);
    m_stack.push_back(f);
    const bool ok = finite(t);
    if (!ok || m_blocked || flattens(f.xx, f.yx, f.xy, f.yy)) ++m_blocked;
    return ok;
}

namespace {

// memcpy reads a double's bits without breaking the aliasing rules. Compared as bits, a NaN equals
// itself, so a key holding one can be found again in the map.
std::uint64_t bitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace

bool Renderer::ViewKey::operator==(const ViewKey& other) const {
    for (int i = 0; i < 6; ++i) {
        if (bitsOf(frame[i]) != bitsOf(other.frame[i])) return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (bitsOf(clip[i]) != bitsOf(other.clip[i])) return false;
    }
    return culling == other.culling;
}

// Mixes the same bits that operator== compares, as equal keys must hash alike; a new field in
// ViewKey has to go into both. The shift brings high bits down, since a multiplication carries
// changes only upward.
size_t Renderer::ViewKeyHash::operator()(const ViewKey& key) const {
    std::uint64_t h = key.culling ? 0x9e3779b97f4a7c15ULL : 0;
    auto mix = [&h](double v) {
        h = (h ^ bitsOf(v)) * 0x100000001b3ULL;
        h ^= h >> 29;
    };
    for (double v : key.frame) mix(v);
    for (double v : key.clip) mix(v);
    return static_cast<size_t>(h);
}

// Gives the current transform and clip box a number that stays the same while the view does,
// looking first among this frame's views, then among the last frame's, and counting up only for a
// view found in neither. The number is also left in the frame's token.
std::uint64_t Renderer::internView() {
    // Compared bit for bit: a view whose numbers differ in any way, even a
    // zero's sign, is another view.
    if (m_tokensCulling != s_culling) {
        forgetViewTokens();
        m_tokensCulling = s_culling;
    }
    Frame& f = m_stack.back();
    const Bounds& c = m_clipBounds.back();
    const ViewKey key{{f.xx, f.yx, f.xy, f.yy, f.x0, f.y0}, {c.x0, c.y0, c.x1, c.y1}, s_culling};
    auto it = m_views.find(key);
    if (it == m_views.end()) {
        // Copying the old number into this frame's map is what keeps it alive: a view asked for in
        // each frame keeps its number for good.
        auto last = m_lastViews.find(key);
        it = m_views.emplace(key, last != m_lastViews.end() ? last->second : ++m_lastToken).first;
    }
    f.token = it->second;
    return f.token;
}

// A view includes its clip, so a pushed or popped clip makes the numbers of all stacked transforms
// out of date; 0 marks them as having none.
void Renderer::forgetViewTokens() {
    for (Frame& f : m_stack) f.token = 0;
}

void Renderer::popTransform() {
    // The bottom transform from beginFrame stays, so one pop too many does no harm to the stack.
    if (m_stack.size() <= 1) return;
    m_stack.pop_back();
    if (m_blocked) --m_blocked;
}

bool Renderer::coversAPixel(const Size& size) const {
    // The box's sides in the frame's pixels; the thinnest extent of the
    // parallelogram they span is its area over its longer side.
    const Frame& f = m_stack.back();
    const double ux = f.xx * size.width, uy = f.yx * size.width;
    const double vx = f.xy * size.height, vy = f.yy * size.height;
    // At unit scale a box of 100 by 0.5 has area 50 and longer side 100, so it is under a pixel
    // thin and fails; 100 by 1 just passes.
    const double area = std::abs(ux * vy - uy * vx);
    const double longer = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
    return std::isfinite(area) && area >= longer;
}

// Sets the matrix outright instead of adding to it, so whatever an earlier drawing left there does
// not matter. It has to come before the path is laid, because cairo maps points as they are added.
void Renderer::applyMatrix() {
    const Frame& f = m_stack.back();
    cairo_matrix_t m;
    cairo_matrix_init(&m, f.xx, f.yx, f.xy, f.yy, f.x0, f.y0);
    cairo_set_matrix(m_cr, &m);
}

void Renderer::origin(double& x, double& y) const {
    x = m_stack.back().x0;
    y = m_stack.back().y0;
}

// Maps all four corners, since a turn can make any of them the outermost: a 10 by 10 box turned by
// 45 degrees is about 14.1 wide. A NaN corner loses its comparisons, so a box with nothing but NaN
// keeps the starting infinities, which reachesView and narrowed recognise.
inline Renderer::Bounds Renderer::deviceBounds(const Frame& f, const Rect& box) {
    const double xs[2] = {box.origin.x, box.origin.x + box.size.width};
    const double ys[2] = {box.origin.y, box.origin.y + box.size.height};
    Bounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (double x : xs) {
        for (double y : ys) {
            const double dx = f.xx * x + f.xy * y + f.x0, dy = f.yx * x + f.yy * y + f.y0;
            b.x0 = std::min(b.x0, dx);
            b.y0 = std::min(b.y0, dy);
            b.x1 = std::max(b.x1, dx);
            b.y1 = std::max(b.y1, dy);
        }
    }
    return b;
}

void Renderer::setCulling(bool on) {
    s_culling = on;
}

bool Renderer::nothingInView() const {
    if (!s_culling) return false;
    const Bounds& c = m_clipBounds.back();
    // Clips that do not overlap leave a left edge beyond the right one, which counts as empty here
    // like a clip of no width.
    return !(c.x0 < c.x1 && c.y0 < c.y1);
}

inline bool Renderer::reachesView(const Bounds& b) const {
    // A box that is not finite is left to the painting to refuse.
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1))
        return true;
    // The box is widened by kViewMargin on each side, so something just outside the clip still
    // counts as reaching it.
    const Bounds& c = m_clipBounds.back();
    return b.x1 + kViewMargin > c.x0 && b.x0 - kViewMargin < c.x1 && b.y1 + kViewMargin > c.y0 &&
           b.y0 - kViewMargin < c.y1;
}

// Answers true when in doubt, with culling off or a box that is not finite, so that a caller skips
// only what lies outside the clip's box.
bool Renderer::inView(const Rect& box) const {
    if (!s_culling) return true;
    if (nothingInView()) return false;
    return reachesView(deviceBounds(box));
}

// Works out the frame that pushTransform would make, without pushing it. A transform that is not
// finite gives true, which leaves the refusal to pushTransform.
bool Renderer::childInViewTurned(const Affine& t, const Rect& box) const {
    if (!s_culling || !finite(t)) return true;
    if (nothingInView()) return false;
    const Frame f = enter(m_stack.back(), t);
    // Pushed, a flattened child would paint nothing.
    if (flattens(f.xx, f.yx, f.xy, f.yy)) return false;
    const double left = box.origin.x, right = box.origin.x + box.size.width;
    const double bottom = box.origin.y, top = box.origin.y + box.size.height;
    if (f.xy == 0 && f.yx == 0 && std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) &&
        std::isfinite(top)) {
        // Not turned: two corners give the same bounds as four.
        const double x0 = f.xx * left + f.x0, x1 = f.xx * right + f.x0;
        const double y0 = f.yy * bottom + f.y0, y1 = f.yy * top + f.y0;
        return reachesView(Bounds{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
    return reachesView(deviceBounds(f, box));
}

Renderer::Bounds Renderer::narrowed(const Bounds& clip, const Rect& box) const {
    // A clip turned off the frame's axes is bounded by its box, which is no smaller.
    const Bounds b = deviceBounds(box);
    // With no usable box the outer bounds stand: larger than the real clip perhaps, which costs
    // some drawing but hides nothing.
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1))
        return clip;
    // The overlap of both boxes. A clip from 0 to 10 and a box from 20 to 30 give 20 to 10, which
    // nothingInView reads as empty.
    return Bounds{std::max(clip.x0, b.x0), std::max(clip.y0, b.y0), std::min(clip.x1, b.x1),
                  std::min(clip.y1, b.y1)};
}

// Pushes a copy of the frame, shifted so that `corner` falls on a whole pixel when the frame is
// neither scaled nor turned. With x0 at 10.3 and a corner at 0.4, the corner lies at 10.7 and
// moves to 11, so x0 becomes 10.6. m_blocked is not touched, so the level has to be closed with
// endPlacement and not popTransform, which would count m_blocked down.
void Renderer::beginPlacement(bool snap, const Vec2& corner) {
    Frame f = m_stack.back();
    f.token = 0;
    if (snap && f.xx == 1 && f.yx == 0 && f.xy == 0 && f.yy == -1) {
        const double x = f.x0 + corner.x, y = f.y0 - corner.y;
        f.x0 += std::floor(x + 0.5) - x;
        f.y0 += std::floor(y + 0.5) - y;
    }
    m_stack.push_back(f);
}

void Renderer::endPlacement() {
    if (m_stack.size() > 1) m_stack.pop_back();
}

void Renderer::beginGroup() {
    // The black has to be in the picture itself before the group opens; painted inside, it would
    // become part of the group and fade with it.
    clearUnder();
    ++m_groups;
    cairo_push_group(m_cr);
}

// The group is painted as one picture, so overlapping children fade together instead of showing
// through one another. The alpha is held between 0 and 1.
void Renderer::endGroup(float alpha) {
    if (m_groups > 0) --m_groups;
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, std::clamp(alpha, 0.0f, 1.0f));
}

void Renderer::pushClipRect(const Rect& rect) {
    clearUnder();
    // Saved even on a blocked level, where the clip itself is left out, because popClip restores
    // in either case.
    cairo_save(m_cr);
    Bounds c = m_clipBounds.back();
    if (canPaint()) {
        applyMatrix();
        cairo_rectangle(m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(m_cr);
        c = narrowed(c, rect);
    }
    m_clipBounds.push_back(c);
    forgetViewTokens();
}

void Renderer::pushClipPolygon(const std::vector<Vec2>& points) {
    clearUnder();
    cairo_save(m_cr);
    Bounds c = m_clipBounds.back();
    if (canPaint()) {
        applyMatrix();
        // On an empty path cairo takes the first line_to as a move_to. With no points at all the
        // empty path clips everything away, while the bounds stay those of the outer clip.
        for (const Vec2& p : points) cairo_line_to(m_cr, p.x, p.y);
        cairo_clip(m_cr);
        if (!points.empty()) {
            float left = points[0].x, right = left, bottom = points[0].y, top = bottom;
            for (const Vec2& p : points) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                bottom = std::min(bottom, p.y);
                top = std::max(top, p.y);
            }
            c = narrowed(c, Rect(left, bottom, right - left, top - bottom));
        }
    }
    m_clipBounds.push_back(c);
    forgetViewTokens();
}

// Needs a clip pushed before it: a cairo_restore without its save puts the context into an error.
void Renderer::popClip() {
    cairo_restore(m_cr);
    if (m_clipBounds.size() > 1) m_clipBounds.pop_back();
    forgetViewTokens();
}

// The content is gathered in a group, since its mask is known only at endStencilClip.
// m_stencilDepth gets one entry for each open stencil, so that beginFrame can close those left
// over.
void Renderer::beginStencilClip() {
    clearUnder();
    ++m_groups;
    cairo_push_group(m_cr);
    m_stencilDepth.push_back(1);
}

// Takes the gathered content off, paints the stencil apart from it, turns the stencil's alpha into
// a mask of 0 or 255, and paints the content through that mask.
void Renderer::endStencilClip(const std::function<void()>& paintStencil, float alphaThreshold,
                              bool inverted) {
    if (m_stencilDepth.empty()) return;
    m_stencilDepth.pop_back();
    if (m_groups > 0) --m_groups;
    cairo_pattern_t* content = cairo_pop_group(m_cr);

    // The stencil is painted into a picture of its own with the same transforms.
    SurfacePtr stencil(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height));
    // With m_cr pointing at the stencil's context, the ordinary drawing functions called by
    // paintStencil land there, while m_stack still gives their place. m_cleared was set at
    // beginStencilClip, so no black gets into the stencil.
    cairo_t* outer = m_cr;
    m_cr = cairo_create(stencil.get());
    if (paintStencil) paintStencil();
    cairo_destroy(m_cr);
    m_cr = outer;
    cairo_surface_flush(stencil.get());

    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height));
    cairo_surface_flush(mask.get());
    const unsigned char* in = cairo_image_surface_get_data(stencil.get());
    unsigned char* out = cairo_image_surface_get_data(mask.get());
    const int inStride = cairo_image_surface_get_stride(stencil.get());
    const int outStride = cairo_image_surface_get_stride(mask.get());
    // No alpha is above 255, so a threshold of 1 or more would shut everything out; there any
    // alpha above 0 passes instead. Below 1, a threshold of 0.5 gives a limit of 127.5: alpha 128
    // passes and 127 does not. A negative threshold works like 0.
    const bool whole = alphaThreshold >= 1;
    const float limit = std::max(0.0f, alphaThreshold) * 255.0f;
    for (int y = 0; y < m_height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(in + static_cast<size_t>(y) * inStride);
        unsigned char* o = out + static_cast<size_t>(y) * outStride;
        for (int x = 0; x < m_width; ++x) {
            const float a = static_cast<float>(row[x] >> 24);
            bool pass = whole ? a > 0 : a > limit;
            // Comparing with `inverted` swaps the outcome, so an inverted stencil shows the
            // content where the alpha failed.
            o[x] = (pass != inverted) ? 255 : 0;
        }
    }
    cairo_surface_mark_dirty(mask.get());

    cairo_save(m_cr);
    // cairo ties a source to the matrix in force when it is set, so the content keeps the place it
    // was popped in, while the mask, set after the identity matrix, lies pixel for pixel on the
    // frame.
    cairo_set_source(m_cr, content);
    cairo_identity_matrix(m_cr);
    cairo_mask_surface(m_cr, mask.get(), 0, 0);
    cairo_restore(m_cr);
    cairo_pattern_destroy(content);
}

void Renderer::fillRect(const Rect& rect, const Color4F& color) {
    if (!canPaint()) return;
    if (color.a >= 1)
        clearUnder(&rect);
    else
        clearUnder();
    applyMatrix();
    setColor(m_cr, color);
    cairo_rectangle(m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(m_cr);
}

void Renderer::drawImage(const ImageDraw& d) {
    if (!canPaint() || !d.surface || d.alpha <= 0) return;
    if (d.source.size.width <= 0 || d.source.size.height <= 0) return;
    // Sampling a picture shrunk below a pixel overflows pixman's fixed-point
    // transform, and cairo then marks the whole target surface out of memory.
    if (!coversAPixel(d.destination.size)) return;
    clearUnder();
    applyMatrix();
    // A tinted image is put together in a group: the multiply and the alpha cut below would
    // otherwise work on whatever the frame already holds behind it. The clip keeps the group to
    // the destination box.
    const bool tinted = d.tint != Color3B();
    if (tinted) {
        // Multiply by the tint, then keep the picture's own alpha.
        cairo_save(m_cr);
        const Rect& dst = d.destination;
        cairo_rectangle(m_cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
        cairo_clip(m_cr);
        cairo_push_group(m_cr);
    }
    cairo_save(m_cr);
    mapSourceToDestination(m_cr, d);
    // The part's size as it lies in the surface, where a rotated part has its sides swapped.
    const double partW = d.rotated ? d.source.size.height : d.source.size.width;
    const double partH = d.rotated ? d.source.size.width : d.source.size.height;
    // A part of a larger picture is sampled on its own, so scaling does not
    // blend in its neighbours; the edges repeat instead of fading out.
    SurfacePtr part;
    cairo_surface_t* source = d.surface;
    // Shifts the whole surface so that the part's corner comes to (0, 0). A surface made for the
    // part alone starts there already, so its shift is 0.
    double sourceX = -d.source.origin.x, sourceY = -d.source.origin.y;
    if (d.isolated) {
        part.reset(cairo_surface_create_for_rectangle(d.surface, d.source.origin.x, d.source.origin.y, partW,
                                                      partH));
        source = part.get();
        sourceX = sourceY = 0;
    }
    // The path is laid before the atlas turn, on the destination's own axes.
    cairo_rectangle(m_cr, 0, 0, d.source.size.width, d.source.size.height);
    if (d.rotated) turnForAtlas(m_cr, d);
    cairo_set_source_surface(m_cr, source, sourceX, sourceY);
    cairo_pattern_set_filter(cairo_get_source(m_cr), d.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    // A fill takes no alpha, so a faded image is clipped and painted instead. A tinted one is
    // filled at full strength here, because its alpha is applied when the group is painted; using
    // it twice would fade it twice.
    if (d.alpha >= 1 || tinted) {
        cairo_fill(m_cr);
    } else {
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, d.alpha);
    }
    if (tinted) {
        // After the atlas turn the axes are those of the surface, hence partW and partH. The
        // multiply takes an opaque 200 with a tint of 128 to about 100, but it also makes clear
        // pixels opaque with the tint; DEST_IN with the picture as source then cuts the result
        // back to the picture's alpha.
        cairo_rectangle(m_cr, 0, 0, partW, partH);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(m_cr, d.tint.r / 255.0, d.tint.g / 255.0, d.tint.b / 255.0);
        cairo_fill_preserve(m_cr);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(m_cr, source, sourceX, sourceY);
        cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
        cairo_fill(m_cr);
    }
    cairo_restore(m_cr);
    if (tinted) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, std::min(1.0f, d.alpha));
        cairo_restore(m_cr);
    }
}

bool Renderer::isValidUtf8(const std::string& text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) &&
           text.find('\0') == std::string::npos;
}

// Returns a borrowed picture of the text, from the cache or newly made, or null on failure. The
// key holds what shapes the pixels, so a new TextDraw field that changes them has to be added to
// it. Alpha is left out: drawText applies it while painting, so a fading label keeps one entry.
cairo_surface_t* Renderer::textSurface(const TextDraw& t, int width, int height) {
    // The key is the drawing's own bytes, built in a string kept for it, so
    // a label shown again allocates nothing.
    m_textKey.clear();
    for (const std::string& line : t.lines) {
        // The length before each line keeps the lines apart: "ab", "c" and "a", "bc" would
        // otherwise give the same bytes.
        appendBytes(m_textKey, line.size());
        m_textKey += line;
    }
    m_textKey.push_back('\0');
    appendBytes(m_textKey, t.advance);
    appendBytes(m_textKey, t.lineHeight);
    appendBytes(m_textKey, t.fontPixels);
    appendBytes(m_textKey, width);
    appendBytes(m_textKey, height);
    appendBytes(m_textKey, t.hAlign);
    appendBytes(m_textKey, t.vAlign);
    const std::uint8_t colour[3] = {t.color.r, t.color.g, t.color.b};
    appendBytes(m_textKey, colour);
    // Outline and shadow fields count only when switched on, so a changed colour of an unused
    // outline makes no second picture. The letters keep an outline's bytes from being taken for a
    // shadow's.
    if (t.outline) {
        const std::uint8_t outline[3] = {t.outlineColor.r, t.outlineColor.g, t.outlineColor.b};
        m_textKey.push_back('o');
        appendBytes(m_textKey, t.outlineSize);
        appendBytes(m_textKey, outline);
    }
    if (t.shadow) {
        m_textKey.push_back('s');
        appendBytes(m_textKey, t.shadowOffset.x);
        appendBytes(m_textKey, t.shadowOffset.y);
        appendBytes(m_textKey, t.shadowOpacity);
    }
    if (cairo_surface_t* kept = m_texts->find(m_textKey)) return kept;

    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(font, std::max(1.0f, t.fontPixels) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    cairo_set_source_rgb(cr, t.color.r / 255.0, t.color.g / 255.0, t.color.b / 255.0);

    // Three lines of 20 in a height of 100 make a block of 60, which starts at 0, at 20 when
    // vAlign is 1 and at 40 when it is 2. A block taller than the picture starts above it when
    // centred and is cut at both ends.
    const double block = t.lines.size() * t.lineHeight;
    double top = 0;
    if (t.vAlign == 1) top = (height - block) / 2;
    if (t.vAlign == 2) top = height - block;
    for (size_t i = 0; i < t.lines.size(); ++i) {
        const std::string& line = t.lines[i];
        if (line.empty()) continue;
        // A line's width is set by its code points, not by the font: 10 code points at an advance
        // of 8 get a slot of 80.
        const double slot = utf8::codePoints(line) * t.advance;
        double left = 0;
        if (t.hAlign == 1) left = (width - slot) / 2;
        if (t.hAlign == 2) left = width - slot;
        pango_layout_set_text(layout, line.data(), static_cast<int>(line.size()));
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        // Text wider than its slot is squeezed to fit, 100 into 80 with sx = 0.8. Narrower text
        // keeps its width and is centred, so 60 starts 10 into the slot.
        const double sx = (w > slot && w > 0) ? slot / w : 1.0;
        cairo_save(cr);
        // The clip also holds for shadow and outline, so what they add beyond the slot or the
        // line's height is cut off.
        cairo_rectangle(cr, left, top + i * t.lineHeight, slot, t.lineHeight);
        cairo_clip(cr);
        cairo_translate(cr, left + (slot - w * sx) / 2, top + i * t.lineHeight + (t.lineHeight - h) / 2);
        cairo_scale(cr, sx, 1);
        if (t.shadow && t.shadowOpacity > 0) {
            cairo_save(cr);
            // The move happens inside the squeezed space, so x is divided by sx to come out in
            // pixels: an offset of 4 at 0.8 becomes 5, which shows as 4. The y is negated because
            // a positive offset points up and rows run down.
            cairo_translate(cr, t.shadowOffset.x / sx, -t.shadowOffset.y);
            cairo_set_source_rgba(cr, 0, 0, 0, std::min(1.0f, t.shadowOpacity));
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        }
        if (t.outline && t.outlineSize > 0) {
            cairo_save(cr);
            pango_cairo_layout_path(cr, layout);
            cairo_set_source_rgb(cr, t.outlineColor.r / 255.0, t.outlineColor.g / 255.0,
                                 t.outlineColor.b / 255.0);
            // Half of a stroke falls inside the letters and is covered by the text painted after
            // it, so twice the size leaves outlineSize showing outside. Drawn after the text, the
            // stroke would eat into the letters.
            cairo_set_line_width(cr, t.outlineSize * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // A picture too large for the cache is shown once and made again next time.
    const size_t bytes = pictureBytes(width, height);
    // insert would destroy a picture over the limit and return null. m_looseText keeps it instead,
    // until the next such text replaces it, so the pointer is good only up to then.
    if (bytes > m_texts->limit()) {
        m_looseText = std::move(surface);
        return m_looseText.get();
    }
    return m_texts->insert(m_textKey, std::move(surface), bytes);
}

void Renderer::drawText(const TextDraw& t) {
    if (!canPaint() || t.alpha <= 0 || t.lines.empty()) return;
    const int width = static_cast<int>(std::ceil(t.box.width));
    const int height = static_cast<int>(std::ceil(t.box.height));
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) return;
    if (!coversAPixel(t.box)) return;
    // Checked before textSurface, so that Pango gets only valid text. One bad line keeps the whole
    // text from being drawn, and it is logged once for each different text.
    for (const std::string& line : t.lines) {
        if (!isValidUtf8(line)) {
            std::string shown;
            for (const std::string& l : t.lines) shown += l;
            logOnce("utf8:" + shown, "Renderer: text is not UTF-8, not drawn");
            return;
        }
    }
    cairo_surface_t* surface = textSurface(t, width, height);
    if (!surface) return;
    clearUnder();
    applyMatrix();
    cairo_save(m_cr);
    cairo_translate(m_cr, 0, t.box.height);
    cairo_scale(m_cr, 1, -1);
    cairo_set_source_surface(m_cr, surface, 0, 0);
    const Frame& f = m_stack.back();
    if (f.yx != 0 || f.xy != 0) {
        // Turned: the picture is transparent outside its text, so it is
        // painted whole rather than through a turned rectangle.
        if (m_hardEdges) cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(m_cr, std::min(1.0f, t.alpha));
        cairo_restore(m_cr);
        return;
    }
    // The box itself and not the rounded-up picture: a box 10.2 wide has a picture of 11 pixels
    // and shows 10.2 of them.
    cairo_rectangle(m_cr, 0, 0, t.box.width, t.box.height);
    if (t.alpha >= 1) {
        cairo_fill(m_cr);
    } else {
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, t.alpha);
    }
    cairo_restore(m_cr);
}

// Depends on the name alone, so a name keeps its colour from run to run. Each channel is 96 plus
// seven bits of the hash, from 96 to 223.
Color3B Renderer::placeholderColor(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Middle tones, so the name stays readable in black on any of them.
    return Color3B(static_cast<std::uint8_t>(96 + (h & 0x7f)),
                   static_cast<std::uint8_t>(96 + ((h >> 8) & 0x7f)),
                   static_cast<std::uint8_t>(96 + ((h >> 16) & 0x7f)));
}

// Goes one of three ways: a turned frame gets shapes painted directly, a frame on the axes gets a
// cached picture, and when no picture can be had the same look is painted straight into the frame.
void Renderer::drawPlaceholder(const std::string& name, const Size& size, float alpha) {
    if (!canPaint() || alpha <= 0) return;
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxTextureSide ||
        size.height > kMaxTextureSide) {
        logOnce("size:" + name, "Renderer: placeholder for " + name + " has no drawable size, not drawn");
        return;
    }
    if (!coversAPixel(size)) return;
    // A copy: making the picture below pushes a frame of its own, which may move the stack.
    const Frame f = m_stack.back();
    if (f.yx != 0 || f.xy != 0) {
        // Turned: a picture would be filtered pixel by pixel through the
        // turn, so the flat fill and outline are painted as shapes with hard
        // edges (as the nearest filter would show them) and only the name,
        // in a picture of its own size, goes through the turn.
        clearUnder();
        paintPlaceholder(name, size, alpha, true);
        return;
    }
    // On the frame's axes the picture is made at the size it shows, in whole
    // pixels, and copied pixel for pixel; a mirrored one is mirrored whole.
    const bool upright = f.xx > 0 && f.yy < 0;
    const bool unitScale = std::abs(f.xx) == 1 && std::abs(f.yy) == 1;
    Size shown = size;
    // A box of 50 by 20 at scale 1.5 gets a picture of 75 by 30, so nothing is filtered, but each
    // new size makes a new cache entry. A mirrored frame keeps the unscaled size and is scaled
    // while painting.
    if (upright && !unitScale)
        shown = Size(std::max(1.0f, std::round(size.width * static_cast<float>(f.xx))),
                     std::max(1.0f, std::round(size.height * static_cast<float>(-f.yy))));
    cairo_surface_t* picture = placeholderPicture(name, shown);
    if (!picture) {
        clearUnder();
        // Painted as one picture all the same, so a faded placeholder looks
        // the same with or without the cache.
        if (alpha < 1) cairo_push_group(m_cr);
        paintPlaceholder(name, size, 1, false);
        if (alpha < 1) {
            cairo_pop_group_to_source(m_cr);
            cairo_paint_with_alpha(m_cr, alpha);
        }
        return;
    }
    cairo_matrix_t m;
    // The picture already has the size it shows, so the matrix only moves it. With y0 = 300, a y
    // scale of -1.5 and a height of 20, its top row is 300 - 30 = 270.
    if (upright) {
        // The box's top left corner in the frame; the picture runs right and down from it.
        cairo_matrix_init_translate(&m, f.x0, f.y0 + f.yy * size.height);
    } else {
        cairo_matrix_init(&m, f.xx, f.yx, f.xy, f.yy, f.x0, f.y0);
        cairo_matrix_translate(&m, 0, size.height);
        cairo_matrix_scale(&m, size.width / shown.width, -size.height / shown.height);
    }
    // An opaque placeholder on whole pixels that covers the frame hides its black.
    const bool aligned = upright && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
    const Rect box(0, 0, size.width, size.height);
    if (alpha >= 1)
        clearUnder(&box, aligned);
    else
        clearUnder();
    cairo_save(m_cr);
    cairo_set_matrix(m_cr, &m);
    cairo_set_source_surface(m_cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr),
                             upright || unitScale ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_rectangle(m_cr, 0, 0, shown.width, shown.height);
    if (alpha >= 1) {
        cairo_fill(m_cr);
    } else {
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, alpha);
    }
    cairo_restore(m_cr);
}

cairo_surface_t* Renderer::placeholderPicture(const std::string& name, const Size& size) {
    // Null is an ordinary answer, with the cache switched off, a picture over the limit or a cairo
    // failure; the caller then paints without a picture.
    if (m_placeholders->limit() == 0) return nullptr;
    m_key.assign(name);
    m_key.push_back('\0');
    appendBytes(m_key, size.width);
    appendBytes(m_key, size.height);
    if (cairo_surface_t* kept = m_placeholders->find(m_key)) return kept;

    const int w = static_cast<int>(std::ceil(size.width));
    const int h = static_cast<int>(std::ceil(size.height));
    const size_t bytes = pictureBytes(w, h);
    if (bytes > m_placeholders->limit()) return nullptr;
    // A placeholder of whole pixels is opaque to its edges: kept without an
    // alpha channel, cairo copies it where it lies on whole pixels instead of
    // blending it.
    const bool opaque = w == size.width && h == size.height;
    SurfacePtr surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Painted with the scene's y axis up, as in a frame, onto clear pixels.
    cairo_t* outer = m_cr;
    // The renderer is turned towards the new picture for a while: its own context, a bottom
    // transform for its height, and m_cleared set, so that clearUnder, called while the name is
    // drawn, does not paint the picture black. All three have to be put back before anything
    // returns.
    const bool cleared = m_cleared;
    m_cr = cairo_create(surface.get());
    m_cleared = true;
    m_stack.push_back(Frame{1, 0, 0, -1, 0, static_cast<double>(size.height)});
    paintPlaceholder(name, size, 1, false);
    m_stack.pop_back();
    m_cleared = cleared;
    // Read before the context is destroyed, since a drawing error is kept there.
    const bool ok = cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(m_cr);
    m_cr = outer;
    if (!ok) return nullptr;
    cairo_surface_flush(surface.get());
    // m_key still holds the key built above, because drawing the name builds its own in m_textKey.
    return m_placeholders->insert(m_key, std::move(surface), bytes);
}

void Renderer::paintPlaceholder(const std::string& name, const Size& size, float alpha, bool turned) {
    const Color3B c = placeholderColor(name);
    applyMatrix();
    if (turned) {
        // The outline as a ring of its own and the fill inside it: two flat
        // shapes, nothing drawn twice, no stroke to build.
        cairo_save(m_cr);
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        const double innerW = std::max(0.0f, size.width - 2), innerH = std::max(0.0f, size.height - 2);
        cairo_set_source_rgba(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
        cairo_rectangle(m_cr, 1, 1, innerW, innerH);
        cairo_fill(m_cr);
        // Under the even-odd rule the inner rectangle is covered twice and so left out, which
        // leaves a ring one unit wide. Dividing by 510 instead of 255 gives the fill's colour at
        // half its brightness.
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(m_cr, c.r / 510.0, c.g / 510.0, c.b / 510.0, alpha);
        cairo_rectangle(m_cr, 0, 0, size.width, size.height);
        cairo_rectangle(m_cr, 1, 1, innerW, innerH);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    } else {
        cairo_set_source_rgba(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
        cairo_rectangle(m_cr, 0, 0, size.width, size.height);
        cairo_fill(m_cr);
        cairo_set_source_rgba(m_cr, c.r / 510.0, c.g / 510.0, c.b / 510.0, alpha);
        cairo_set_line_width(m_cr, 1);
        // A stroke lies half on each side of its path, so a line of width 1 drawn half a unit
        // inside covers exactly the outermost unit.
        cairo_rectangle(m_cr, 0.5, 0.5, std::max(0.0f, size.width - 1), std::max(0.0f, size.height - 1));
        cairo_stroke(m_cr);
    }

    // Only the part after the last slash is shown: "ui/menu/play" gives "play", and a name ending
    // in a slash gives no text.
    const size_t slash = name.find_last_of('/');
    const char* segment = name.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    if (*segment == '\0' || size.width < 8 || size.height < 6) return;
    // A member used again for each placeholder, so its line keeps its storage. What is set below
    // for one call stays for the next, so any field that varies has to be set each time.
    TextDraw& t = m_placeholderText;
    t.lines.resize(1);
    t.lines[0].assign(segment);
    if (!isValidUtf8(t.lines[0])) return;
    const float codePoints = static_cast<float>(utf8::codePoints(t.lines[0]));
    // For a 104 by 32 box and 20 code points the line is 12 high, the font 9.6, and the advance
    // the smaller of 7.2 and 100 / 20 = 5, so the name just fits the inner width. The segment is
    // not empty here, so codePoints is at least 1.
    t.lineHeight = std::min(12.0f, size.height - 2);
    t.fontPixels = t.lineHeight * 0.8f;
    t.advance = std::min(t.lineHeight * 0.6f, (size.width - 4) / codePoints);
    t.box = Size(size.width - 4, size.height - 2);
    Vec2 at(2, 1);
    if (turned) {
        // Only the name's own line, at the same place.
        const Size line(std::ceil(codePoints * t.advance), std::ceil(t.lineHeight));
        // Centres the smaller box where the full one would have centred the name. In the same
        // example the line is 100 by 12 in an inner box of 100 by 30, so it goes to (2, 10).
        at = Vec2(2 + (t.box.width - line.width) / 2, 1 + (t.box.height - line.height) / 2);
        t.box = line;
    }
    t.hAlign = 1;
    t.vAlign = 1;
    t.color = Color3B(0, 0, 0);
    t.alpha = alpha;
    pushTransform(Affine{1, 0, 0, 1, at.x, at.y});
    m_hardEdges = turned;
    drawText(t);
    m_hardEdges = false;
    popTransform();
}

// The stroke is twice the radius wide, and its round caps reach a radius beyond both ends.
void Renderer::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!canPaint()) return;
    clearUnder();
    applyMatrix();
    setColor(m_cr, color);
    cairo_set_line_width(m_cr, std::max(0.0f, radius * 2));
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    cairo_stroke(m_cr);
}

void Renderer::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    if (!canPaint() || radius <= 0) return;
    clearUnder();
    applyMatrix();
    setColor(m_cr, color);
    // cairo_arc would otherwise draw a line to its start from any point left on the path.
    cairo_new_path(m_cr);
    cairo_arc(m_cr, centre.x, centre.y, radius, 0, 2 * M_PI);
    cairo_fill(m_cr);
}

void Renderer::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!canPaint() || points.size() < 2) return;
    clearUnder();
    applyMatrix();
    cairo_new_path(m_cr);
    for (const Vec2& p : points) cairo_line_to(m_cr, p.x, p.y);
    cairo_close_path(m_cr);
    setColor(m_cr, fill);
    if (borderWidth > 0) {
        // Keeps the path for the border, which is stroked over the fill and lies half inside and
        // half outside the polygon's edge.
        cairo_fill_preserve(m_cr);
        setColor(m_cr, border);
        cairo_set_line_width(m_cr, borderWidth);
        cairo_stroke(m_cr);
    } else {
        cairo_fill(m_cr);
    }
}

void Renderer::logOnce(const std::string& key, const std::string& line) {
    // insert reports whether the key is new, so a line is written the first time its key turns up
    // and m_logged grows by one entry for each different key.
    if (m_logged.insert(key).second) logText(line);
}

// Takes scene coordinates with y up: in a picture 100 high, y 0 reads row 99. A point outside
// gives transparent black.
Color4B Renderer::pixelAt(int x, int y) const {
    const int row = m_height - 1 - y;
    if (x < 0 || x >= m_width || row < 0 || row >= m_height) return Color4B(0, 0, 0, 0);
    cairo_surface_flush(m_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    if (!data) return Color4B(0, 0, 0, 0);
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    const std::uint32_t p =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(row) * stride)[x];
    const std::uint32_t a = p >> 24;
    auto channel = [a](std::uint32_t v) {
        // Undoes the multiplication by alpha, rounded, with 0 for a clear pixel to keep from
        // dividing by zero. What the 8-bit store lost does not come back: 200 at alpha 128 is
        // stored as 100 and read as 25564 / 128 = 199.
        return static_cast<std::uint8_t>(a ? std::min<std::uint32_t>(255, (v * 255 + a / 2) / a) : 0);
    };
    return Color4B(channel((p >> 16) & 0xff), channel((p >> 8) & 0xff), channel(p & 0xff),
                   static_cast<std::uint8_t>(a));
}

bool Renderer::writePng(const std::string& path) const {
    cairo_surface_flush(m_surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(m_surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        log("Renderer: cannot write %s: %s", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace eng
