/*
 * Shows a machine's pay table as a stack of pictures with arrows to turn the pages and a button to
 * leave. show builds the whole tree afresh from the theme's layout, and dismiss takes it down
 * again along with the kept references. Between the two, the arrow handlers share m_pageIndex:
 * they move it, enable or disable the arrows to match, and have showPage load the picture for it.
 */
#include "classic_slots/dialogs/ThemedPaytableLayer.h"

#include <algorithm>

#include "classic_slots/dialogs/ResUtil.h"
#include "scene/Director.h"
#include "widgets/SoundManager.h"

namespace {

constexpr float kHolderWidth = 960;
constexpr float kHolderHeight = 640;
// The machine's board frame is drawn over the page, as on the board itself.
constexpr int kFrameZOrder = 3;
constexpr const char* kClick = "sound/click";

// Raises a page count below 1 to 1, so the last index, pages - 1, is never negative and page 0 is
// always a valid one to ask for.
SlotsTheme::Paytable withPages(SlotsTheme::Paytable layout) {
    layout.pages = std::max(1, layout.pages);
    return layout;
}

}  // namespace

ThemedPaytableLayer* ThemedPaytableLayer::create(const SlotsTheme& theme) {
    return build<ThemedPaytableLayer>(theme);
}

ThemedPaytableLayer::ThemedPaytableLayer(const SlotsTheme& theme)
    : m_word(theme.word), m_background(theme.background), m_layout(withPages(theme.paytable)) {}

bool ThemedPaytableLayer::init() {
    return eng::Layer::init();
}

std::string ThemedPaytableLayer::artPath(const std::string& file) const {
    return ResUtil::getResPath(m_word + "/" + file);
}

// Pages are numbered from 0: for the word "egypt" the first is "egypt/egypt_paytable_0.png" under
// the download root.
std::string ThemedPaytableLayer::pagePath(int index) const {
    return artPath(m_word + "_paytable_" + std::to_string(index) + ".png");
}

// Places the button in the holder's own coordinates and fires on touch down. It may return null,
// so the arrows are tested before they are enabled or disabled.
ZQButton* ThemedPaytableLayer::addButton(eng::Node* holder, const std::string& file, const eng::Vec2& at,
                                         void (ThemedPaytableLayer::*handler)(eng::Ref*)) {
    ZQButton* button = ZQButton::create(artPath(file).c_str(), false);
    if (!button) return nullptr;
    button->setPosition(at);
    button->addTargetWithActionForControlEvents(this, handler, eng::ControlEvent::TouchDown);
    holder->addChild(button);
    return button;
}

void ThemedPaytableLayer::show() {
    // Clears an earlier showing first, so calling show twice does not stack two trees, and the
    // table opens at its first page again.
    dismiss();
    m_pageIndex = 0;

    eng::ColorLayer* holder = eng::ColorLayer::create();
    if (!holder) return;
    holder->setContentSize(eng::Size(kHolderWidth, kHolderHeight));
    // With the anchor point respected and set to the middle, the 960 by 640 holder is centred in a
    // window of any size, and the layout's positions can be given within the holder.
    holder->ignoreAnchorPointForPosition(false);
    holder->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    holder->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(holder);

    eng::Sprite* background = eng::Sprite::create(artPath(m_background));
    background->setPosition(eng::Vec2(kHolderWidth / 2, kHolderHeight / 2));
    holder->addChild(background);
    if (m_layout.hasFrame && m_layout.frameUnderPage) {
        eng::Sprite* frame = eng::Sprite::create(artPath("frame.png"));
        frame->setPosition(m_layout.frame);
        holder->addChild(frame);
    }

    eng::Sprite* pageBackground = eng::Sprite::create(artPath(m_word + "_paytable_bg.png"));
    pageBackground->setPosition(m_layout.pageBackground);

    // Takes the touches that land on the page background, so the machine under the pay table (its
    // reel area spins) hears none of them.
    ZQButton* guard = ZQButton::create();
    if (guard) guard->setPreferredSize(pageBackground->getContentSize());
    // The buttons and the page lie on the holder, or on the panel, x from its middle.
    eng::Node* parts = holder;
    // Stays zero when the parts lie on the holder, so the layout's positions are then used as they
    // are.
    eng::Vec2 origin;
    // In both branches the guard is added before the arrows, the back button and the page, so it
    // lies beneath them and does not cover the buttons. In the panel case it also goes in before
    // the panel that carries them.
    if (m_layout.inPanel) {
        if (guard) {
            guard->setPosition(m_layout.pageBackground + m_layout.guardShift);
            holder->addChild(guard);
        }
        holder->addChild(pageBackground);
        parts = pageBackground;
        // Horizontal places are measured from the panel's middle and vertical ones from its
        // bottom: on a panel 800 wide, an arrow at x -300 lands at 100.
        origin = eng::Vec2(pageBackground->getContentSize().width / 2, 0);
    } else {
        holder->addChild(pageBackground);
        if (guard) {
            guard->setPosition(m_layout.pageBackground + m_layout.guardShift);
            holder->addChild(guard);
        }
    }
    if (!m_layout.title.empty()) {
        eng::Sprite* title = eng::Sprite::create(artPath(m_layout.title));
        title->setPosition(m_layout.titlePosition);
        holder->addChild(title);
    }

    const std::string arrow = m_word + "_paytable_button_arrow.png";
    m_leftButton = addButton(parts, arrow, origin + m_layout.leftArrow, &ThemedPaytableLayer::leftAction);
    // The table opens on page 0, with nothing before it.
    if (m_leftButton) m_leftButton->setEnabled(false);
    m_rightButton = addButton(parts, arrow, origin + m_layout.rightArrow, &ThemedPaytableLayer::rightAction);
    if (m_rightButton) {
        // Both arrows use the same picture; this one is mirrored to point the other way.
        m_rightButton->setScaleX(-1);
        // A pay table of one page has nowhere to go.
        m_rightButton->setEnabled(m_layout.pages > 1);
    }
    m_backButton = addButton(parts, m_word + "_paytable_button_back.png", origin + m_layout.back,
                             &ThemedPaytableLayer::backAction);

    m_pageSprite = eng::Sprite::create(pagePath(0));
    m_pageSprite->setPosition(origin + m_layout.page);
    parts->addChild(m_pageSprite.get());

    if (m_layout.hasFrame && !m_layout.frameUnderPage) {
        eng::Sprite* frame = eng::Sprite::create(artPath("frame.png"));
        frame->setPosition(m_layout.frame);
        holder->addChild(frame, kFrameZOrder);
    }
    // These pictures come from the sprite-frame cache, not from files like the rest, so their
    // atlas must be loaded before show is called.
    for (const SlotsTheme::Paytable::Picture& picture : m_layout.overPage) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(picture.frame);
        sprite->setPosition(picture.at);
        holder->addChild(sprite, kFrameZOrder);
    }
}

void ThemedPaytableLayer::dismiss() {
    // Removing the children is not enough by itself: the members hold references of their own and
    // would keep the old buttons and page alive.
    removeAllChildren();
    m_backButton.reset();
    m_leftButton.reset();
    m_rightButton.reset();
    m_pageSprite.reset();
}

void ThemedPaytableLayer::leftAction(eng::Ref*) {
    // showPage uses the page sprite without a check and dismiss resets it, so the handler leaves
    // early when nothing is shown.
    if (!isShown()) return;
    SoundManager::getInstance()->playSound(kClick, false);
    m_pageIndex -= 1;
    if (m_pageIndex <= 0) {
        m_pageIndex = 0;
        if (m_leftButton) m_leftButton->setEnabled(false);
    }
    // Having stepped back, there is a page ahead again, so the right arrow comes back to life.
    if (m_rightButton) m_rightButton->setEnabled(true);
    showPage();
}

void ThemedPaytableLayer::rightAction(eng::Ref*) {
    if (!isShown()) return;
    SoundManager::getInstance()->playSound(kClick, false);
    const int last = m_layout.pages - 1;
    // With 3 pages the last index is 2: from 0 the test 1 >= 2 fails and the index becomes 1, and
    // from 1 the test 2 >= 2 holds, so it stops at 2 and the arrow is disabled.
    if (m_pageIndex + 1 >= last) {
        m_pageIndex = last;
        if (m_rightButton) m_rightButton->setEnabled(false);
    } else {
        m_pageIndex += 1;
    }
    // Tested and not simply enabled: with a single page the index is still 0 here and the left
    // arrow must stay off.
    if (m_leftButton) m_leftButton->setEnabled(m_pageIndex > 0);
    showPage();
}

void ThemedPaytableLayer::backAction(eng::Ref*) {
    SoundManager::getInstance()->playSound(kClick, false);
    dismiss();
}

// Reads the index, so a handler must have moved and limited it before calling.
void ThemedPaytableLayer::showPage() {
    // The same sprite takes the new picture; it keeps its place.
    static_cast<void>(m_pageSprite->initWithFile(pagePath(m_pageIndex)));
}
