/*
 * Builds a level bar that waits at a hidden position inside a clipping node, and slides it through
 * the visible box on request. The number is a child of the bar, so it moves along with it.
 */
#include "widgets/LockControl.h"

#include "base/Create.h"
#include "scene/actions/Actions.h"
#include "ui/ClipNode.h"
#include "util/Util.h"

namespace {
const eng::Size kBadge(200, 79);
const eng::Vec2 kHidden(-40, 28);
const eng::Vec2 kShown(112, 28);
}  // namespace

LockControl* LockControl::create(int level) {
    // init(level) does not initialise the base layer itself, so that runs first here; if it fails,
    // init(level) is skipped.
    return eng::createWith<LockControl>(
        [&](LockControl& object) { return object.Layer::init() && object.init(level); });
}

bool LockControl::init(int level) {
    setContentSize(kBadge);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    eng::ClipNode* clip = eng::ClipNode::createWithRect(eng::Rect(0, 0, kBadge.width, kBadge.height));
    addChild(clip);
    m_bar = eng::Sprite::create("ui/level_bar.png");
    m_bar->setPosition(kHidden);
    clip->addChild(m_bar.get());
    eng::TextLabel* number = eng::TextLabel::create(Util::int2Str(level), "fonts/Bebas Neue.ttf", 26);
    number->setColor(eng::Color3B(255, 255, 255));
    number->setPosition(eng::Vec2(134, 15));
    m_bar->addChild(number);
    return true;
}

void LockControl::showLevelTip() {
    // The whole tip takes 1.6 seconds: 0.3 in, 1.0 held and 0.3 back.
    m_bar->runAction(eng::Sequence::create(eng::MoveTo::create(0.3f, kShown), eng::DelayTime::create(1.0f),
                                           eng::MoveTo::create(0.3f, kHidden)));
}
