#include "widgets/TimeCard.h"

#include "base/Create.h"
#include "scene/actions/Actions.h"
#include "widgets/ChangeImageAction.h"
#include "widgets/SetAnchorPointAction.h"

TimeCard* TimeCard::create(int number) {
    return eng::create<TimeCard>(number);
}

bool TimeCard::init(int number) {
    if (!eng::Sprite::init()) return false;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    m_number = number;
    m_upper = TimeCardPart::create(number, CardPartUp);
    m_lower = TimeCardPart::create(number, CardPartDown);
    addChild(m_upper.get());
    addChild(m_lower.get());
    addChild(eng::Sprite::createWithSpriteFrameName("timecard_foothold.png"));
    return true;
}

void TimeCard::setNumber(int number) {
    if (number == m_number) return;
    TimeCardPart* flap = TimeCardPart::create(m_number, CardPartUp);
    flap->setPosition(m_upper->getPosition());
    addChild(flap, 1);
    static_cast<void>(m_upper->init(number, CardPartUp));  // a missing frame shows as a placeholder
    m_number = number;
    const std::string newLower = "timecard_" + std::to_string(number) + "_down.png";
    flap->runAction(eng::Sequence::create(
        eng::OrbitCamera::create(kFoldSeconds, 1, 0, 0, 90, 90, 0), ChangeImageAction::create(newLower, true),
        SetAnchorPointAction::create(eng::Vec2(0.5f, 1)),
        eng::OrbitCamera::create(kFoldSeconds, 1, 0, 270, 90, 90, 0),
        eng::CallFuncWithNode::create(this, &TimeCard::settleLower), eng::RemoveSelf::create()));
}

void TimeCard::settleLower(eng::Node*) {
    static_cast<void>(m_lower->init(m_number, CardPartDown));  // a missing frame shows as a placeholder
}
