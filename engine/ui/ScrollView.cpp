/*
 * Shows a window onto a larger container node and scrolls by moving it; the container's position
 * is the content offset. Drags, the glide after release and animated moves all reach
 * applyOffset(), which moves the container and then tells the delegate. A released drag schedules
 * decelerate(), which hands over to relocate() when it ends, to bring the content back inside its
 * limits. Only one of these should drive the offset at a time, so a new touch stops the glide, and
 * drags and direct moves stop the tagged animation.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/Create.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "scene/Action.h"

namespace eng {

namespace {
constexpr float kAnimatedOffsetSeconds = 0.15f;
constexpr float kDecelerationRate = 0.95f;
constexpr float kStopDistance = 1.0f;
// The tag lets the view find and stop its own offset animation without touching other actions on
// the container.
constexpr int kOffsetActionTag = 0x5C011;
}  // namespace

// Moves the offset linearly, telling the delegate on every step.
class ScrollOffsetAction : public ActionInterval {
public:
    static ScrollOffsetAction* create(ScrollView* view, float duration, const Vec2& to) {
        auto* a = new ScrollOffsetAction();
        a->initWithDuration(duration);
        a->m_view = view;
        a->m_to = to;
        a->autorelease();
        return a;
    }
    ScrollOffsetAction* clone() const override { return create(m_view, m_duration, m_to); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // The starting offset is taken when the action begins, not when it is created, so it moves
        // on from wherever the content is by then.
        m_from = m_view->getContentOffset();
    }
    // The last step uses m_to itself so rounding cannot leave the content slightly off. From 0 to
    // -100, t = 0.25 gives -25.
    void update(float t) override { m_view->applyOffset(t >= 1.0f ? m_to : m_from + (m_to - m_from) * t); }

private:
    ScrollView* m_view = nullptr;  // the container's owner outlives its actions
    Vec2 m_from, m_to;
};

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return eng::createWith<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

ScrollView::~ScrollView() {
    if (m_container) m_container->stopActionByTag(kOffsetActionTag);  // it points back at this view
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = Layer::create();
        container->ignoreAnchorPointForPosition(false);
        // With its anchor at the origin, the container's position is directly the offset of its
        // lower left corner.
        container->setAnchorPoint(Vec2(0, 0));
    }
    setContainer(container);
    setViewSize(viewSize);
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);  // claims without swallowing: the content gets the touch too
    setTouchEnabled(true);
    return true;
}

void ScrollView::registerWithTouchDispatcher() {
    TouchDispatcher::getInstance()->addTargetedHandler(this, getTouchPriority(), false);
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // The Node version is called by name because this class's setContentSize() resizes the
    // container instead of the view.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) m_container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container.get()) return;
    // Held before the old container is removed, in case that removal drops the last other
    // reference to the new one.
    RefPtr<Node> keep(container);
    if (m_container) removeChild(m_container.get(), true);
    m_container = std::move(keep);
    m_container->setPosition(0, 0);
    addChild(m_container.get());
}

Rect ScrollView::getViewRect() const {
    const Vec2 a = convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = convertToWorldSpace(Vec2(m_viewSize.width, m_viewSize.height));
    // A negative scale can swap the two corners, so the smaller coordinates and absolute
    // differences are used.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

Vec2 ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Vec2();
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::minContainerOffset() const {
    const Size& content = getContentSize();
    float sx = m_container ? m_container->getScaleX() : 1.f;
    float sy = m_container ? m_container->getScaleY() : 1.f;
    // A 300 by 200 view over 300 by 500 content gives (0, -300); at scale 2 it gives (-300, -800).
    // Content smaller than the view gives 0, which pins it to the origin.
    return Vec2(std::min(0.0f, m_viewSize.width - content.width * sx),
                std::min(0.0f, m_viewSize.height - content.height * sy));
}

Vec2 ScrollView::clamp(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // The lower limit is never above the upper one, since minContainerOffset() is at most 0 on
    // both axes.
    return Vec2(std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y)));
}

void ScrollView::applyOffset(const Vec2& offset) {
    if (!m_container) return;
    // The position changes first so that a listener reading the offset sees the new value. Running
    // animations are not stopped here, because the animation itself calls this on each step.
    m_container->setPosition(offset);
    didScroll();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetSeconds);
        return;
    }
    Vec2 target = m_bounceable ? offset : clamp(offset);
    // Otherwise a running animation would overwrite this offset on its next step.
    if (m_container) m_container->stopActionByTag(kOffsetActionTag);
    applyOffset(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!m_container) return;
    m_container->stopActionByTag(kOffsetActionTag);
    Action* move = ScrollOffsetAction::create(this, seconds, offset);
    move->setTag(kOffsetActionTag);
    m_container->runAction(move);
}

bool ScrollView::isDecelerating() const {
    // The schedule itself is the record of a glide, so there is no separate flag to keep in step.
    return isScheduled(&ScrollView::decelerate);
}

void ScrollView::stopDeceleration() {
    unschedule(&ScrollView::decelerate);
}

bool ScrollView::holdsPoint(const Vec2& location) {
    // Testing in the view's own space takes its position and scale into account.
    Vec2 local = convertToNodeSpace(location);
    return Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // One finger drags at a time: a second touch is refused, and later events are matched by touch
    // id.
    if (!isVisibleInTree() || m_dragging) return false;
    m_touchId = touch->getId();
    m_dragging = true;
    m_touchMoved = false;
    m_scrollDistance = Vec2();
    stopDeceleration();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!m_dragging || touch->getId() != m_touchId) return;
    Vec2 delta = touch->getDelta();
    switch (m_direction) {
        case Direction::Horizontal:
            delta.y = 0;
            break;
        case Direction::Vertical:
            delta.x = 0;
            break;
        case Direction::None:
            delta = Vec2();
            break;
        case Direction::Both:
            break;
    }
    // Movement only along a locked axis does not count as a drag, so releasing it starts no glide.
    if (delta.x == 0 && delta.y == 0) return;
    m_touchMoved = true;
    // The latest step is kept as the glide's starting speed.
    m_scrollDistance = delta;
    Vec2 next = getContentOffset() + delta;
    if (!m_bounceable) next = clamp(next);
    if (m_container) m_container->stopActionByTag(kOffsetActionTag);
    applyOffset(next);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!m_dragging || touch->getId() != m_touchId) return;
    m_dragging = false;
    m_touchId = -1;
    if (m_touchMoved) {
        schedule(&ScrollView::decelerate);
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch->getId() != m_touchId) return;
    m_dragging = false;
    m_touchId = -1;
    // A cancelled drag gets no glide; content pulled past its limits jumps straight back.
    relocate(false);
}

void ScrollView::decelerate(float) {
    if (m_dragging) {
        stopDeceleration();
        return;
    }
    Vec2 offset = getContentOffset() + m_scrollDistance;
    if (!m_bounceable) offset = clamp(offset);
    applyOffset(offset);
    // Each call moves 5 percent less than the one before: a last drag step of 20 gives 20, 19,
    // 18.05 and so on. After 59 calls the step is below 1 and the glide ends.
    m_scrollDistance = m_scrollDistance * kDecelerationRate;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    bool outside = offset.x < lo.x || offset.x > hi.x || offset.y < lo.y || offset.y > hi.y;
    bool slow =
        std::fabs(m_scrollDistance.x) <= kStopDistance && std::fabs(m_scrollDistance.y) <= kStopDistance;
    // A bouncing view ends its glide as soon as it passes a limit. Without bounce the offset was
    // clamped above and runs on until it is slow.
    if (slow || (outside && m_bounceable)) {
        // The glide stops before relocate() starts its animation, or both would move the
        // container.
        stopDeceleration();
        relocate(true);
    }
}

void ScrollView::relocate(bool animated) {
    Vec2 offset = getContentOffset();
    Vec2 inside = clamp(offset);
    // Content already inside its limits is left alone, so the delegate gets no needless call.
    if (inside == offset) return;
    if (animated) {
        setContentOffsetInDuration(inside, kAnimatedOffsetSeconds);
    } else {
        applyOffset(inside);
    }
}

void ScrollView::beginPaint(Renderer& renderer) {
    // The clip covers the view, not the content, and stays in force until endPaint() pops it; the
    // two must stay paired.
    renderer.pushClipRect(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

void ScrollView::endPaint(Renderer& renderer) {
    renderer.popClip();
}

}  // namespace eng
