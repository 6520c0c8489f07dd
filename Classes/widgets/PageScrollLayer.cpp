/*
 * Places page nodes in a row and moves the whole layer sideways to bring one of them into view.
 * Touches drag the layer directly, and their end picks a page for moveToPage to animate to. Both
 * the animated and the immediate move end in changed, which stores the page and tells the
 * observer.
 */
#include "widgets/PageScrollLayer.h"

#include "base/Create.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"

PageScrollLayer* PageScrollLayer::create(eng::Array* pages, float margin) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return create(pages, win.width - margin, win.height);
}

PageScrollLayer* PageScrollLayer::create(eng::Array* pages, float width, float height) {
    // The base init runs first because the three-argument init does not call it.
    return eng::createWith<PageScrollLayer>(
        [&](PageScrollLayer& object) { return object.Layer::init() && object.init(pages, width, height); });
}

bool PageScrollLayer::init(eng::Array* pages, float width, float height) {
    m_width = width;
    setContentSize(eng::Size(width, height));
    if (pages) {
        for (eng::Ref* item : pages->items()) {
            auto* page = dynamic_cast<eng::Node*>(item);
            if (!page) continue;
            // Placed by the count of accepted pages, so a skipped item leaves no gap.
            page->setPosition(eng::Vec2(static_cast<float>(m_total) * width, 0));
            addChild(page);
            ++m_total;
        }
    }
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchPriority(0);
    setTouchEnabled(true);
    move2Page(1);
    return true;
}

void PageScrollLayer::changed(int page) {
    m_page = page;
    // The observer is borrowed: one that is destroyed before this layer must first be cleared with
    // setObserver(nullptr).
    if (m_observer) m_observer->onScreenChanged(page);
}

// The page is not range-checked here, unlike in the next and previous calls. The observer hears of
// the change as the move starts, not when it lands.
void PageScrollLayer::moveToPage(int page) {
    stopAllActions();
    runAction(
        eng::EaseBounceOut::create(eng::MoveTo::create(kMoveSeconds, eng::Vec2(xOf(page), getPositionY()))));
    changed(page);
}

void PageScrollLayer::moveToNextPage() {
    if (m_page < m_total) moveToPage(m_page + 1);
}

void PageScrollLayer::moveToPreviousPage() {
    if (m_page > 1) moveToPage(m_page - 1);
}

void PageScrollLayer::move2Page(int page) {
    stopAllActions();
    setPositionX(xOf(page));
    changed(page);
}

bool PageScrollLayer::onTouchBegan(eng::Touch* touch) {
    m_touchStart = touch->getLocation().x;
    m_layerStart = getPositionX();
    return true;
}

void PageScrollLayer::onTouchMoved(eng::Touch* touch) {
    setPositionX(m_layerStart + touch->getLocation().x - m_touchStart);
}

void PageScrollLayer::onTouchEnded(eng::Touch* touch) {
    const float drag = touch->getLocation().x - m_touchStart;
    // Strictly more than a third: with width 300, a drag of -101 turns the page and -100 springs
    // back.
    if (drag < -m_width / 3 && m_page < m_total) {
        moveToPage(m_page + 1);
    } else if (drag > m_width / 3 && m_page > 1) {
        moveToPage(m_page - 1);
    } else {
        moveToPage(m_page);
    }
}

// A cancelled touch must also settle on a page, or the layer would stay between two.
void PageScrollLayer::onTouchCancelled(eng::Touch* touch) {
    onTouchEnded(touch);
}
