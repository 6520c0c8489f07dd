/*
 * Slides up a panel of total bets and turns a tap on a row into a bet for the delegate. The panel
 * is rebuilt from the shared bet list at each opening, and each row carries its index in its tag,
 * which is checked against the list again when tapped. The view does not close itself: after a
 * choice or a cancel the delegate has to call dismissBetRange.
 */
#include "classic_slots/template/BetRangeView.h"

#include <algorithm>

#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

namespace {

DataCenter* dc() {
    return Singleton<DataCenter>::getInstance();
}

}  // namespace

BetRangeView* BetRangeView::create(int lines) {
    return eng::create<BetRangeView>(lines);
}

bool BetRangeView::init(int lines) {
    if (!eng::Layer::init()) return false;
    m_lines = lines;
    setVisible(false);
    return true;
}

void BetRangeView::showBetRange() {
    eng::log("showBetRange");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    removeAllChildren();
    // Pointed to a child that was just removed.
    m_background = nullptr;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Starts out of sight: in a 640-high window the centre moves from -640 up to 320.
    setPosition(eng::Vec2(win.width / 2, -win.height));

    // Added before the content, so it lies beneath the rows and takes the touches beside them. It
    // reacts as the finger lands, the rows on release.
    if (ZQButton* cancel = ZQButton::create()) {
        cancel->setPreferredSize(win);
        cancel->setPosition(eng::Vec2(win.width / 2, win.height / 2));
        cancel->addTargetWithActionForControlEvents(this, &BetRangeView::betCancelAction,
                                                    eng::ControlEvent::TouchDown);
        addChild(cancel);
    }
    eng::Layer* content = eng::Layer::create();
    content->setContentSize(eng::Size(960, 640));
    content->ignoreAnchorPointForPosition(false);
    content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    content->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(content);

    const std::vector<int>& bets = dc()->denominations;
    const int rows = std::min(static_cast<int>(bets.size()), kMaxRows);
    eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("bet_range_bg.png");
    // The background rises by 35 a row while the rows' own offset falls by 35, so the lowest row
    // keeps its place on screen and the list grows upwards.
    background->setPosition(eng::Vec2(435, 35.0f * rows - 108));
    content->addChild(background);
    m_background = background;
    for (int i = 0; i < rows; ++i) {
        // With five rows the first bet sits at 195 and the last at 335, where the last one lands
        // for any count.
        const eng::Vec2 at(background->getContentSize().width / 2, 35.0f * i - 35.0f * rows + 370);
        eng::TextLabel* label = eng::TextLabel::create(
            Util::formatNumber(static_cast<std::int64_t>(m_lines) * bets[i]), "fonts/Bebas Neue.ttf", 28);
        label->setColor(eng::Color3B(0, 0, 0));
        label->setPosition(at);
        background->addChild(label);
        ZQButton* row = ZQButton::create();
        if (!row) continue;
        row->setPreferredSize(eng::Size(230, 35));
        row->setPosition(at);
        row->setTag(kRowTag + i);
        row->addTargetWithActionForControlEvents(this, &BetRangeView::betSelectAction,
                                                 eng::ControlEvent::TouchUpInside);
        background->addChild(row);
    }
    setVisible(true);
    runAction(eng::MoveTo::create(0.2f, eng::Vec2(win.width / 2, win.height / 2)));
}

void BetRangeView::dismissBetRange() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Hidden only after the slide, which would otherwise not be seen.
    runAction(eng::Sequence::create(eng::MoveTo::create(0.2f, eng::Vec2(win.width / 2, -win.height)),
                                    eng::Hide::create()));
}

// Looks a bet up and stores nothing. With {100, 200, 500}, index 2 gives 500, while 3 or -1 gives
// 100.
int BetRangeView::setBetIndex(int index) {
    const std::vector<int>& bets = dc()->denominations;
    if (bets.empty()) return 0;
    if (index >= 0 && index < static_cast<int>(bets.size())) return bets[index];
    return bets.front();
}

void BetRangeView::betSelectAction(eng::Ref* sender) {
    SoundManager::getInstance()->playSound("sound/click", false);
    // Undoes the tag set in showBetRange; the cast holds because only the row buttons are wired to
    // this action.
    const int index = static_cast<eng::Node*>(sender)->getTag() - kRowTag;
    const std::vector<int>& bets = dc()->denominations;
    // The list stays open while a spin from the reel area runs, and that spin's answer may shorten
    // the shared list: a row past its end is taken as a cancel.
    if (index < 0 || index >= static_cast<int>(bets.size())) {
        eng::log("betSelectAction: row %d is no longer in the bet list", index);
        if (m_delegate) m_delegate->onBetCanceled();
        return;
    }
    // Stored before the delegate is told, so it already finds the new default.
    dc()->defaultBetIndex = index;
    if (m_delegate) m_delegate->onBetSelected(bets[index]);
}

void BetRangeView::betCancelAction(eng::Ref*) {
    if (m_delegate) m_delegate->onBetCanceled();
}
