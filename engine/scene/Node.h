#pragma once
// The scene-graph node: children ordered by z then arrival, geometry, the
// life-cycle virtuals, and access to actions and timers.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Scheduler.h"

namespace eng {

class Action;
class ActionManager;
class Director;
class Renderer;

constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    Node();
    [[nodiscard]] static Node* create();
    ~Node() override;
    [[nodiscard]] virtual bool init();

    // --- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z, then arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    int getTag() const { return m_tag; }
    virtual void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int getZOrder() const { return m_zOrder; }
    virtual void setZOrder(int z);
    // A retained object of the caller's, released with the node.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject.get(); }

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const;
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise. setRotation goes through both axis setters.
    void setRotation(float degrees);
    virtual void setRotationX(float degrees);
    virtual void setRotationY(float degrees);
    float getRotation() const { return m_rotationX; }
    float getRotationX() const { return m_rotationX; }
    float getRotationY() const { return m_rotationY; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // Opacity and colour belong to the node alone: a plain node does not pass
    // them to its children.
    virtual void setOpacity(std::uint8_t opacity);
    virtual std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return m_color; }

    // The orbit-camera state the 3D turns leave (recorded, not drawn).
    struct Camera {
        float radius = 1, angleZ = 0, angleX = 0;
    };
    void setCamera(const Camera& camera) { m_camera = camera; }
    const Camera& getCamera() const { return m_camera; }

    Rect getBoundingBox() const;
    Affine nodeToParentTransform() const { return m_toParentDirty ? workOutToParent() : m_toParent; }
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The same with the anchor point as origin.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;

    // --- life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers, and its children's.
    virtual void cleanup();
    bool isRunning() const { return m_running; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // --- drawing: a hidden subtree is not visited.
    virtual void visit();
    virtual void draw();
    // Pixels: while the director paints a frame, visit() hands each node the
    // renderer with the node's world transform in place. paint() draws the
    // node's own content after draw(); beginPaint()/endPaint() bracket the
    // node and its children (clips, groups). paintTree() paints a subtree
    // without visiting it (stencils), so no draw() runs and no order changes.
    virtual void paint(Renderer& renderer);
    virtual void beginPaint(Renderer& renderer);
    virtual void endPaint(Renderer& renderer);
    void paintTree(Renderer& renderer);
    // The box of this node's space that paint() stays inside; a node whose
    // box lies wholly outside the frame or the clips around it is not painted
    // (its children are asked on their own). False when its painting can
    // reach anywhere: it is then left out only where nothing can be seen.
    virtual bool paintBounds(Rect& box) const;
    // Position of this node in the last frame's drawing (higher = drawn later),
    // or -1 when it was not drawn.
    int getDrawOrder() const;

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers and per-frame update
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduler()->schedule(
            this, selectorKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay,
            !m_running);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        schedule(fn, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        scheduler()->unschedule(this, selectorKey(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return scheduler()->isScheduled(const_cast<Node*>(this), selectorKey(fn));
    }
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Called by eng::create on the node it has just made, with the class it
    // made: a class that visits as Node does lets its parent's visit take the
    // child's part inline, and one whose draw() and paintBounds() are Node's
    // is not called for them where Node's answer is known. A node made any
    // other way is always called.
    template <class T>
    static void createdAs(T& node) {
        Node& self = node;
        self.m_plainVisit = std::is_same_v<decltype(&T::visit), void (Node::*)()>;
        self.m_plainDraw = std::is_same_v<decltype(&T::draw), void (Node::*)()>;
        self.m_plainPaintBounds = std::is_same_v<decltype(&T::paintBounds), bool (Node::*)(Rect&) const>;
    }

    // Debug text of the subtree (class, tag, name, position, size, visibility).
    std::string describeTree(int depth = 0) const;
    virtual std::string describe() const;

protected:
    static Scheduler* scheduler();
    static ActionManager* actionManager();
    void sortChildren() const;
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, size_t index, bool cleanup);

private:
    // What every frame's visit reads and writes comes first, so a node the
    // visit passes over costs it as few cache lines as can be.
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    int m_zOrder = 0;
    int m_drawOrder = -1;
    bool m_visible = true;
    bool m_plainVisit = false;
    bool m_plainDraw = false;
    bool m_plainPaintBounds = false;
    mutable bool m_toParentDirty = true;
    bool m_moving = false;
    mutable bool m_reorderDirty = false;
    // nodeToParentTransform() as last worked out; every setter of the
    // geometry below marks it stale.
    mutable Affine m_toParent;
    Size m_contentSize;
    // The view this node, childless, was last found outside of, with the
    // box it then painted in and where its origin then landed (no view while
    // it has moved since).
    std::uint64_t m_outOfView = 0;
    Rect m_outOfViewBox;
    double m_outOfViewX = 0, m_outOfViewY = 0;
    std::uint64_t m_drawFrame = 0;
    // Where the node's origin landed in the frame last painted (1-based), so
    // a node that moved since keeps its exact place and a still one is put
    // on whole pixels.
    double m_placedX = 0, m_placedY = 0;
    std::uint64_t m_placedFrame = 0;

    int m_tag = kInvalidTag;
    std::string m_name;
    std::uint64_t m_arrival = 0;
    RefPtr<Ref> m_userObject;

    Vec2 m_position;
    Vec2 m_anchor;
    bool m_ignoreAnchor = false;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotationX = 0, m_rotationY = 0;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    Camera m_camera;

    bool m_running = false;
    // The visits of this node under way, innermost first: each walks the
    // child list itself while it stays as the visit found it; a change to
    // the list while one runs first gives it a copy, which holds the
    // children it names until the visit ends.
    struct VisitWalk;
    mutable VisitWalk* m_walks = nullptr;
    void keepWalkedChildren() const;
    Affine workOutToParent() const;
    void notePlace(std::uint64_t frame, double x, double y) {
        if (m_placedFrame == frame) return;  // met twice in one frame: the first place counts
        m_moving =
            (m_placedFrame != 0) & (m_placedFrame + 1 == frame) & ((x != m_placedX) | (y != m_placedY));
        m_placedFrame = frame;
        m_placedX = x;
        m_placedY = y;
    }
    void paintInView(Renderer& renderer);
    // A node without children out of view, visited without painting (the
    // renderer can paint); false,
    // having done nothing, when it is to be visited the usual way.
    bool visitOutOfView(Director& director, Renderer& renderer);
    // visit() past its check for a childless node out of view.
    void visitEntered(Director& director, Renderer* renderer);
    // What visit() does, from the parent's visit.
    void visitFromParent(Director& director);
    // Node's own visit: a hidden node is passed by, a childless one out of
    // view is passed over, any other is entered.
    void visitAsNode(Director& director);
    // A childless node out of view passed over: its place where it was last
    // found outside the view, and its draw-order stamps.
    void passOver(Director& director, const Renderer& renderer);
};

}  // namespace eng
