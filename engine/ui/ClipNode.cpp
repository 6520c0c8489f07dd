/*
 * Brackets the painting of the children: beginPaint opens a rectangle or stencil clip and endPaint
 * closes the same kind. A clip rectangle takes precedence over a stencil node, and with neither
 * the children are painted unclipped. The stencil is held apart from the children, so enter, exit
 * and cleanup are passed on to it here.
 */
#include "ui/ClipNode.h"

#include "base/Create.h"
#include "render/Renderer.h"

namespace eng {

ClipNode* ClipNode::create() {
    return eng::create<ClipNode>();
}

ClipNode* ClipNode::create(Node* stencil) {
    ClipNode* clip = create();
    if (clip) clip->setStencil(stencil);
    return clip;
}

ClipNode* ClipNode::createWithRect(const Rect& rect) {
    ClipNode* clip = create();
    if (clip) clip->setClipRect(rect);
    return clip;
}

ClipNode::~ClipNode() = default;

void ClipNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) return;
    // Takes a reference before the old stencil is let go, in case the old one holds the last
    // reference to the new one.
    RefPtr<Node> keep(stencil);
    if (m_stencil && isRunning()) m_stencil->onExit();
    m_stencil = std::move(keep);
    // The stencil lives with the clip node, so its actions run while it is on stage.
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClipNode::onEnter() {
    Node::onEnter();
    if (m_stencil) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClipNode::onExit() {
    // Mirrors onEnter: the stencil leaves before the node that owns it.
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClipNode::cleanup() {
    Node::cleanup();
    if (m_stencil) m_stencil->cleanup();
}

void ClipNode::beginPaint(Renderer& renderer) {
    m_painting = Painting::None;
    // Nothing inside can be seen: no child is painted, so no stencil is needed.
    if (renderer.nothingInView()) return;
    // An inverted rectangle keeps what lies outside it, which a plain clip rectangle cannot
    // express, so it takes the stencil path.
    if (m_hasClipRect && !m_inverted) {
        m_painting = Painting::Rect;
        renderer.pushClipRect(m_clipRect);
    } else if (m_hasClipRect || m_stencil) {
        m_painting = Painting::Stencil;
        renderer.beginStencilClip();
    }
}

// Goes by the recorded m_painting, not the current settings, so the pop matches the push even if
// those settings changed while the children were painted.
void ClipNode::endPaint(Renderer& renderer) {
    if (m_painting == Painting::Rect) {
        renderer.popClip();
    } else if (m_painting == Painting::Stencil) {
        renderer.endStencilClip(
            [this, &renderer] {
                if (m_hasClipRect)
                    renderer.fillRect(m_clipRect, Color4F(1, 1, 1, 1));
                else if (m_stencil)
                    m_stencil->paintTree(renderer);
            },
            m_hasClipRect ? 1.0f : m_alphaThreshold, m_inverted);
    }
    m_painting = Painting::None;
}

}  // namespace eng
