#pragma once
// Horizontal pages side by side that follow the finger; a drag of more than a third of a page goes
// to the next or previous page, anything less springs back. Pages are 1-based.
#include "base/Create.h"
#include "base/Value.h"
#include "scene/Scene.h"

class ScreenChangeObserver {
public:
    virtual void onScreenChanged(int page) = 0;

protected:
    ~ScreenChangeObserver() = default;
};

class PageScrollLayer : public eng::Layer {
public:
    using eng::Layer::init;
    static constexpr float kMoveSeconds = 0.3f;

    // Pages of the window's height and its width less `margin`.
    [[nodiscard]] static PageScrollLayer* create(eng::Array* pages, float margin);
    [[nodiscard]] static PageScrollLayer* create(eng::Array* pages, float width, float height);
    [[nodiscard]] virtual bool init(eng::Array* pages, float width, float height);

    void moveToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();
    // At once.
    void move2Page(int page);
    int getCurrentPage() const { return m_page; }
    int getTotalScreens() const { return m_total; }
    void setObserver(ScreenChangeObserver* observer) { m_observer = observer; }

    bool holdsPoint(const eng::Vec2&) override { return true; }
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

private:
    friend class eng::Creation;
    PageScrollLayer() = default;
    float xOf(int page) const { return (1.0f - static_cast<float>(page)) * m_width; }
    void changed(int page);

    float m_width = 0;
    int m_page = 1;
    int m_total = 0;
    float m_touchStart = 0;
    float m_layerStart = 0;
    ScreenChangeObserver* m_observer = nullptr;
};
