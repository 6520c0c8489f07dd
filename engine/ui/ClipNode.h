#pragma once
// Clips its children to a stencil node or a rectangle when the frame is
// painted; children are visited as usual.
#include "scene/Node.h"

namespace eng {

class ClipNode : public Node {
public:
    [[nodiscard]] static ClipNode* create();
    [[nodiscard]] static ClipNode* create(Node* stencil);
    [[nodiscard]] static ClipNode* createWithRect(const Rect& rect);
    ~ClipNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    // Stencil pixels with alpha above the threshold clip; 1 uses the whole shape.
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setClipRect(const Rect& rect) {
        m_clipRect = rect;
        m_hasClipRect = true;
    }
    bool hasClipRect() const { return m_hasClipRect; }
    const Rect& getClipRect() const { return m_clipRect; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void beginPaint(Renderer& renderer) override;
    void endPaint(Renderer& renderer) override;

private:
    RefPtr<Node> m_stencil;
    bool m_inverted = false;
    float m_alphaThreshold = 1;
    bool m_hasClipRect = false;
    Rect m_clipRect;
    enum class Painting { None, Rect, Stencil };
    Painting m_painting = Painting::None;
};

}  // namespace eng
