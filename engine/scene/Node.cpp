#include "scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "base/Create.h"
#include "base/MainThread.h"
#include "render/Renderer.h"
#include "scene/Action.h"
#include "scene/ActionManager.h"
#include "scene/Director.h"

namespace eng {
namespace {
std::uint64_t g_arrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Holds references on a snapshot of children while callbacks may change the list.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& children) : m_nodes(children) {
        for (Node* n : m_nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : m_nodes) n->release();
    }
    const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    std::vector<Node*> m_nodes;
};

// Boxes equal to the bit (a box that merely compares equal, a zero of the
// other sign, is judged again, to the same end).
bool sameBits(const Rect& a, const Rect& b) {
    std::uint64_t wa[2], wb[2];
    static_assert(sizeof wa == sizeof(Rect), "a box is four floats");
    std::memcpy(wa, &a, sizeof wa);
    std::memcpy(wb, &b, sizeof wb);
    return ((wa[0] ^ wb[0]) | (wa[1] ^ wb[1])) == 0;
}

}  // namespace

struct Node::VisitWalk {
    explicit VisitWalk(const Node& node) : node(node), outer(node.m_walks) { node.m_walks = this; }
    ~VisitWalk() {
        node.m_walks = outer;
        // Anything a release sets off finds this visit over.
        for (Node* n : kept) n->release();
    }
    VisitWalk(const VisitWalk&) = delete;
    VisitWalk& operator=(const VisitWalk&) = delete;
    Node* operator[](size_t i) const { return copied ? kept[i] : node.m_children[i]; }

    const Node& node;
    VisitWalk* outer;
    std::vector<Node*> kept;
    bool copied = false;
};

Node::Node() = default;

Node* Node::create() {
    return eng::create<Node>();
}

Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
}

bool Node::init() {
    return true;
}

Scheduler* Node::scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::actionManager() {
    return Director::getInstance()->getActionManager();
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_zOrder : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    ENG_CHECK_MAIN_THREAD();
    ENG_FAIL_IF_VOID(child == nullptr, "addChild: child is null");
    ENG_FAIL_IF_VOID(child->m_parent != nullptr, "addChild: child already has a parent");
    ENG_FAIL_IF_VOID(child == this, "addChild: a node cannot be its own child");
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    child->m_parent = this;
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    keepWalkedChildren();
    child->m_zOrder = zOrder;
    child->m_arrival = ++g_arrival;
    m_children.push_back(child);
    m_reorderDirty = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    ENG_CHECK_MAIN_THREAD();
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    // onExit may have changed the list; find the child again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it == m_children.end()) return;
        index = static_cast<size_t>(it - m_children.begin());
    }
    keepWalkedChildren();
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    ENG_CHECK_MAIN_THREAD();
    while (!m_children.empty()) detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    child->m_arrival = ++g_arrival;
    m_reorderDirty = true;
}

void Node::setZOrder(int z) {
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_zOrder = z;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

void Node::keepWalkedChildren() const {
    // A visit not yet given its copy has seen no change: the list is still
    // the one it started with.
    for (VisitWalk* walk = m_walks; walk; walk = walk->outer) {
        if (walk->copied) continue;
        walk->kept = m_children;
        for (Node* n : walk->kept) n->retain();
        walk->copied = true;
    }
}

void Node::sortChildren() const {
    if (!m_reorderDirty) return;
    keepWalkedChildren();
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_arrival < b->m_arrival;
    });
    m_reorderDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return m_children;
}

void Node::setUserObject(Ref* object) {
    m_userObject.reset(object);
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) {
    m_position = position;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchor = anchor;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScaleX(float scale) {
    m_scaleX = scale;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::setScaleY(float scale) {
    m_scaleY = scale;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::setRotation(float degrees) {
    setRotationX(degrees);
    setRotationY(degrees);
}
void Node::setRotationX(float degrees) {
    m_rotationX = degrees;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::setRotationY(float degrees) {
    m_rotationY = degrees;
    m_toParentDirty = true;
    m_outOfView = 0;
}
void Node::setVisible(bool visible) {
    m_visible = visible;
}
void Node::setOpacity(std::uint8_t opacity) {
    m_opacity = opacity;
}
void Node::setColor(const Color3B& color) {
    m_color = color;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}

Affine Node::workOutToParent() const {
    // translate(position) * rotate * scale * translate(-anchor)
    const float radX = -m_rotationX * kDegToRad;  // clockwise degrees
    const float radY = -m_rotationY * kDegToRad;
    // Most nodes are not turned: their cosine and sine are known exactly.
    const float cx = radX == 0 ? 1.0f : std::cos(radX), sx = radX == 0 ? 0.0f : std::sin(radX);
    const float cy = radY == 0 ? 1.0f : std::cos(radY), sy = radY == 0 ? 0.0f : std::sin(radY);
    Affine t;
    t.a = cy * m_scaleX;
    t.b = sy * m_scaleX;
    t.c = -sx * m_scaleY;
    t.d = cx * m_scaleY;
    Vec2 pos = m_position;
    if (m_ignoreAnchor) {
        // The anchor still centres rotation and scale, but the position names
        // the node's lower-left corner.
        pos = pos + getAnchorPointInPoints();
    }
    Vec2 ap = getAnchorPointInPoints();
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    m_toParent = t;
    m_toParentDirty = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return worldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    m_running = true;
    ChildSnapshot children(getChildren());
    for (Node* child : children.nodes()) {
        if (child->m_parent == this) child->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    ChildSnapshot children(getChildren());
    for (Node* child : children.nodes()) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot children(getChildren());
    for (Node* child : children.nodes()) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    m_running = false;
    ChildSnapshot children(getChildren());
    for (Node* child : children.nodes()) {
        if (child->m_parent == this) child->onExit();
    }
}

void Node::cleanup() {
    // A node off stage may be held by nothing but its own timers and actions;
    // it must outlive their removal to clean up its children.
    retain();
    stopAllActions();
    unscheduleAllSelectors();
    {
        ChildSnapshot children(getChildren());
        for (Node* child : children.nodes()) child->cleanup();
    }
    release();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (!n->m_visible) return false;
    }
    return true;
}

// ---------------------------------------------------------------- drawing

int Node::getDrawOrder() const {
    return m_drawFrame == Director::getInstance()->getDrawFrameStamp() ? m_drawOrder : -1;
}

void Node::visit() {
    // The director is made once and never goes.
    static Director* const director = Director::getInstance();
    visitAsNode(*director);
}

// The same as calling visit(), but a child whose class visits as Node does is
// visited here in its parent's loop: a childless one out of view then costs
// no call of its own.
inline void Node::visitFromParent(Director& director) {
    if (!m_plainVisit) {
        visit();
        return;
    }
    visitAsNode(director);
}

inline void Node::visitAsNode(Director& director) {
    if (!m_visible) return;
    Renderer* renderer = director.getRenderer();
    if (renderer && m_children.empty() && renderer->canPaint()) {
        // What visitOutOfView() does for a node found outside this view before,
        // unmoved since and of plain bounds and draw(), without the call or
        // the reads of its transform.
        if (m_plainPaintBounds & m_plainDraw && m_outOfView == renderer->viewToken() &&
            sameBits(m_outOfViewBox, Rect(0, 0, m_contentSize.width, m_contentSize.height))) {
            passOver(director, *renderer);
            return;
        }
        if (visitOutOfView(director, *renderer)) return;
    }
    visitEntered(director, renderer);
}

inline void Node::passOver(Director& director, const Renderer& renderer) {
    notePlace(renderer.framesDrawn() + 1, m_outOfViewX, m_outOfViewY);
    m_drawFrame = director.getDrawFrameStamp();
    m_drawOrder = director.nextDrawOrder();
}

// Kept out of visit(), so the many nodes the check above settles pay for
// none of what entering a node needs.
[[gnu::noinline]] void Node::visitEntered(Director& directorRef, Renderer* renderer) {
    Director* director = &directorRef;
    if (renderer) {
        if (!renderer->pushTransform(nodeToParentTransform()))
            renderer->logOnce("transform:" + describe(),
                              "Renderer: not drawn, position, scale or rotation not finite: " + describe());
        double x = 0, y = 0;
        renderer->origin(x, y);
        notePlace(renderer->framesDrawn() + 1, x, y);
        beginPaint(*renderer);
    }
    sortChildren();
    // The children as they stand now, even if the visits below change them.
    const VisitWalk nodes(*this);
    const size_t count = m_children.size();
    size_t i = 0;
    for (; i < count && nodes[i]->m_zOrder < 0; ++i) {
        if (nodes[i]->m_parent == this) nodes[i]->visitFromParent(directorRef);
    }
    m_drawFrame = director->getDrawFrameStamp();
    m_drawOrder = director->nextDrawOrder();
    draw();
    // draw() may run the core's logic; the renderer is asked for again.
    if (renderer && renderer == director->getRenderer() && renderer->canPaint()) paintInView(*renderer);
    for (; i < count; ++i) {
        if (nodes[i]->m_parent == this) nodes[i]->visitFromParent(directorRef);
    }
    if (renderer) {
        endPaint(*renderer);
        renderer->popTransform();
    }
}

void Node::draw() {}
void Node::paint(Renderer&) {}
void Node::beginPaint(Renderer&) {}
void Node::endPaint(Renderer&) {}

bool Node::paintBounds(Rect& box) const {
    box = Rect(0, 0, m_contentSize.width, m_contentSize.height);
    return true;
}

bool Node::visitOutOfView(Director& director, Renderer& renderer) {
    // Most of a frame's nodes have no children; those out of view are the
    // bulk of a long strip or a scrolled list. They are looked at from the
    // parent's space and never entered: no transform is pushed and no
    // painting bracket opened, where nothing of them could be seen.
    const Affine t = nodeToParentTransform();
    Rect box;
    if (m_plainPaintBounds)
        box = Rect(0, 0, m_contentSize.width, m_contentSize.height);
    else if (!paintBounds(box))
        return false;
    // Found outside this very view before, unmoved since, and in the same
    // box: outside still.
    const std::uint64_t view = renderer.viewToken();
    if (m_outOfView != view || !sameBits(box, m_outOfViewBox)) {
        if (renderer.childInView(t, box)) return false;
        m_outOfView = view;
        m_outOfViewBox = box;
        renderer.childOrigin(t, m_outOfViewX, m_outOfViewY);
    }
    passOver(director, renderer);
    // Node's draw() does nothing, so nothing can have changed.
    if (m_plainDraw) return true;
    draw();
    // draw() may have changed the node (a new text, a new size): then it is
    // painted as if entered before, at the place it had then. Children it
    // added wait for the next frame, as they would have.
    Rect after;
    if (&renderer == director.getRenderer() && renderer.canPaint() &&
        (!paintBounds(after) || (!sameBits(after, box) && renderer.childInView(t, after)))) {
        renderer.pushTransform(t);
        beginPaint(renderer);
        if (renderer.canPaint()) paintInView(renderer);
        endPaint(renderer);
        renderer.popTransform();
    }
    return true;
}

void Node::paintInView(Renderer& renderer) {
    Rect box;
    if (paintBounds(box) ? !renderer.inView(box) : renderer.nothingInView()) return;
    renderer.beginPlacement(!m_moving, Vec2(0, m_contentSize.height));
    paint(renderer);
    renderer.endPlacement();
}

void Node::paintTree(Renderer& renderer) {
    if (!m_visible) return;
    renderer.pushTransform(nodeToParentTransform());
    double x = 0, y = 0;
    renderer.origin(x, y);
    notePlace(renderer.framesDrawn() + 1, x, y);
    beginPaint(renderer);
    const auto& nodes = getChildren();
    size_t i = 0;
    for (; i < nodes.size() && nodes[i]->m_zOrder < 0; ++i) nodes[i]->paintTree(renderer);
    if (renderer.canPaint()) paintInView(renderer);
    for (; i < nodes.size(); ++i) nodes[i]->paintTree(renderer);
    endPaint(renderer);
    renderer.popTransform();
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    ENG_FAIL_IF(action == nullptr, "runAction: action is null", nullptr);
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- timers

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority, !m_running);
}
void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}
void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// ---------------------------------------------------------------- debug

std::string Node::describe() const {
    // The class as its source names it ("eng::Sprite"), for a person reading the tree.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const char* type = status == 0 && demangled ? demangled.get() : mangled;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s tag=%d%s%s pos=(%.1f,%.1f) size=(%.1f,%.1f)%s", type, m_tag,
                  m_name.empty() ? "" : " name=", m_name.c_str(), m_position.x, m_position.y,
                  m_contentSize.width, m_contentSize.height, m_visible ? "" : " hidden");
    return buf;
}

std::string Node::describeTree(int depth) const {
    std::string out(static_cast<size_t>(depth) * 2, ' ');
    out += describe();
    out += '\n';
    for (const Node* child : getChildren()) out += child->describeTree(depth + 1);
    return out;
}

}  // namespace eng
