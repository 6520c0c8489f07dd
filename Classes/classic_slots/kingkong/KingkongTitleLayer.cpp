/*
 * Stacks three sprites at one point and lets endless fade loops show them in turn. The layer keeps
 * no timer: init leaves the sprites at opacity 0, and startBlink gives each a loop whose waits
 * alone set its turn, so the three loops must start together. stopBlink ends them.
 */
#include "classic_slots/kingkong/KingkongTitleLayer.h"

#include <vector>

#include "art/Sprite.h"
#include "platform/PlatformAPI.h"
#include "scene/actions/Actions.h"

namespace {

// Waits `before`, fades in over 2 s, holds 2 s, fades out over 2 s and waits `after`, for ever.
eng::Action* blinkCycle(float before, float after) {
    // The fades and the hold take 6 s, so `before` and `after` must add up to the same total for
    // every sprite or their turns drift apart; a zero wait adds no step.
    std::vector<eng::FiniteTimeAction*> steps;
    if (before > 0) steps.push_back(eng::DelayTime::create(before));
    steps.push_back(eng::FadeIn::create(2.0f));
    steps.push_back(eng::DelayTime::create(2.0f));
    steps.push_back(eng::FadeOut::create(2.0f));
    if (after > 0) steps.push_back(eng::DelayTime::create(after));
    return eng::RepeatForever::create(eng::Sequence::create(steps));
}

}  // namespace

KingkongTitleLayer* KingkongTitleLayer::create(const eng::Vec2& point, bool blinking) {
    auto* layer = new KingkongTitleLayer();
    if (!layer->init(point, blinking)) {
        // A failed layer never reaches autorelease, so the reference from new is given back here.
        layer->cleanup();
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool KingkongTitleLayer::init(const eng::Vec2& point, bool blinking) {
    if (!eng::Layer::init()) return false;
    m_title = eng::Sprite::create(getResPath("frame_title.png"));
    m_font1 = eng::Sprite::createWithSpriteFrameName("font1.png");
    m_font2 = eng::Sprite::createWithSpriteFrameName("font2.png");
    if (!m_title || !m_font1 || !m_font2) return false;
    for (eng::Sprite* sprite : {m_title.get(), m_font1.get(), m_font2.get()}) {
        sprite->setPosition(point);
        sprite->setOpacity(0);
        addChild(sprite);
    }
    if (blinking) startBlink();
    return true;
}

std::string KingkongTitleLayer::getResPath(const std::string& name) {
    return PlatformAPI::getExtpath() + "kingkong" + "/" + name;
}

void KingkongTitleLayer::startBlink() {
    // Waits of 0 + 12, 6 + 6 and 12 + 0 make 18 s each: the title shows from 0 to 6 s, font1 from
    // 6 to 12, font2 from 12 to 18.
    m_title->runAction(blinkCycle(0, 12));
    m_font1->runAction(blinkCycle(6, 6));
    m_font2->runAction(blinkCycle(12, 0));
}

void KingkongTitleLayer::stopBlink() {
    for (eng::Sprite* sprite : {m_title.get(), m_font1.get(), m_font2.get()}) {
        // The endless loop has to go first, or it would keep changing the opacity against this
        // last fade.
        sprite->stopAllActions();
        sprite->runAction(eng::FadeOut::create(2.0f));
    }
}

void KingkongTitleLayer::setContentPosition(const eng::Vec2& point) {
    for (eng::Sprite* sprite : {m_title.get(), m_font1.get(), m_font2.get()}) sprite->setPosition(point);
}

void KingkongTitleLayer::setTitleOffset(const eng::Vec2& offset) {
    // Offsets add up over calls until setContentPosition puts the title back with the lettering.
    m_title->setPosition(m_title->getPosition() + offset);
}
