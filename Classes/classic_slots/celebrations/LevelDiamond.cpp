/*
 * Sends a diamond along a two-part path as one action sequence. With a duration of 2 and a delay
 * of 0.5, it appears at 0.5 s, ends the bezier at 1.5 s and the circling at 2.5 s.
 */
#include "classic_slots/celebrations/LevelDiamond.h"

#include "base/Create.h"
#include "scene/actions/Actions.h"
#include "widgets/MoveByCircle.h"

LevelDiamond* LevelDiamond::create() {
    return eng::createWith<LevelDiamond>(
        [](LevelDiamond& diamond) { return diamond.initWithFile("ui/diamond.png"); });
}

void LevelDiamond::move(const eng::Vec2& start, const eng::Vec2& end, const eng::Vec2& control1,
                        const eng::Vec2& control2, const eng::Vec2& centre, float duration, float delay) {
    setPosition(start);
    // Hidden until the zero-length fade after the delay shows it.
    setOpacity(0);
    const float half = duration / 2;
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeTo::create(0, 255),
                                    eng::BezierTo::create(half, control1, control2, end),
                                    MoveByCircle::create(half, centre), eng::RemoveSelf::create(false)));
}
