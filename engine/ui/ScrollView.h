#pragma once
// A window onto a larger container that the finger drags. The container
// follows the finger 1:1, past the ends too; on release it glides on and
// slows down (the deceleration is a timer on the scroll view, so stopping the
// view's timers stops it), then settles back inside the bounds when bouncing.
#include "scene/Scene.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    [[nodiscard]] static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    [[nodiscard]] virtual bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    // The scrolled content's size is the container's size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    Node* getContainer() const { return m_container.get(); }
    void setContainer(Node* container);
    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool on) { m_bounceable = on; }
    bool isBounceable() const { return m_bounceable; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // The container's position. Animated moves take 0.15 s.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    bool isDecelerating() const;

    // The container is clipped to the view rectangle (on by default). The
    // clipping is recorded, like a clip node's: getViewRect() is the window
    // in world coordinates that the container shows through.
    void setClippingToBounds(bool clip) { m_clipping = clip; }
    bool isClippingToBounds() const { return m_clipping; }
    Rect getViewRect() const;
    void stopDeceleration();

    bool holdsPoint(const Vec2& location) override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void registerWithTouchDispatcher() override;
    // The content shows inside the view only.
    void beginPaint(Renderer& renderer) override;
    void endPaint(Renderer& renderer) override;

protected:
    // Sets the offset and tells the delegate; everything that moves the
    // container comes through here.
    void applyOffset(const Vec2& offset);
    virtual void didScroll() {}

private:
    friend class ScrollOffsetAction;
    void decelerate(float dt);
    void relocate(bool animated);
    Vec2 clamp(const Vec2& offset) const;

    Size m_viewSize;
    RefPtr<Node> m_container;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_dragging = false;
    bool m_touchMoved = false;
    int m_touchId = -1;
    Vec2 m_scrollDistance;
};

}  // namespace eng
